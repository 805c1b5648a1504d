// Start-up cost of the text engine in a fresh process: `fw_text_bench fcinit` times loading the
// fontconfig configuration alone, `fw_text_bench engine` times the engine's first use of each face
// the windows need. Run each several times, alternating, and compare medians.
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <string_view>

#include "platform/linux/text/FontEngine.h"

namespace {

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "fcinit") {
    const auto start = Clock::now();
    FcConfig* config = FcInitLoadConfigAndFonts();
    std::printf("fcinit %.0f\n", MicrosSince(start));
    FcConfigDestroy(config);
    return 0;
  }
  if (mode != "engine") {
    std::fprintf(stderr, "usage: %s fcinit|engine\n", argv[0]);
    return 2;
  }
  const fw::FontSpec faces[] = {{"Times New Roman", 19, true},
                                {"Arial", 21, true},
                                {"Times New Roman", 16, false},
                                {"Times New Roman", 19, true, true}};
  auto start = Clock::now();
  fw::FontEngine engine;
  std::printf("construct %.0f", MicrosSince(start));
  for (const fw::FontSpec& face : faces) {
    start = Clock::now();
    engine.Measure(face, "Подготовка к загрузке...");
    std::printf(" first %.0f", MicrosSince(start));
  }
  start = Clock::now();
  engine.Measure(faces[0], "Подготовка к загрузке...");
  std::printf(" cached %.0f\n", MicrosSince(start));
  return 0;
}
