/*
 * Checks how ReadWave treats real files on Windows: the exact message when a path cannot be
 * opened, a Cyrillic name held open elsewhere, and a file cut short. The tests build WAVE bytes in
 * memory, put them in the temporary folder through a scoped file object, and pass its UTF-8 path
 * to ReadWave. Failures are expected as EMCIDeviceError, so a read that returns normally fails
 * those tests.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound/WaveFile.h"

namespace fw {
namespace {

std::string Utf8(const std::wstring& wide) {
  // The first call only measures. The length is passed explicitly, so no terminating zero is
  // counted or written.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                        nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), bytes,
                      nullptr, nullptr);
  return out;
}

// GetTempPathW ends the path with a backslash, so callers append a file name directly.
std::wstring TempFolder() {
  wchar_t path[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  return std::wstring(path, length);
}

// A stereo 16-bit 44.1 kHz file of `samples`, the output's own format.
std::vector<std::uint8_t> Wave(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> bytes;
  auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto tag = [&](const char* four) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(four[i]));
  };
  const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk, 8 for the
  // data header, then the samples. Eight samples give data = 16, a size of 52 and a file of 60
  // bytes.
  put(36 + data, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(2, 2);
  put(44100, 4);
  put(44100 * 4, 4);
  put(4, 2);
  put(16, 2);
  tag("data");
  put(data, 4);
  for (std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
  return bytes;
}

// A file in the temporary folder, removed again at the end of the test.
class TempFile {
 public:
  TempFile(const std::wstring& name, const std::vector<std::uint8_t>& bytes)
      : path_(TempFolder() + name) {
    const HANDLE file =
        CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // Opened with no sharing, so it must be closed before a test can read the file.
    CloseHandle(file);
  }
  ~TempFile() { DeleteFileW(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::wstring& Wide() const { return path_; }
  std::string Path() const { return Utf8(path_); }

 private:
  std::wstring path_;
};

TEST(WaveFileOnWindows, SaysWhyAFileCannotBeOpened) {
  struct Case {
    std::string path, reason;
  };
  const std::string temp = Utf8(TempFolder());
  const Case cases[] = {
      {temp + "fw-no-such-sound.wav", "no such file"},
      {temp + "fw-no-such-folder\\floor3.wav", "no such file"},
      {temp, "it is a directory"},
      {"NUL", "it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ReadWave(c.path);
      ADD_FAILURE() << "opened";
    } catch (const EMCIDeviceError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open sound file \"" + c.path + "\": " + c.reason);
    }
  }
}

TEST(WaveFileOnWindows, ReadsAFileUnderACyrillicNameThatOthersHoldOpen) {
  const std::vector<std::int16_t> samples = {1, -1, 1000, -1000, 32767, -32768, 7, 8};
  const TempFile file(L"\u0437\u0432\u0443\u043a.wav", Wave(samples));  // "звук.wav"
  const HANDLE other = CreateFileW(file.Wide().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadWave(file.Path()).samples, samples);
  // Closed before `file` goes out of scope: this handle does not share deletion, so DeleteFileW
  // would fail while it is open.
  CloseHandle(other);
}

TEST(WaveFileOnWindows, TruncatedFileIsDamaged) {
  std::vector<std::uint8_t> bytes = Wave({1, 2, 3, 4});
  // Four samples make 52 bytes. Cut to 48, the header still promises 8 bytes of data but only 4
  // follow.
  bytes.resize(bytes.size() - 4);
  const TempFile file(L"fw-truncated.wav", bytes);
  try {
    ReadWave(file.Path());
    ADD_FAILURE() << "read";
  } catch (const EMCIDeviceError& e) {
    EXPECT_NE(std::string(e.what()).find("truncated or damaged"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace fw
