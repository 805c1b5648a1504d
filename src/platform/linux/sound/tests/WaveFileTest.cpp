/*
 * Feeds wave files to the reader and checks what comes out: samples in the output's format for
 * files that play, an EMCIDeviceError with a plain reason for those that do not. Two tables hold
 * most cases as bytes built in memory, and the fixture's Put turns a row into a real file,
 * directory or socket in the test's own directory. Good rows go through ReadWave, bad ones through
 * DesktopMediaSystem::Open, so the message is checked as a caller gets it. The other tests look at
 * what a result alone does not show: when the sound is read, which descriptors stay open, whether
 * a pipe is touched and how a lack of memory is reported.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/TempDir.h"
#include "files/WavFile.h"
#include "files/WaveBuilder.h"
#include "sound/DesktopMediaSystem.h"
#include "sound/WaveFile.h"
#include "toolkit/EMCIDeviceError.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using Samples = std::vector<std::int16_t>;

// Takes ints so that a row can list bytes above 0x7F: in a braced list of char, 0xFF would be a
// narrowing error where char is signed.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

// The length is part of an expected message: huge-data.wav is told that the file has "only 2000
// more" bytes.
const std::string kSamples(2000, '\x10');

struct GoodFile {
  const char* name;
  std::string bytes;
  std::size_t frames;  // at 44.1 kHz
  Samples first;       // the first stereo frames, as the mixer gets them
};

// Files that must play, and what the output gets of them.
const std::vector<GoodFile>& GoodFiles() {
  // The expected values follow from widening or narrowing to 16 bits. 8-bit samples are unsigned
  // around 0x80, so 0xFF gives (255 - 128) * 256 = 32512 and 0x00 gives -32768. Wider samples are
  // little-endian and keep their top two bytes: AA 34 12 becomes 0x1234, and 00 00 00 80 becomes
  // -32768. A mono sample goes to both channels. In partial-last-frame.wav the data has 5 bytes
  // and a frame takes 4, so the fifth is dropped.
  static const std::vector<GoodFile> files = {
      {"stereo-16bit.wav", Wave({1, -2, 32767, -32768}), 2, {1, -2, 32767, -32768}},
      {"mono-16bit.wav", Wave({100, -100, 7}, 1), 3, {100, 100, -100, -100, 7, 7}},
      // Half the rate: every other output frame lies half-way between two of the file's.
      {"mono-22050.wav", Wave({0, 1000, 2000}, 1, 22050), 6, {0, 0, 500, 500, 1000, 1000}},
      {"stereo-8bit.wav",
       Riff(Format(1, 2, 44100, 8) + Chunk("data", Bytes({0x80, 0xFF, 0x00, 0x81}))),
       2,
       {0, 32512, -32768, 256}},
      {"stereo-24bit.wav",
       Riff(Format(1, 2, 44100, 24) + Chunk("data", Bytes({0xAA, 0x34, 0x12, 0xFF, 0xFF, 0xFF}))),
       1,
       {0x1234, -1}},
      {"mono-32bit.wav",
       Riff(Format(1, 1, 44100, 32) + Chunk("data", Bytes({0, 0, 0x00, 0x80}))),
       1,
       {-32768, -32768}},
      {"extensible-pcm.wav",
       Riff(ExtensibleFormat(1, 2, 44100, 16) + Chunk("data", Bytes({1, 0, 2, 0}))),
       1,
       {1, 2}},
      {"odd-chunk-before-data.wav",
       Riff(Format() + Chunk("LIST", "INFOodd") + Chunk("data", Bytes({3, 0, 4, 0}))),
       1,
       {3, 4}},
      {"wrong-riff-size.wav",
       Riff(Format() + Chunk("data", Bytes({5, 0, 6, 0})), 0xFFFFFFF0),
       1,
       {5, 6}},
      {"partial-last-frame.wav", Riff(Format() + Chunk("data", Bytes({7, 0, 8, 0, 9}))), 1, {7, 8}},
      {"no-sound-at-all.wav", Riff(Format() + Chunk("data", "")), 0, {}},
  };
  return files;
}

// What Put leaves at the path; for kMissing it leaves nothing.
enum class Kind { kFile, kMissing, kDirectory, kSocket };

// `reason` is searched for within the message, so a row may give just a part of it, as
// huge-format.wav does.
struct BadFile {
  const char* name;
  Kind kind;
  std::string bytes;
  const char* reason;  // the message after the file name
  // Grown with zeros to this size (sparse, so costing no disk), when larger than `bytes`.
  std::uint64_t size = 0;
};

// 64 bits wide, so that 2048 * kMiB, which is 2^31, does not overflow an int.
constexpr std::uint64_t kMiB = 1 << 20;

// Most rows spoil one thing in an otherwise playable file, so that the reason given can only come
// from that. Where two limits are near, the numbers keep them apart: four-minutes.wav is too long
// but under 2 MB, half-a-minute-at-384k.wav is short enough but too big.
const std::vector<BadFile>& BadFiles() {
  // Where the figures come from: truncated-header.wav keeps 30 bytes, 12 of RIFF header and 8 of
  // chunk header, which leaves 10 of the 16 declared. The frame size stands at offset 20 of
  // Format(), after the 8-byte chunk header and 12 bytes of fields, so wrong-frame-size.wav
  // replaces bytes 20 and 21. The 44 in the grown sizes is all that precedes the sound: 12 + 24 +
  // 8. 30 seconds at 384000 frames of 8 bytes are 92160000 bytes, 87.9 MiB, reported rounded down
  // as 87 MB. ten-minutes-at-384k.wav breaks both limits, and the playing time is the one
  // reported.
  static const std::vector<BadFile> files = {
      {"missing.wav", Kind::kMissing, "", "no such file"},
      {"directory.wav", Kind::kDirectory, "", "it is a directory"},
      {"empty.wav", Kind::kFile, "", "the file is empty"},
      {"truncated-header.wav", Kind::kFile, Riff(Format() + Chunk("data", kSamples)).substr(0, 30),
       "its \"fmt \" chunk declares 16 bytes but the file has only 10 more: the file is truncated "
       "or damaged"},
      {"text.wav", Kind::kFile, "This is not a sound, only words.\n",
       "it is not a RIFF WAVE sound file"},
      {"ogg.wav", Kind::kFile, "OggS" + RandomBytes(200, 7), "it is not a RIFF WAVE sound file"},
      {"mpeg-in-wave.wav", Kind::kFile, Riff(Format(0x55) + Chunk("data", kSamples)),
       "its sound is compressed as MP3; only uncompressed sound is played"},
      {"float-in-wave.wav", Kind::kFile, Riff(Format(3, 2, 44100, 32) + Chunk("data", kSamples)),
       "its samples are 32-bit floating-point numbers; only whole-number samples of 8, 16, 24 or "
       "32 bits are played"},
      {"extensible-float.wav", Kind::kFile,
       Riff(ExtensibleFormat(3, 2, 44100, 32) + Chunk("data", kSamples)),
       "its samples are 32-bit floating-point numbers; only whole-number samples of 8, 16, 24 or "
       "32 bits are played"},
      {"adpcm-in-extensible.wav", Kind::kFile,
       Riff(ExtensibleFormat(2, 2, 44100, 4) + Chunk("data", kSamples)),
       "its sound is compressed as ADPCM; only uncompressed sound is played"},
      {"unknown-compression.wav", Kind::kFile, Riff(Format(0x1234) + Chunk("data", kSamples)),
       "its sound is compressed; only uncompressed sound is played"},
      {"no-channels.wav", Kind::kFile, Riff(Format(1, 0) + Chunk("data", kSamples)),
       "it has no channels"},
      {"six-channels.wav", Kind::kFile, Riff(Format(1, 6) + Chunk("data", kSamples)),
       "it has 6 channels; only mono and stereo are played"},
      {"12-bit.wav", Kind::kFile, Riff(Format(1, 1, 44100, 12) + Chunk("data", kSamples)),
       "its samples have 12 bits; only 8, 16, 24 and 32 are played"},
      {"no-rate.wav", Kind::kFile, Riff(Format(1, 2, 0) + Chunk("data", kSamples)),
       "its sample rate of 0 Hz is out of range"},
      {"wrong-frame-size.wav", Kind::kFile,
       Riff(Format().substr(0, 20) + Le(3, 2) + Format().substr(22) + Chunk("data", kSamples)),
       "its frame size of 3 bytes does not fit its format"},
      {"short-format.wav", Kind::kFile, Riff(Chunk("fmt ", "\x01") + Chunk("data", kSamples)),
       "its format (\"fmt \" chunk) is too short"},
      {"data-before-format.wav", Kind::kFile, Riff(Chunk("data", kSamples) + Format()),
       "its sound data comes before its format (\"fmt \" chunk)"},
      {"no-data.wav", Kind::kFile, Riff(Format()), "it has no sound data (\"data\" chunk)"},
      {"huge-data.wav", Kind::kFile, Riff(Format() + ChunkHeader("data", 0xFFFFFFF0) + kSamples),
       "its \"data\" chunk declares 4294967280 bytes but the file has only 2000 more: the file is "
       "truncated or damaged"},
      {"huge-format.wav", Kind::kFile,
       Riff(ChunkHeader("fmt ", 0xFFFFFFF0) + Format().substr(8) + Chunk("data", kSamples)),
       "truncated or damaged"},
      {"huge-list.wav", Kind::kFile,
       Riff(Format() + ChunkHeader("LIST", 0x7FFFFFFF) + "INFO" + Chunk("data", kSamples)),
       "truncated or damaged"},
      {"socket.wav", Kind::kSocket, "", "it is not a regular file"},
      {"four-minutes.wav", Kind::kFile,
       Riff(Format(1, 1, 8000, 8) + Chunk("data", std::string(8000 * 240, '\x80'))),
       "it plays for 4 minutes; a sound may play for at most 3 minutes"},
      // Valid, but 1.8 GB of samples to read and convert.
      {"ten-minutes-at-384k.wav", Kind::kFile,
       Riff(Format(1, 2, 384000, 32) + ChunkHeader("data", 384000u * 8 * 599)),
       "it plays for 9 minutes 59 seconds; a sound may play for at most 3 minutes",
       44 + std::uint64_t{384000} * 8 * 599},
      {"half-a-minute-at-384k.wav", Kind::kFile,
       Riff(Format(1, 2, 384000, 32) + ChunkHeader("data", 384000u * 8 * 30)),
       "its sound data is 87 MB; a sound may have at most 64 MB",
       44 + std::uint64_t{384000} * 8 * 30},
      // Zeros after the format read as one empty chunk after another.
      {"zeros-after-format.wav", Kind::kFile, Riff(Format()),
       "it has more than 1000 chunks before its sound data: the file is damaged", 64 * kMiB},
      {"two-gib-of-zeros.wav", Kind::kFile, Riff(Format()),
       "it has more than 1000 chunks before its sound data", 2048 * kMiB},
      {"random.wav", Kind::kFile, RandomBytes(4000, 1), "it is not a RIFF WAVE sound file"},
      {"random-chunks.wav", Kind::kFile, Riff(RandomBytes(4000, 2)), ""},
  };
  return files;
}

class WaveFiles : public testing::Test {
 protected:
  // Returns the path as a string, ready for the reader, whether or not anything was put there.
  std::string Put(const char* name, Kind kind, const std::string& bytes,
                  std::uint64_t size = 0) const {
    const fs::path path = dir_ / name;
    if (kind == Kind::kFile) WriteBytes(path, bytes);
    // Comes after the write, as only an existing file can be resized. The comparison keeps the
    // default size of 0 from cutting the file to nothing.
    if (kind == Kind::kFile && size > bytes.size()) fs::resize_file(path, size);
    if (kind == Kind::kDirectory) fs::create_directory(path);
    if (kind == Kind::kSocket) MakeSocket(path);
    return path.string();
  }

  // Returns void because ASSERT_TRUE needs that; a failure ends this function, not the test that
  // called it.
  static void MakeSocket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte less than the array, which was zeroed above, so the path stays null-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // The result is kept until the descriptor is closed, since a failing assertion returns at
    // once. The socket's file outlives the descriptor, and the file is all the tests need.
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    ASSERT_TRUE(bound) << path;
  }

  // Each test has a fixture object of its own, so names used in one test do not meet those of
  // another.
  TempDir dir_;
};

TEST_F(WaveFiles, EachGoodFileReachesTheOutputAsItsSamples) {
  for (const GoodFile& file : GoodFiles()) {
    SCOPED_TRACE(file.name);
    const DecodedWave wave = ReadWave(Put(file.name, Kind::kFile, file.bytes));
    EXPECT_EQ(wave.Frames(), file.frames);
    // Bounded by what was decoded: a wave that came out too short fails the comparison below
    // instead of being read past its end.
    const Samples first(wave.samples.begin(),
                        wave.samples.begin() + std::min(wave.samples.size(), file.first.size()));
    EXPECT_EQ(first, file.first);
  }
}

// Compares two readers, the tests' own ReadWav and the program's ReadWave, on the real cues.
TEST_F(WaveFiles, TheGeneratedCuesDecodeSampleForSample) {
  for (const char* cue : {"floor3.wav", "expmedium2.wav", "50x50.wav"}) {
    SCOPED_TRACE(cue);
    const fs::path path = fs::path(FW_SOUNDS_DIR) / cue;
    const WavFile own = ReadWav(path);
    // Only stereo at 44.1 kHz passes through unconverted; for a mono cue or another rate the two
    // sample lists would differ by design.
    ASSERT_EQ(own.channels, 2);
    ASSERT_EQ(own.rate, 44100);
    EXPECT_TRUE(ReadWave(path.string()).samples == own.samples);
  }
}

// Opening checks the file and reads none of its sound: that is read from the file held open,
// when asked. One rewritten in place since gives what it holds then; one renamed or removed
// since still gives its whole sound.
TEST_F(WaveFiles, ASoundIsReadFromTheFileHeldOpenWhenAsked) {
  const std::string rewritten = Put("rewritten.wav", Kind::kFile, Wave({1, 2, 3, 4}));
  const std::string removed = Put("removed.wav", Kind::kFile, Wave({5, 6, 7, 8}));
  const std::string renamed = Put("renamed.wav", Kind::kFile, Wave({9, 10, 11, 12}));
  // All three are opened before anything below changes the files; the order is the point of the
  // test.
  WaveFile first(rewritten), second(removed), third(renamed);
  {
    // As long as the first content, so only the last 8 bytes, the four samples, need replacing and
    // the header stays valid. The block closes the stream, which flushes the samples to the file
    // before Read looks for them.
    const std::string other = Wave({-1, -2, -3, -4});
    // `in` together with `out` opens the file without emptying it; `out` alone would truncate it.
    std::fstream file(rewritten, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(other.size() - 8));
    file.write(other.data() + other.size() - 8, 8);
  }
  fs::remove(removed);
  // An open descriptor belongs to the file and not to its name, so neither this nor the removal
  // disturbs the reads.
  fs::rename(renamed, dir_ / "elsewhere.wav");
  EXPECT_EQ(first.Read(), (Samples{-1, -2, -3, -4}));
  EXPECT_EQ(second.Read(), (Samples{5, 6, 7, 8}));
  EXPECT_EQ(third.Read(), (Samples{9, 10, 11, 12}));
}

// Through the media system's Open, as the program opens its cues: one message naming the file
// once, then the reason in plain words.
TEST_F(WaveFiles, EachBadFileIsAnOpenErrorNamingItOnceAndTheReason) {
  // The factory yields no output: a bad file has to be refused at Open, before there is anything
  // to play on.
  DesktopMediaSystem media([] { return nullptr; }, std::chrono::milliseconds(0));
  for (const BadFile& file : BadFiles()) {
    SCOPED_TRACE(file.name);
    const std::string path = Put(file.name, file.kind, file.bytes, file.size);
    const std::string prefix = "Cannot open sound file \"" + path + "\": ";
    try {
      media.Open(path);
      // Does not end the test, so the remaining rows are still tried.
      ADD_FAILURE() << "opened";
    } catch (const EMCIDeviceError& e) {
      const std::string message = e.what();
      // rfind from position 0 can match only at the very start, so this checks that the message
      // begins with the prefix.
      EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
      EXPECT_GT(message.size(), prefix.size()) << "no reason given";
      // The search starts after the prefix, so words in the path cannot pass for the reason.
      EXPECT_NE(message.find(file.reason, prefix.size()), std::string::npos) << message;
      EXPECT_EQ(message.find(path, prefix.size()), std::string::npos) << "named twice: " << message;
    }
  }
}

// The iterator's own descriptor on the directory is counted too. It is in each count alike, so
// comparing two counts stays exact.
std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

// A file found not to be a regular one after it was opened is closed again.
TEST_F(WaveFiles, ARefusedFileLeavesNoDescriptorOpen) {
  const std::string fifo = (dir_ / "fifo.wav").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string directory = Put("directory.wav", Kind::kDirectory, "");
  // Counted once the pipe and the directory are in place, so that only the refusals lie between
  // the two counts.
  const std::size_t before = OpenDescriptors();
  // One descriptor lost at each refusal would add up to 20.
  for (int i = 0; i < 10; ++i) {
    EXPECT_THROW(ReadWave(fifo), EMCIDeviceError);
    EXPECT_THROW(ReadWave(directory), EMCIDeviceError);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

// A named pipe in a sound file's place is refused without being opened: opening it would let a
// writer waiting on it go on.
TEST_F(WaveFiles, ANamedPipeIsNeverOpened) {
  const std::string fifo = (dir_ / "fifo.wav").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Non-blocking, because the good outcome is that no event comes: read then fails at once instead
  // of waiting for one.
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // The watch needs the pipe to exist, and has to be set before ReadWave runs, as earlier opens
  // are not reported.
  ASSERT_GE(inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
  EXPECT_THROW(ReadWave(fifo), EMCIDeviceError);
  // Room for an event with the longest file name. With too small a buffer read would fail as well,
  // and a pipe that was opened would pass unnoticed.
  char event[sizeof(inotify_event) + 256];
  EXPECT_LT(read(watch, event, sizeof event), 0) << "the pipe was opened";
  close(watch);
}

// Out of memory while it decodes (a limit on the address space): the refusal still names the
// file and says why, in a child process so that the limit is its own.
TEST_F(WaveFiles, RunningOutOfMemoryIsAnOpenErrorNamingTheFile) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer's allocator does not throw when the address space runs out";
#endif
#ifdef __SANITIZE_THREAD__
  GTEST_SKIP() << "ThreadSanitizer's allocator does not throw when the address space runs out";
#endif
  // 170 seconds keep under the limit of 3 minutes, so memory is the only ground for refusal. The
  // file has 1.36 MB; decoded it takes 170 * 44100 frames of 4 bytes, about 30 MB.
  const std::string path =
      Put("long.wav", Kind::kFile,
          Riff(Format(1, 1, 8000, 8) + Chunk("data", std::string(8000 * 170, '\x80'))));
  // Runs in the child alone. Both outcomes print a line to stderr and exit with 0, so it is the
  // text that decides the test.
  const auto decode = [&] {
    // The first number in statm is the process's whole address space in pages. It is read right
    // before the limit is set, so the limit leaves 8 MiB beyond what is already in use.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    // Room for the file's bytes, not for its 30 MB in the output's format.
    const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + 8 * kMiB;
    const rlimit small{limit, limit};
    setrlimit(RLIMIT_AS, &small);
    try {
      std::fprintf(stderr, "decoded %zu frames\n", ReadWave(path).Frames());
    } catch (const EMCIDeviceError& e) {
      std::fprintf(stderr, "%s\n", e.what());
    }
    // Leaves the child here with the code the test expects; returning from the statement would
    // itself count as a failure.
    std::exit(0);
  };
  // Started afresh: threads of earlier tests hold address space of their own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The pattern may match anywhere in the child's stderr, and `.*` stands for the temporary
  // directory. If the file were decoded after all, "decoded ... frames" would not match.
  EXPECT_EXIT(decode(), testing::ExitedWithCode(0),
              "Cannot open sound file \".*long.wav\": there is not enough memory to read it");
}

}  // namespace
}  // namespace fw::test
