#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fw {

// The kernel's three calls that take rights to the file system away from a process, as
// landlock_create_ruleset(2), landlock_add_rule(2) and landlock_restrict_self(2) have them: -1 and
// errno on failure. A test puts a kernel of its own in their place.
class LandlockCalls {
 public:
  virtual ~LandlockCalls() = default;
  virtual int CreateRuleset(const void* attributes, std::size_t size, std::uint32_t flags) = 0;
  virtual int AddRule(int ruleset, int type, const void* attributes, std::uint32_t flags) = 0;
  virtual int RestrictSelf(int ruleset, std::uint32_t flags) = 0;
};

// The running kernel's.
class KernelLandlock final : public LandlockCalls {
 public:
  int CreateRuleset(const void* attributes, std::size_t size, std::uint32_t flags) override;
  int AddRule(int ruleset, int type, const void* attributes, std::uint32_t flags) override;
  int RestrictSelf(int ruleset, std::uint32_t flags) override;
};

// The rights, by the kernel's numbers, that are handled (and so refused wherever no rule grants
// them) at one version of the kernel's interface: every right that changes the file system or
// starts a program, and binding a TCP port. Reading files and directories is left alone.
struct LandlockRights {
  std::uint64_t fileSystem = 0;
  std::uint64_t network = 0;
  // How much of the ruleset's attributes that version reads.
  std::size_t attributesSize = 0;
};
LandlockRights HandledRights(int abi);

// What the sound devices under `soundDevices` are granted of `handled`: opening them for writing
// and their ioctls, which ALSA plays through.
std::uint64_t SoundDeviceRights(const LandlockRights& handled);

// Refuses this thread and whatever it starts from then on every right HandledRights names, except
// beneath `soundDevices` (when it is there). Returns the version of the interface enforced, or 0
// where the kernel has none or refuses it: then nothing is taken away, and the caller goes on.
// Needs no-new-privileges set first.
int RestrictFileSystem(LandlockCalls& kernel, const std::filesystem::path& soundDevices);

}  // namespace fw
