#include "toolkit/ErrorBox.h"

#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"

namespace fw {

namespace {

constexpr int kMaxTextWidth = 520;
constexpr int kMargin = 16;

void UseBoxFont(TFont& font) {
  font.SetName("Arial");
  font.SetHeight(-13);
  font.SetColor(clWindowText);
}

// Breaks the message into lines no wider than the box allows, at spaces where it can.
std::vector<std::string> WrapLines(TextSystem& textSystem, const FontSpec& font,
                                   const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  auto fits = [&](const std::string& s) {
    return textSystem.Measure(font, s).width <= kMaxTextWidth;
  };
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find_first_of(" \n", pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && !fits(candidate)) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    if (end < text.size() && text[end] == '\n') {
      lines.push_back(line);
      line.clear();
    }
    pos = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::unique_ptr<TForm> MakeErrorBox(TApplication& application, const std::string& message) {
  auto box = std::make_unique<TForm>(application);
  box->SetCaption(application.ProgramName());
  box->SetBorderStyle(TBorderStyle::bsDialog);
  box->SetColor(clBtnFace);
  UseBoxFont(box->Font());

  int y = kMargin;
  int width = 0;
  for (const std::string& text :
       WrapLines(application.GetTextSystem(), box->Font().Spec(), message)) {
    TLabel& line = box->Adopt(std::make_unique<TLabel>(*box));
    UseBoxFont(line.Font());
    line.SetCaption(text);
    line.SetLeft(kMargin);
    line.SetTop(y);
    line.Loaded();
    y += line.Height();
    width = std::max(width, line.Width());
  }
  int clientWidth = std::max(width, 160) + 2 * kMargin;

  TBitBtn& ok = box->Adopt(std::make_unique<TBitBtn>(*box));
  UseBoxFont(ok.Font());
  ok.SetCaption("OK");
  // Escape dismisses it too, as it does every message box.
  ok.SetCancel(true);
  ok.SetBounds((clientWidth - 75) / 2, y + kMargin, 75, 23);
  ok.OnClick = [form = box.get()](TObject*) { form->Close(); };
  ok.Loaded();

  box->SetClientWidth(clientWidth);
  box->SetClientHeight(ok.Top() + ok.Height() + kMargin);
  TRect screen = application.GetWindowSystem().Screen();
  box->SetLeft(screen.left + (screen.Width() - clientWidth) / 2);
  box->SetTop(screen.top + (screen.Height() - box->ClientHeight()) / 2);
  box->CreateHandle();
  return box;
}

}  // namespace fw
