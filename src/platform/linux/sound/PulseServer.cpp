#include "platform/linux/sound/PulseServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace fw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSocket = "native";
// What separates the entries of a server list.
constexpr const char* kListSpaces = " \t\n";
constexpr const char* kSystemSocket = "/run/pulse/native";

std::optional<fs::path> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return fs::path(value);
}

// ~/.config/pulse, or XDG_CONFIG_HOME/pulse.
std::optional<fs::path> ConfigDirectory() {
  if (auto config = Variable("XDG_CONFIG_HOME")) return *config / "pulse";
  if (auto home = Variable("HOME")) return *home / ".config" / "pulse";
  return std::nullopt;
}

bool IsSocket(const fs::path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// The user's own server: where PULSE_RUNTIME_PATH or XDG_RUNTIME_DIR say, or, with neither, in
// the "<machine>-runtime" directories under the configuration directory.
std::vector<fs::path> UserSockets() {
  if (auto runtime = Variable("PULSE_RUNTIME_PATH")) return {*runtime / kSocket};
  if (auto runtime = Variable("XDG_RUNTIME_DIR")) return {*runtime / "pulse" / kSocket};
  std::vector<fs::path> sockets;
  std::error_code ignored;
  if (auto config = ConfigDirectory()) {
    // Stepped with an error code: a directory that fails half-way through ends the walk there.
    for (fs::directory_iterator entry(*config, ignored), end; entry != end;
         entry.increment(ignored)) {
      if (entry->path().filename().string().ends_with("-runtime"))
        sockets.push_back(entry->path() / kSocket);
    }
  }
  return sockets;
}

// Whether every entry of a server list is a local socket that is not there ("unix:PATH" or a bare
// path): such a list reaches no server, and loading libpulse to be told so costs more than
// everything else the sound does.
bool OnlyMissingSockets(std::string_view list) {
  bool any = false;
  while (!list.empty()) {
    const std::size_t start = list.find_first_not_of(kListSpaces);
    if (start == std::string_view::npos) break;
    list.remove_prefix(start);
    const std::size_t end = std::min(list.find_first_of(kListSpaces), list.size());
    std::string_view entry = list.substr(0, end);
    list.remove_prefix(end);
    if (entry.starts_with("unix:")) entry.remove_prefix(5);
    if (!entry.starts_with('/') || IsSocket(fs::path(entry))) return false;
    any = true;
  }
  return any;
}

}  // namespace

std::optional<std::string> PulseServers() {
  if (const char* named = std::getenv("PULSE_SERVER"); named && *named) {
    if (OnlyMissingSockets(named)) return std::nullopt;
    return named;
  }
  std::vector<fs::path> sockets = UserSockets();
  sockets.emplace_back(kSystemSocket);
  std::optional<std::string> servers;
  for (const fs::path& socket : sockets) {
    if (!IsSocket(socket)) continue;
    if (socket.string().find_first_of(kListSpaces) != std::string::npos) return "";
    servers = servers ? *servers + " unix:" + socket.string() : "unix:" + socket.string();
  }
  return servers;
}

bool UserCookieIsHarmless(std::size_t cookieBytes) {
  const std::optional<fs::path> named = Variable("PULSE_COOKIE");
  if (!named) return true;
  // A relative name is libpulse's for a file in the configuration directory.
  std::optional<fs::path> path = named;
  if (named->is_relative()) {
    const std::optional<fs::path> config = ConfigDirectory();
    if (!config) return false;
    path = *config / *named;
  }
  struct stat status {};
  return stat(path->c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         static_cast<std::size_t>(status.st_size) >= cookieBytes &&
         access(path->c_str(), R_OK) == 0;
}

}  // namespace fw
