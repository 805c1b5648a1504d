#pragma once

#include <string>
#include <string_view>

namespace fw {

// Maps a fixed Windows file name such as "D:\dir\file.wav" under `driveRoot`, where each drive
// is the folder of its lower-case letter: driveRoot/d/dir/file.wav, with the system's own
// separator. Names are UTF-8 strings, not std::filesystem::path: in the Windows build a path
// alone brings the standard library's whole locale machinery into the executable (half a
// megabyte), and its narrow string() goes through the ANSI code page. Throws
// std::invalid_argument for anything but an absolute path on a drive whose parts are plain names.
std::string MapDrivePath(std::string_view driveRoot, std::string_view windowsPath);

}  // namespace fw
