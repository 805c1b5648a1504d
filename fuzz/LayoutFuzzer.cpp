// libFuzzer target: a layout description read and applied to a form, as the program builds each
// of its windows, in a headless application. A description of one of the program's own window
// classes is applied to a form of that class; any other to a small form of the fuzzer's own.
// Every input must build, or fail with a LayoutError (or, for a sound file it names, an
// EMCIDeviceError); anything else escapes and is reported as a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "toolkit/LayoutBinder.h"
#include "toolkit/Vcl.h"
#include "support/TestPlatform.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"

namespace {

class TFuzzForm : public fw::TForm {
 public:
  explicit TFuzzForm(fw::TApplication& app) : TForm(app) {
    PublishField("Box", Box);
    PublishField("Text", Text);
    PublishField("Tick", Tick);
    PublishField("Ok", Ok);
    PublishField("Bar", Bar);
    PublishField("Player", Player);
    PublishHandler("TextClick", &TFuzzForm::Handler);
    PublishHandler("TickTimer", &TFuzzForm::Handler);
    PublishHandler("FormCreate", &TFuzzForm::Handler);
  }
  std::string_view ClassName() const override { return "TFuzzForm"; }
  void Handler(fw::TObject*) {}

  fw::TGroupBox* Box = nullptr;
  fw::TLabel* Text = nullptr;
  fw::TTimer* Tick = nullptr;
  fw::TBitBtn* Ok = nullptr;
  fw::TProgressBar* Bar = nullptr;
  fw::TMediaPlayer* Player = nullptr;
};

std::unique_ptr<fw::TForm> FormOfClass(std::string_view name, fw::TApplication& app) {
  if (name == "TTitleOS") return std::make_unique<TTitleOS>(app);
  if (name == "TBlack") return std::make_unique<TBlack>(app);
  if (name == "TTitlePelk") return std::make_unique<TTitlePelk>(app);
  return std::make_unique<TFuzzForm>(app);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One application for the whole run, as the program has one: fonts stay loaded between inputs.
  static fw::test::TestPlatform parts;
  static fw::TApplication app(parts.Take());
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const fw::LayoutObject layout = fw::ReadLayout(text, "fuzz.layout");
    std::unique_ptr<fw::TForm> form = FormOfClass(layout.className, app);
    fw::LoadForm(*form, layout, "fuzz.layout");
  } catch (const fw::LayoutError&) {
  } catch (const fw::EMCIDeviceError&) {
  }
  return 0;
}
