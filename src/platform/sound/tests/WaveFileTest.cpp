#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/TempDir.h"
#include "files/WavFile.h"
#include "files/WaveBuilder.h"
#include "platform/EMCIDeviceError.h"
#include "platform/sound/DesktopMediaSystem.h"
#include "platform/sound/WaveFile.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using Samples = std::vector<std::int16_t>;

// Takes ints because braces forbid narrowing: where char is signed, 0x80 or 0xFF would not compile
// in a list of char. The cast keeps the low byte.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

// Filler sound data for files whose fault lies elsewhere. Its length shows in one message:
// huge-data.wav declares 4294967280 bytes and must be told that only 2000 are there.
const std::string kSamples(2000, '\x10');

struct GoodFile {
  const char* name;
  std::string bytes;
  std::size_t frames;  // at 44.1 kHz
  Samples first;       // the first stereo frames, as the mixer gets them
};

// Files that must play, and what the output gets of them.
const std::vector<GoodFile>& GoodFiles() {
  // The values follow from the sample widths. 8-bit samples are unsigned around 0x80: 0xFF gives
  // (255 - 128) * 256 = 32512 and 0x00 gives -32768. Wider ones are little-endian and keep their
  // top 16 bits: AA 34 12 is 0x1234AA, so 0x1234. A mono sample goes to both channels. A frame cut
  // off at the end is dropped: five bytes at four to a frame make one frame.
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

enum class Kind { kFile, kMissing, kDirectory };

struct BadFile {
  const char* name;
  Kind kind;
  std::string bytes;
  const char* reason;  // the message after the file name
};

const std::vector<BadFile>& BadFiles() {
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
       "its sound is encoded (format 0x0055), not plain PCM"},
      {"float-in-wave.wav", Kind::kFile, Riff(Format(3, 2, 44100, 32) + Chunk("data", kSamples)),
       "its sound is encoded (format 0x0003), not plain PCM"},
      {"extensible-float.wav", Kind::kFile,
       Riff(ExtensibleFormat(3, 2, 44100, 32) + Chunk("data", kSamples)),
       "its sound is encoded (format 0xFFFE), not plain PCM"},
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
      {"eleven-minutes.wav", Kind::kFile,
       Riff(Format(1, 1, 8000, 8) + Chunk("data", std::string(8000 * 660, '\x80'))),
       "it plays for longer than 10 minutes"},
      {"random.wav", Kind::kFile, RandomBytes(4000, 1), "it is not a RIFF WAVE sound file"},
      {"random-chunks.wav", Kind::kFile, Riff(RandomBytes(4000, 2)), ""},
  };
  return files;
}

class WaveFiles : public testing::Test {
 protected:
  std::string Put(const char* name, Kind kind, const std::string& bytes) const {
    const fs::path path = dir_ / name;
    if (kind == Kind::kFile) WriteBytes(path, bytes);
    if (kind == Kind::kDirectory) fs::create_directory(path);
    return path.string();
  }

  TempDir dir_;
};

TEST_F(WaveFiles, EachGoodFileReachesTheOutputAsItsSamples) {
  for (const GoodFile& file : GoodFiles()) {
    SCOPED_TRACE(file.name);
    const DecodedWave wave = ReadWave(Put(file.name, Kind::kFile, file.bytes));
    EXPECT_EQ(wave.Frames(), file.frames);
    // Cut to the shorter length, so a decoding with too few samples fails the comparison instead
    // of being read past its end.
    const Samples first(wave.samples.begin(),
                        wave.samples.begin() + std::min(wave.samples.size(), file.first.size()));
    EXPECT_EQ(first, file.first);
  }
}

TEST_F(WaveFiles, TheGeneratedCuesDecodeSampleForSample) {
  for (const char* cue : {"floor3.wav", "expmedium2.wav", "50x50.wav"}) {
    SCOPED_TRACE(cue);
    const fs::path path = fs::path(FW_SOUNDS_DIR) / cue;
    const WavFile own = ReadWav(path);
    // A cue must already have the output's channels and rate to be compared value for value;
    // otherwise ReadWave would double or interpolate samples.
    ASSERT_EQ(own.channels, 2);
    ASSERT_EQ(own.rate, 44100);
    EXPECT_TRUE(ReadWave(path.string()).samples == own.samples);
  }
}

// Through the media system's Open, as the program opens its cues: one message naming the file
// once, then the reason in plain words.
TEST_F(WaveFiles, EachBadFileIsAnOpenErrorNamingItOnceAndTheReason) {
  DesktopMediaSystem media([] { return nullptr; }, std::chrono::milliseconds(0));
  for (const BadFile& file : BadFiles()) {
    SCOPED_TRACE(file.name);
    const std::string path = Put(file.name, file.kind, file.bytes);
    const std::string prefix = "Cannot open sound file \"" + path + "\": ";
    try {
      media.Open(path);
      ADD_FAILURE() << "opened";
    } catch (const EMCIDeviceError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
      EXPECT_GT(message.size(), prefix.size()) << "no reason given";
      EXPECT_NE(message.find(file.reason, prefix.size()), std::string::npos) << message;
      EXPECT_EQ(message.find(path, prefix.size()), std::string::npos) << "named twice: " << message;
    }
  }
}

}  // namespace
}  // namespace fw::test
