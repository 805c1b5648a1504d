#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "files/TempDir.h"
#include "support/Audit.h"

namespace fw::fault {
namespace {

// strace's octal escapes of "/tmp/мой проект", as it writes names that are not printable ASCII.
const std::string kEscapedDir =
    R"(/tmp/\320\274\320\276\320\271 \320\277\321\200\320\276\320\265\320\272\321\202)";
const std::string kDir = "/tmp/мой проект";

// The audit of one traced process whose calls are `lines`, the program at `kDir/bin/fakewipe`.
std::vector<std::string> AuditOf(const std::vector<std::string>& lines) {
  test::TempDir dir("audit");
  {
    std::ofstream out(dir / "calls.100");
    for (const std::string& line : lines) out << line << "\n";
  }
  AuditRules rules;
  rules.program = kDir + "/bin/fakewipe";
  rules.display = ":9";
  return Audit(dir / "calls", rules);
}

// The program's own start and what it reads and writes are told by their names as the program
// has them, also where strace shows a name's bytes escaped.
TEST(Audit, ReadsNamesThatStraceEscapes) {
  const std::string exec =
      "execve(\"" + kEscapedDir + "/bin/fakewipe\", [\"x\"], 0x7ffc /* 6 vars */) = 0";
  EXPECT_EQ(Listing(AuditOf({exec})), "");
  const std::string write = "write(5<" + kEscapedDir + "/share/x.txt>, \"\"..., 4) = 4";
  EXPECT_EQ(AuditOf({exec, write}).size(), 1u) << "a write to a file went unseen";
  const std::string other =
      "execve(\"" + kEscapedDir + "/bin/other\", [\"x\"], 0x7ffc /* 6 vars */) = 0";
  EXPECT_EQ(AuditOf({other}).size(), 1u) << "another program's start went unseen";
}

}  // namespace
}  // namespace fw::fault
