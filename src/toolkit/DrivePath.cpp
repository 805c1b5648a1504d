/*
 * Checks the drive prefix, then copies the path part by part, rejecting names that would change
 * its structure.
 */
#include "toolkit/DrivePath.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace fw {

std::string MapDrivePath(std::string_view driveRoot, std::string_view windowsPath) {
  // Builds the exception but leaves the throw to the caller.
  auto bad = [&](const char* why) {
    std::string message = "\"";
    message.append(windowsPath).append("\" ").append(why);
    return std::invalid_argument(message);
  };
  if (windowsPath.size() < 3 || !std::isalpha(static_cast<unsigned char>(windowsPath[0])) ||
      windowsPath[1] != ':' || windowsPath[2] != '\\')
    throw bad("is not an absolute path on a drive");
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  std::string path(driveRoot);
  path.append(1, separator).append(1, static_cast<char>(std::tolower(windowsPath[0])));
  std::string_view rest = windowsPath.substr(3);
  // "D:\" leaves rest empty and gives just the drive's folder. One trailing backslash is accepted,
  // as nothing remains after it, but a doubled one inside the path gives an empty part and throws.
  // A ".." part could climb out of the drive's folder.
  while (!rest.empty()) {
    size_t slash = rest.find('\\');
    std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == ".." || part.find('/') != std::string_view::npos)
      throw bad("has an empty, relative or slashed part");
    path.append(1, separator).append(part);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return path;
}

}  // namespace fw
