#include "platform/linux/system/NamedFiles.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/files/ReadableFile.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

// Far above what any of these files holds: an authority file has a few entries of some dozens of
// bytes, the biggest compose table of Xlib's locale database some hundred KiB.
constexpr std::uintmax_t kSaneBytes = std::uintmax_t{4} << 20;
// More entries than a locale database (or a directory of configuration files) has is not one.
constexpr int kMostEntries = 10000;

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// Why `path` is not safe to read, or nothing when it is: a regular file of a sane size, or no file
// at all (the library does without it). Nothing is opened to find out.
std::optional<std::string> Unsafe(const fs::path& path) {
  const std::optional<FileFault> fault = CheckFile(path, kSaneBytes);
  if (!fault || fault->kind == FileFault::Kind::kMissing) return std::nullopt;
  if (fault->kind == FileFault::Kind::kTooLarge)
    return "\"" + path.string() + "\" is " + std::to_string(fault->size) + " bytes long";
  return "\"" + path.string() + "\" is " + Describe(fault->kind);
}

// The first unsafe entry of a directory and of its subdirectories, one level down.
std::optional<std::string> UnsafeEntry(const fs::path& directory, int depth, int& budget) {
  std::error_code error;
  for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    if (--budget < 0) return "\"" + directory.string() + "\" holds too many entries";
    std::error_code ignored;
    if (depth > 0 && entry->is_directory(ignored)) {
      if (auto why = UnsafeEntry(entry->path(), depth - 1, budget)) return why;
    } else if (auto why = Unsafe(entry->path())) {
      return why;
    }
  }
  return std::nullopt;
}

// Xlib reads the authority file that XAUTHORITY names, else ~/.Xauthority.
std::optional<std::string> CheckAuthority() {
  std::optional<std::string> file = Variable("XAUTHORITY");
  if (!file) {
    const std::optional<std::string> home = Variable("HOME");
    if (!home) return std::nullopt;
    file = *home + "/.Xauthority";
  }
  if (file->empty()) return std::nullopt;
  const std::optional<std::string> why = Unsafe(*file);
  if (!why) return std::nullopt;
  // Set but empty, it names no file, and Xlib connects without an authorisation.
  setenv("XAUTHORITY", "", 1);
  return "the X authority " + *why + "; the display is opened without it";
}

// XLOCALEDIR is a list of directories, each a whole locale database (locale.alias, locale.dir,
// compose.dir, a directory of tables for each locale): every file of them is checked.
std::optional<std::string> CheckLocaleDatabase() {
  const std::optional<std::string> list = Variable("XLOCALEDIR");
  if (!list || list->empty()) return std::nullopt;
  int budget = kMostEntries;
  std::string_view rest = *list;
  while (!rest.empty()) {
    const std::size_t colon = std::min(rest.find(':'), rest.size());
    const fs::path directory(rest.substr(0, colon));
    rest.remove_prefix(std::min(colon + 1, rest.size()));
    if (directory.empty()) continue;
    std::error_code error;
    std::optional<std::string> why;
    if (fs::is_directory(directory, error))
      why = UnsafeEntry(directory, 1, budget);
    else
      why = Unsafe(directory);
    if (!why) continue;
    unsetenv("XLOCALEDIR");
    return "Xlib's locale database (XLOCALEDIR): " + *why + "; the system's own is used";
  }
  return std::nullopt;
}

