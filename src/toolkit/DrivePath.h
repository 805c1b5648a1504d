#pragma once

#include <filesystem>
#include <string_view>

namespace fw {

// Maps a fixed Windows file name such as "D:\dir\file.wav" under `driveRoot`, where each drive
// is the folder of its lower-case letter: driveRoot/d/dir/file.wav. Throws std::invalid_argument
// for anything but an absolute path on a drive whose parts are plain names.
std::filesystem::path MapDrivePath(const std::filesystem::path& driveRoot,
                                   std::string_view windowsPath);

}  // namespace fw
