#include "platform/sound/WaveFile.h"

#include <SDL_error.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace fw {
namespace {

std::uint32_t Little32(const std::uint8_t* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::string_view FourCc(const std::uint8_t* bytes) {
  return {reinterpret_cast<const char*>(bytes), 4};
}

// A directory or a pipe would open (or block) as a stream; say what it is instead.
void CheckRegular(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const fs::file_status status = fs::status(path, ignored);
  if (fs::is_directory(status)) throw CannotOpen(path, "it is a directory");
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    throw CannotOpen(path, "it is not a regular file");
  }
}

RWopsPtr OpenStream(const std::string& path) {
  errno = 0;
  RWopsPtr file(SDL_RWFromFile(path.c_str(), "rb"));
  if (!file) {
    std::string reason = SDL_GetError();
    if (errno != 0) reason += std::string(" (") + std::strerror(errno) + ")";
    throw CannotOpen(path, reason);
  }
  return file;
}

// Walks the chunks up to the sound data and checks that each fits in what is left of the file.
// Anything else wrong with the format is left to SDL's decoder, which describes it well.
void CheckChunkSizes(SDL_RWops& file, const std::string& path) {
  const Sint64 size = SDL_RWsize(&file);
  std::array<std::uint8_t, 12> riff{};
  const std::size_t got = SDL_RWread(&file, riff.data(), 1, riff.size());
  if (got == 0 && size == 0) throw CannotOpen(path, "the file is empty");
  if (got < riff.size() && size >= static_cast<Sint64>(riff.size())) {
    throw CannotOpen(path, SDL_GetError());
  }
  if (got < riff.size() || FourCc(&riff[0]) != "RIFF" || FourCc(&riff[8]) != "WAVE") {
    throw CannotOpen(path, "it is not a RIFF WAVE sound file");
  }
  Sint64 position = riff.size();
  std::array<std::uint8_t, 8> header{};
  while (SDL_RWread(&file, header.data(), 1, header.size()) == header.size()) {
    position += header.size();
    const std::uint32_t length = Little32(&header[4]);
    if (length > size - position) {
      throw CannotOpen(path, "its \"" + std::string(FourCc(&header[0])) + "\" chunk declares " +
                                 std::to_string(length) + " bytes but the file has only " +
                                 std::to_string(size - position) +
                                 " more: the file is truncated or damaged");
    }
    if (FourCc(&header[0]) == "data") return;
    position += length + (length & 1);  // chunks are padded to an even size
    if (SDL_RWseek(&file, position, RW_SEEK_SET) != position) return;
  }
}

}  // namespace

EMCIDeviceError CannotOpen(const std::string& path, const std::string& reason) {
  return EMCIDeviceError("Cannot open sound file \"" + path + "\": " + reason);
}

RWopsPtr OpenWaveFile(const std::string& path) {
  CheckRegular(path);
  RWopsPtr file = OpenStream(path);
  CheckChunkSizes(*file, path);
  if (SDL_RWseek(file.get(), 0, RW_SEEK_SET) != 0) throw CannotOpen(path, SDL_GetError());
  return file;
}

}  // namespace fw
