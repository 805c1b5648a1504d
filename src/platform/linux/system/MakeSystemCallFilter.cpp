// Run at build time: makes the program's system-call filter with libseccomp from
// SystemCallRules.cpp and writes it, as the kernel runs it, into a C++ header.
//
//   fw_syscall_filter HEADER

#include <seccomp.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/linux/system/SystemCallRules.h"

namespace {

struct FilterRelease {
  void operator()(void* filter) const { seccomp_release(filter); }
};

// One instruction as <linux/filter.h> has it.
struct Instruction {
  std::uint16_t code;
  std::uint8_t jumpTrue;
  std::uint8_t jumpFalse;
  std::uint32_t k;
};

std::vector<Instruction> MakeFilter() {
  const std::unique_ptr<void, FilterRelease> filter(seccomp_init(SCMP_ACT_ALLOW));
  if (!filter) return {};
  // A binary tree of the calls: fewer instructions run for each call the program makes.
  seccomp_attr_set(filter.get(), SCMP_FLTATR_CTL_OPTIMIZE, 2);
  if (!fw::AddSystemCallRefusals(filter.get())) return {};
  const int memory = memfd_create("filter", MFD_CLOEXEC);
  if (memory < 0 || seccomp_export_bpf(filter.get(), memory) != 0) return {};
  const off_t size = lseek(memory, 0, SEEK_END);
  std::vector<Instruction> program(static_cast<std::size_t>(size) / sizeof(Instruction));
  const ssize_t read = pread(memory, program.data(), program.size() * sizeof(Instruction), 0);
  close(memory);
  if (read != size || program.empty()) return {};
  return program;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fw_syscall_filter HEADER\n");
    return 2;
  }
  const std::vector<Instruction> program = MakeFilter();
  if (program.empty()) {
    std::fprintf(stderr, "fw_syscall_filter: libseccomp could not make the filter\n");
    return 1;
  }
  std::ofstream out(argv[1]);
  out << "// Made by fw_syscall_filter from SystemCallRules.cpp.\n#pragma once\n\n"
         "#include <linux/filter.h>\n\ninline constexpr sock_filter kSystemCallFilter[] = {\n";
  char line[64];
  for (const Instruction& i : program) {
    std::snprintf(line, sizeof(line), "    {0x%04x, %u, %u, 0x%08x},\n", i.code, i.jumpTrue,
                  i.jumpFalse, i.k);
    out << line;
  }
  out << "};\n";
  return out.good() ? 0 : 1;
}
