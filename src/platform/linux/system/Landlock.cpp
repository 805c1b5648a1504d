#include "platform/linux/system/Landlock.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/linux/files/Descriptor.h"

namespace fw {

namespace {

// The kernel's numbers for the rights, by the version that brought them (the build's headers may
// be older than the kernel the program runs on).
constexpr std::uint64_t kExecute = 1ULL << 0;
constexpr std::uint64_t kWriteFile = 1ULL << 1;
constexpr std::uint64_t kRemoveDir = 1ULL << 4;
constexpr std::uint64_t kRemoveFile = 1ULL << 5;
constexpr std::uint64_t kMakeChar = 1ULL << 6;
constexpr std::uint64_t kMakeDir = 1ULL << 7;
constexpr std::uint64_t kMakeReg = 1ULL << 8;
constexpr std::uint64_t kMakeSock = 1ULL << 9;
constexpr std::uint64_t kMakeFifo = 1ULL << 10;
constexpr std::uint64_t kMakeBlock = 1ULL << 11;
constexpr std::uint64_t kMakeSym = 1ULL << 12;
constexpr std::uint64_t kRefer = 1ULL << 13;     // 2: link or rename into another directory
constexpr std::uint64_t kTruncate = 1ULL << 14;  // 3
constexpr std::uint64_t kIoctlDev = 1ULL << 15;  // 5: ioctl on a device
constexpr std::uint64_t kBindTcp = 1ULL << 0;    // 4

constexpr int kRulePathBeneath = 1;
constexpr std::uint32_t kCreateRulesetVersion = 1U << 0;

// The ruleset's attributes up to the network rights; a version before 4 reads only the first.
struct RulesetAttributes {
  std::uint64_t handledFileSystem;
  std::uint64_t handledNetwork;
};

struct [[gnu::packed]] PathBeneath {
  std::uint64_t allowed;
  std::int32_t parent;
};

}  // namespace

int KernelLandlock::CreateRuleset(const void* attributes, std::size_t size, std::uint32_t flags) {
  return static_cast<int>(syscall(SYS_landlock_create_ruleset, attributes, size, flags));
}

int KernelLandlock::AddRule(int ruleset, int type, const void* attributes, std::uint32_t flags) {
  return static_cast<int>(syscall(SYS_landlock_add_rule, ruleset, type, attributes, flags));
}

int KernelLandlock::RestrictSelf(int ruleset, std::uint32_t flags) {
  return static_cast<int>(syscall(SYS_landlock_restrict_self, ruleset, flags));
}

LandlockRights HandledRights(int abi) {
  LandlockRights rights;
  if (abi < 1) return rights;
  rights.fileSystem = kExecute | kWriteFile | kRemoveDir | kRemoveFile | kMakeChar | kMakeDir |
                      kMakeReg | kMakeSock | kMakeFifo | kMakeBlock | kMakeSym;
  rights.attributesSize = sizeof(std::uint64_t);
  if (abi >= 2) rights.fileSystem |= kRefer;
  if (abi >= 3) rights.fileSystem |= kTruncate;
  if (abi >= 4) {
    rights.network = kBindTcp;
    rights.attributesSize = sizeof(RulesetAttributes);
  }
  if (abi >= 5) rights.fileSystem |= kIoctlDev;
  return rights;
}

std::uint64_t SoundDeviceRights(const LandlockRights& handled) {
  return handled.fileSystem & (kWriteFile | kIoctlDev);
}

int RestrictFileSystem(LandlockCalls& kernel, const std::filesystem::path& soundDevices) {
  const int abi = kernel.CreateRuleset(nullptr, 0, kCreateRulesetVersion);
  if (abi < 1) return 0;
  const LandlockRights rights = HandledRights(abi);
  const RulesetAttributes attributes{rights.fileSystem, rights.network};
  const Descriptor ruleset(kernel.CreateRuleset(&attributes, rights.attributesSize, 0));
  if (ruleset.Get() < 0) return 0;
  // Without the devices (none on this machine, or no rule for them) only ALSA's sound is lost.
  const Descriptor devices(open(soundDevices.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (devices.Get() >= 0) {
    const PathBeneath rule{SoundDeviceRights(rights), devices.Get()};
    kernel.AddRule(ruleset.Get(), kRulePathBeneath, &rule, 0);
  }
  return kernel.RestrictSelf(ruleset.Get(), 0) == 0 ? abi : 0;
}

}  // namespace fw
