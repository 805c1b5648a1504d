#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "files/ScopedEnv.h"
#include "files/TempDir.h"
#include "platform/linux/sound/PulseServer.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

// A socket file at `path`, as a server leaves it (whether anyone still listens does not matter).
void MakeSocket(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  close(fd);
}

// A server list is split at spaces, so these paths must have none (TempDir's do).
class PulseServerList : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = fs::temp_directory_path() / "fw-pulse-XXXXXX";
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name;
    fs::create_directory(dir_ / "pulse");
    MakeSocket(dir_ / "live");
    MakeSocket(dir_ / "pulse" / "native");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string At(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// PULSE_SERVER is passed on as it stands, unless every entry is a local socket that is not there:
// then no server can answer, and libpulse need not be loaded to say so.
TEST_F(PulseServerList, NamedServersThatCannotAnswerAreNone) {
  const TempDir spaced("pulse");
  const struct {
    std::string named;
    bool reachable;
  } cases[] = {
      {"unix:" + At("gone"), false},
      {At("gone"), false},
      {"unix:" + At("gone") + " " + At("also-gone"), false},
      {"  unix:" + At("gone") + "\t", false},
      {"unix:" + At("live"), true},
      {"unix:" + At("gone") + " unix:" + At("live"), true},
      {"unix:" + At("gone") + " tcp:localhost:4713", true},
      {"localhost", true},
      {"{0123abcd}unix:" + At("gone"), true},
      {"unix:" + (spaced / "gone").string(), true},  // cut at its space: left to libpulse
  };
  for (const auto& c : cases) {
    ScopedEnv server{"PULSE_SERVER", c.named};
    const std::optional<std::string> servers = PulseServers();
    if (c.reachable) {
      EXPECT_EQ(servers, c.named) << c.named;
    } else {
      EXPECT_EQ(servers, std::nullopt) << c.named;
    }
  }
}

TEST_F(PulseServerList, WithoutOneNamedTheRuntimeDirectorysSocketIsTried) {
  ScopedEnv server{"PULSE_SERVER", ""};
  ScopedEnv path{"PULSE_RUNTIME_PATH", ""};
  ScopedEnv runtime{"XDG_RUNTIME_DIR", dir_.string()};
  const std::optional<std::string> servers = PulseServers();
  ASSERT_TRUE(servers);
  EXPECT_TRUE(servers->starts_with("unix:" + At("pulse/native"))) << *servers;
}

}  // namespace
}  // namespace fw::test
