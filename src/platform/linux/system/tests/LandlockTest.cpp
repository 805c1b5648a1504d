#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/linux/system/Landlock.h"

namespace fw {
namespace {

constexpr std::uint64_t kWriteFile = 1ULL << 1;
constexpr std::uint64_t kReadFile = 1ULL << 2;
constexpr std::uint64_t kReadDir = 1ULL << 3;
constexpr std::uint64_t kTruncate = 1ULL << 14;
constexpr std::uint64_t kIoctlDev = 1ULL << 15;
constexpr std::uint64_t kBindTcp = 1ULL << 0;
constexpr std::uint64_t kConnectTcp = 1ULL << 1;

// A kernel of a given interface version (0: built without it; a failure errno: refuses it), that
// checks what it is handed as the real one does and keeps it.
class FakeKernel final : public LandlockCalls {
 public:
  explicit FakeKernel(int abi, int refusal = 0) : abi_(abi), refusal_(refusal) {}

  int CreateRuleset(const void* attributes, std::size_t size, std::uint32_t flags) override {
    if (refusal_ != 0) return Fail(refusal_);
    if (flags == 1) return attributes || size ? Fail(EINVAL) : abi_;
    if (flags != 0 || size < 8) return Fail(EINVAL);
    // A version reads the attributes it knows; more of them, not all zero, is E2BIG.
    const std::size_t known = abi_ >= 4 ? 16 : 8;
    const auto* bytes = static_cast<const unsigned char*>(attributes);
    for (std::size_t i = known; i < size; ++i)
      if (bytes[i] != 0) return Fail(E2BIG);
    std::uint64_t words[2] = {};
    std::memcpy(words, attributes, std::min(size, known));
    handledFileSystem = words[0];
    handledNetwork = words[1];
    if ((handledFileSystem & ~AllFileSystem()) || (handledNetwork & ~AllNetwork()))
      return Fail(EINVAL);
    ruleset = open("/dev/null", O_RDONLY | O_CLOEXEC);
    return ruleset;
  }

  int AddRule(int fd, int type, const void* attributes, std::uint32_t flags) override {
    if (fd != ruleset || type != 1 || flags != 0) return Fail(EINVAL);
    std::uint64_t allowed = 0;
    std::memcpy(&allowed, attributes, sizeof(allowed));
    if (allowed & ~handledFileSystem) return Fail(EINVAL);
    granted = allowed;
    return 0;
  }

  int RestrictSelf(int fd, std::uint32_t flags) override {
    if (fd != ruleset || flags != 0) return Fail(EINVAL);
    restricted = true;
    return 0;
  }

  std::uint64_t handledFileSystem = 0;
  std::uint64_t handledNetwork = 0;
  std::optional<std::uint64_t> granted;
  bool restricted = false;
  int ruleset = -1;

 private:
  static int Fail(int error) {
    errno = error;
    return -1;
  }
  std::uint64_t AllFileSystem() const {
    const int bits = abi_ >= 5 ? 16 : abi_ >= 3 ? 15 : abi_ >= 2 ? 14 : 13;
    return (1ULL << bits) - 1;
  }
  std::uint64_t AllNetwork() const { return abi_ >= 4 ? kBindTcp | kConnectTcp : 0; }

  int abi_;
  int refusal_;
};

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

struct VersionCase {
  int abi;
  std::uint64_t network;
  std::uint64_t soundDevices;
};

class LandlockVersion : public testing::TestWithParam<VersionCase> {};

// Every version's every right but reading is handled; TCP's bind once the version has it; a
// version newer than the program knows gets the newest set the program knows.
TEST_P(LandlockVersion, HandlesEveryRightButReadingAndGrantsTheSoundDevicesWriting) {
  const VersionCase& c = GetParam();
  FakeKernel kernel(c.abi);
  EXPECT_EQ(RestrictFileSystem(kernel, "/dev"), c.abi);
  const int known = c.abi >= 5 ? 16 : c.abi >= 3 ? 15 : c.abi >= 2 ? 14 : 13;
  EXPECT_EQ(kernel.handledFileSystem, ((1ULL << known) - 1) & ~(kReadFile | kReadDir));
  EXPECT_EQ(kernel.handledNetwork, c.network);
  EXPECT_EQ(kernel.granted, c.soundDevices);
  EXPECT_TRUE(kernel.restricted);
  EXPECT_FALSE(IsOpen(kernel.ruleset)) << "the ruleset is closed once enforced";
}

INSTANTIATE_TEST_SUITE_P(Versions, LandlockVersion,
                         testing::Values(VersionCase{1, 0, kWriteFile},
                                         VersionCase{2, 0, kWriteFile},
                                         VersionCase{3, 0, kWriteFile},
                                         VersionCase{4, kBindTcp, kWriteFile},
                                         VersionCase{5, kBindTcp, kWriteFile | kIoctlDev},
                                         VersionCase{11, kBindTcp, kWriteFile | kIoctlDev}),
                         [](const auto& info) { return "Abi" + std::to_string(info.param.abi); });

TEST(Landlock, TruncatingIsHandledFromVersionThree) {
  EXPECT_FALSE(HandledRights(2).fileSystem & kTruncate);
  EXPECT_TRUE(HandledRights(3).fileSystem & kTruncate);
}

// A kernel without the interface (built without it, or with it off at boot) takes nothing away,
// and start-up goes on with what is left.
TEST(Landlock, AKernelThatRefusesItTakesNothingAway) {
  for (int refusal : {ENOSYS, EOPNOTSUPP, EPERM}) {
    FakeKernel kernel(0, refusal);
    EXPECT_EQ(RestrictFileSystem(kernel, "/dev"), 0) << std::strerror(refusal);
    EXPECT_FALSE(kernel.restricted);
  }
}

// A machine without sound devices still has every write refused; only ALSA has nothing to open.
TEST(Landlock, WithoutSoundDevicesEverythingIsStillRefused) {
  FakeKernel kernel(3);
  EXPECT_EQ(RestrictFileSystem(kernel, "/nonexistent/snd"), 3);
  EXPECT_FALSE(kernel.granted.has_value());
  EXPECT_TRUE(kernel.restricted);
}

// A kernel that refuses the enforcement (no no-new-privileges) leaves the process as it was.
class RefusingRestriction final : public LandlockCalls {
 public:
  int CreateRuleset(const void* attributes, std::size_t size, std::uint32_t flags) override {
    return flags ? 5 : inner.CreateRuleset(attributes, size, flags);
  }
  int AddRule(int fd, int type, const void* attributes, std::uint32_t flags) override {
    return inner.AddRule(fd, type, attributes, flags);
  }
  int RestrictSelf(int, std::uint32_t) override {
    errno = EPERM;
    return -1;
  }
  FakeKernel inner{5};
};

TEST(Landlock, ARefusedEnforcementIsReportedAsNone) {
  RefusingRestriction kernel;
  EXPECT_EQ(RestrictFileSystem(kernel, "/dev"), 0);
  EXPECT_FALSE(IsOpen(kernel.inner.ruleset));
}

}  // namespace
}  // namespace fw
