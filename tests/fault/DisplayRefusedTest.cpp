#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;

// An authority file with one cookie for any display: the server then takes only clients that
// bring it. Each field is a big-endian length and its bytes, after the address family.
void WriteAuthority(const std::filesystem::path& file) {
  std::string entry = {'\xff', '\xff'};  // FamilyWild
  auto field = [&](const std::string& bytes) {
    entry += static_cast<char>(bytes.size() >> 8);
    entry += static_cast<char>(bytes.size() & 0xff);
    entry += bytes;
  };
  field("");  // address
  field("");  // display number
  field("MIT-MAGIC-COOKIE-1");
  field("fakewipe's tests");  // 16 bytes
  std::ofstream(file, std::ios::binary) << entry;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Case {
  const char* name;
  bool refuse;         // a server that takes no client of ours, or none at all
  const char* before;  // what the report says before the display's name
  const char* after;   // and after it
};

// Without a display to show on, the program says what happened, naming the display, and ends
// with 1: a server that is there but will not take it (it asks for an authorisation the program
// does not have) is not the same as no server at all.
TEST(DisplayRefused, TheReportSaysWhetherTheServerRefusedOrIsNotThere) {
  const Case cases[] = {
      {"authorisation refused", true, "the X display \"",
       "\" refused the connection: it does not accept this program's authorisation"},
      {"no server", false, "no X display (cannot open \"", "\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("refused");
    WriteAuthority(dir / "authority");
    std::optional<Desktop> desktop;
    std::string display = ":65000";
    if (c.refuse) {
      desktop.emplace(Desktop::Manager::None,
                      std::vector<std::string>{"-auth", (dir / "authority").string()});
      display = desktop->Display();
    }
    std::filesystem::create_directory(dir / "home");
    Launch launch({(BuiltTree() / "bin" / "fakewipe").string()},
                  {"PATH=/usr/bin:/bin", "DISPLAY=" + display, "HOME=" + (dir / "home").string(),
                   "XDG_RUNTIME_DIR=" + (dir / "home").string()});
    launch.err = dir / "stderr";
    const ExitStatus status = RunTool(launch, 20s);
    const std::string err = Read(dir / "stderr");
    EXPECT_TRUE(status.exited && status.code == 1) << status.Describe();
    EXPECT_NE(
        err.find(std::string("fakewipe: Cannot show a window: ") + c.before + display + c.after),
        std::string::npos)
        << err;
  }
}

}  // namespace
}  // namespace fw::fault
