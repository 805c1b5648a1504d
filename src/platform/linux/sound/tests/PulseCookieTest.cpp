/*
 * Checks the two cookies libpulse may be given: the one the program makes itself, and the user's
 * own, which is left to libpulse only if it is harmless. Each table row holds a function that sets
 * up one state of the user's cookie in a fresh directory and returns the value for PULSE_COOKIE.
 * The shared test body points the environment at that directory and compares the verdict with the
 * row's.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/ScopedEnv.h"
#include "files/TempDir.h"
#include "files/WavFile.h"
#include "platform/linux/sound/PulseCookie.h"
#include "platform/linux/sound/PulseServer.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

TEST(PulseCookie, ItsPathOpensAWholeCookieThatIsThereAlready) {
  const std::unique_ptr<PulseCookie> cookie = PulseCookie::Make("fw_sound_tests");
  ASSERT_TRUE(cookie);
  EXPECT_EQ(ReadBytes(cookie->Path()), std::string(PulseCookie::kBytes, '\0'));
}

// `make` is a plain function pointer, so the rows' lambdas capture nothing: what they need comes
// in as `dir` or, like kWhole, stands at namespace scope.
struct UserCookie {
  const char* name;
  // Puts what PULSE_COOKIE names in `dir` and returns its value; none when it is unset.
  std::optional<std::string> (*make)(const fs::path& dir);
  bool harmless;
};

const std::string kWhole(PulseCookie::kBytes, 'c');

class UserCookies : public testing::TestWithParam<UserCookie> {};

TEST_P(UserCookies, OnlyAWholeCookieInARegularFileIsLeftToLibpulse) {
  const TempDir dir;
  const ScopedEnv config("XDG_CONFIG_HOME", dir.path().string());
  // Made before `make` runs: one row writes its cookie in here, another names the directory itself
  // as the cookie.
  fs::create_directory(dir / "pulse");
  const std::optional<std::string> named = GetParam().make(dir.path());
  const ScopedEnv cookie("PULSE_COOKIE", named.value_or(""));
  EXPECT_EQ(UserCookieIsHarmless(PulseCookie::kBytes), GetParam().harmless);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UserCookies,
    testing::Values(
        UserCookie{"Unset", [](const fs::path&) { return std::optional<std::string>(); }, true},
        UserCookie{"Whole",
                   [](const fs::path& dir) {
                     WriteBytes(dir / "cookie", kWhole);
                     return std::optional((dir / "cookie").string());
                   },
                   true},
        UserCookie{"WholeInTheConfigurationDirectory",
                   [](const fs::path& dir) {
                     // PULSE_COOKIE is a bare name here, to be looked up in `pulse` under
                     // XDG_CONFIG_HOME.
                     WriteBytes(dir / "pulse" / "mine", kWhole);
                     return std::optional<std::string>("mine");
                   },
                   true},
        UserCookie{"Missing",
                   [](const fs::path& dir) { return std::optional((dir / "cookie").string()); },
                   false},
        UserCookie{"Short",
                   [](const fs::path& dir) {
                     // One byte short of PulseCookie::kBytes, the nearest miss.
                     WriteBytes(dir / "cookie", kWhole.substr(1));
                     return std::optional((dir / "cookie").string());
                   },
                   false},
        UserCookie{"NamedPipe",
                   [](const fs::path& dir) {
                     // Nobody writes to this pipe: a check that opened it for reading and blocked
                     // would hang here.
                     mkfifo((dir / "cookie").c_str(), 0600);
                     return std::optional((dir / "cookie").string());
                   },
                   false},
        UserCookie{"Directory",
                   [](const fs::path& dir) { return std::optional((dir / "pulse").string()); },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::test