// libpulse reads PULSE_CLIENTCONFIG if set; else client.conf in PULSE_CONFIG_PATH, or in
// ~/.pulse or the configuration directory; else the system's; and with each, the files of a
// directory of the same name with ".d" added.
std::optional<std::string> CheckPulseConfiguration() {
  std::vector<fs::path> files;
  if (const std::optional<std::string> named = Variable("PULSE_CLIENTCONFIG")) {
    files.emplace_back(*named);
  } else {
    if (const std::optional<std::string> path = Variable("PULSE_CONFIG_PATH")) {
      files.push_back(fs::path(*path) / "client.conf");
    } else if (const std::optional<std::string> home = Variable("HOME")) {
      files.push_back(fs::path(*home) / ".pulse" / "client.conf");
      files.push_back(fs::path(*home) / ".config" / "pulse" / "client.conf");
    }
    if (const std::optional<std::string> config = Variable("XDG_CONFIG_HOME"))
      files.push_back(fs::path(*config) / "pulse" / "client.conf");
    files.emplace_back("/etc/pulse/client.conf");
  }
  int budget = kMostEntries;
  for (const fs::path& file : files) {
    std::optional<std::string> why = file.empty() ? std::nullopt : Unsafe(file);
    if (!why) why = UnsafeEntry(fs::path(file.string() + ".d"), 0, budget);
    if (!why) continue;
    // An empty configuration, which libpulse reads at once: its defaults.
    setenv("PULSE_CLIENTCONFIG", "/dev/null", 1);
    return "the sound server's client configuration " + *why + "; its defaults are used";
  }
  return std::nullopt;
}

// A file, or a directory of files, as ALSA's configuration hooks load either.
std::optional<std::string> UnsafeFileOrDirectory(const fs::path& path, int& budget) {
  std::error_code error;
  if (fs::is_directory(path, error)) return UnsafeEntry(path, 0, budget);
  return Unsafe(path);
}

// ALSA reads its configuration when a device is first opened: the files ALSA_CONFIG_PATH lists
// (at ':' or ' ', "~/" for the home), else alsa.conf in ALSA_CONFIG_DIR or the system's
// directory, whose hooks load ~/.asoundrc and asoundrc in the configuration directory. Where
// ALSA_CONFIG_DIR names the directory, the device definitions it holds are read from there too.
std::optional<std::string> CheckAlsaConfiguration() {
  const std::optional<std::string> home = Variable("HOME");
  std::vector<fs::path> files;
  const std::optional<std::string> listed = Variable("ALSA_CONFIG_PATH");
  if (listed && !listed->empty()) {
    std::string_view rest = *listed;
    while (!rest.empty()) {
      const std::size_t end = std::min(rest.find_first_of(": "), rest.size());
      const std::string file(rest.substr(0, end));
      rest.remove_prefix(std::min(end + 1, rest.size()));
      if (file.rfind("~/", 0) == 0) {
        if (home) files.push_back(fs::path(*home) / file.substr(2));
      } else if (!file.empty()) {
        files.emplace_back(file);
      }
    }
  } else {
    const std::optional<std::string> named = Variable("ALSA_CONFIG_DIR");
    if (named && !named->empty() && (*named)[0] == '/' && named->size() < PATH_MAX) {
      const fs::path dir(*named);
      files.push_back(dir / "alsa.conf");
      files.push_back(dir / "cards");
      files.push_back(dir / "pcm");
    }
  }
  if (home) files.push_back(fs::path(*home) / ".asoundrc");
  // Set but empty, it is passed over for the default.
  const std::optional<std::string> config = Variable("XDG_CONFIG_HOME");
  if (config && !config->empty())
    files.push_back(fs::path(*config) / "alsa" / "asoundrc");
  else if (home)
    files.push_back(fs::path(*home) / ".config" / "alsa" / "asoundrc");
  int budget = kMostEntries;
  for (const fs::path& file : files) {
    const std::optional<std::string> why = UnsafeFileOrDirectory(file, budget);
    if (!why) continue;
    // An empty configuration: ALSA then knows no device, and says so only to its error handler.
    setenv("ALSA_CONFIG_PATH", "/dev/null", 1);
    return "ALSA's configuration " + *why + "; the sound goes without ALSA";
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> LeaveOutUnsafeNamedFiles() {
  std::vector<std::string> messages;
  for (auto check :
       {CheckAuthority, CheckLocaleDatabase, CheckPulseConfiguration, CheckAlsaConfiguration})
    if (std::optional<std::string> message = check()) messages.push_back(std::move(*message));
  return messages;
}

}  // namespace fw
