#include "toolkit/ErrorBox.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"

namespace fw {

namespace {

constexpr int kMaxTextWidth = 520;
constexpr int kMargin = 16;
// What a window manager's frame may add around the box, and the button's row below the text.
constexpr int kFrameRoom = 48;
constexpr int kButtonRow = 23 + 2 * kMargin;

void UseBoxFont(TFont& font) {
  font.SetName("Arial");
  font.SetHeight(-13);
  font.SetColor(clWindowText);
}

// The longest of `cuts` (prefix lengths, ascending) whose prefix of `word` fits; 0 when none.
size_t LongestFitting(const std::string& word, const std::vector<size_t>& cuts,
                      const std::function<bool(const std::string&)>& fits) {
  size_t low = 0, high = cuts.size();  // cuts[0, low) fit, cuts[high, size) do not
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (fits(word.substr(0, cuts[mid])))
      low = mid + 1;
    else
      high = mid;
  }
  return low == 0 ? 0 : cuts[low - 1];
}

// Where a word too wide for a line is cut: after a slash (a path), else after the most characters
// that fit, and after one at least.
size_t CutOf(const std::string& word, const std::function<bool(const std::string&)>& fits) {
  std::vector<size_t> slashes, characters;
  for (size_t i = 1; i < word.size(); ++i) {
    if (word[i - 1] == '/') slashes.push_back(i);
    if ((static_cast<unsigned char>(word[i]) & 0xC0) != 0x80) characters.push_back(i);
  }
  if (const size_t cut = LongestFitting(word, slashes, fits)) return cut;
  if (const size_t cut = LongestFitting(word, characters, fits)) return cut;
  return characters.empty() ? word.size() : characters.front();
}

// Breaks the message into lines no wider than `width`, at spaces where it can, inside a word
// (a long path) where it must.
std::vector<std::string> WrapLines(TextSystem& textSystem, const FontSpec& font,
                                   const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  const std::function<bool(const std::string&)> fits = [&](const std::string& s) {
    return textSystem.Measure(font, s).width <= width;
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
    while (!fits(line)) {
      const size_t cut = CutOf(line, fits);
      lines.push_back(line.substr(0, cut));
      line.erase(0, cut);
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

// Keeps the first and last lines that fit in `count`, with an ellipsis between them: the whole
// message is on stderr.
void KeepEnds(std::vector<std::string>& lines, size_t count) {
  if (lines.size() <= count || count < 3) return;
  const size_t head = (count - 1) / 2, tail = count - 1 - head;
  std::vector<std::string> kept(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(head));
  kept.emplace_back("\u2026");
  kept.insert(kept.end(), lines.end() - static_cast<std::ptrdiff_t>(tail), lines.end());
  lines = std::move(kept);
}

}  // namespace

std::unique_ptr<TForm> MakeErrorBox(TApplication& application, const std::string& message) {
  auto box = std::make_unique<TForm>(application);
  box->SetCaption(application.ProgramName());
  box->SetBorderStyle(TBorderStyle::bsDialog);
  box->SetColor(clBtnFace);
  UseBoxFont(box->Font());

  const TRect screen = application.GetWindowSystem().Screen();
  const int textWidth = std::min(kMaxTextWidth, screen.Width() - 2 * kMargin - kFrameRoom);
  std::vector<std::string> lines =
      WrapLines(application.GetTextSystem(), box->Font().Spec(), message, std::max(textWidth, 1));
  const int lineHeight = application.GetTextSystem().Measure(box->Font().Spec(), "Xy").height;
  const int textHeight = screen.Height() - 2 * kMargin - kButtonRow - kFrameRoom;
  KeepEnds(lines, static_cast<size_t>(std::max(textHeight / std::max(lineHeight, 1), 3)));

  int y = kMargin;
  int width = 0;
  for (const std::string& text : lines) {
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
  box->SetLeft(screen.left + (screen.Width() - clientWidth) / 2);
  box->SetTop(screen.top + (screen.Height() - box->ClientHeight()) / 2);
  box->CreateHandle();
  return box;
}

}  // namespace fw
