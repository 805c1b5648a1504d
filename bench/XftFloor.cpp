// The least the warning's texts can cost: raw Xlib and Xft, one window the warning window's size
// at its place, each text of the warning as first drawn, in its font, size and place, redrawn on
// every exposure. The floor of start-up for drawing that text with the system's fonts: Xft finds
// them through fontconfig's whole font set.
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Text {
  int left, top;
  const char* font;  // a fontconfig pattern
  const char* utf8;
};

const Text kTexts[] = {
    {168, 16, "Times New Roman:pixelsize=27:bold", "Внимание!"},
    {56, 64, "Times New Roman:pixelsize=19:bold", "До полного удаления Вашей операционной "},
    {16, 96, "Times New Roman:pixelsize=19:bold", "системы осталось"},
    {224, 96, "Times New Roman:pixelsize=19:bold", "сек."},
    {192, 96, "Arial:pixelsize=21:bold", "30"},
    {56, 152, "Times New Roman:pixelsize=16", "Подготовка к загрузке..."},
    {40, 216, "Times New Roman:pixelsize=19:bold", "Это важно!"},
    {56, 240, "Times New Roman:pixelsize=19:bold", "Не выключайте программу, иначе все сох-"},
    {40, 264, "Times New Roman:pixelsize=19:bold", "ранённые файлы  и  папки  на  Вашем  ком-"},
    {38, 288, "Times New Roman:pixelsize=19:bold", "пьютере будут удалены!"},
    {46, 312, "Times New Roman:pixelsize=19:bold", "Не предпринимайте лишних действий!"},
};

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "fw_xft_floor: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 300, 169, 481, 372, 0,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, "fw_xft_floor");
  XClassHint hint{const_cast<char*>("fw_xft_floor"), const_cast<char*>("fw_xft_floor")};
  XSetClassHint(display, window, &hint);
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  Visual* visual = DefaultVisual(display, screen);
  Colormap colormap = DefaultColormap(display, screen);
  XftDraw* draw = XftDrawCreate(display, window, visual, colormap);
  XftColor black;
  XRenderColor ink{0, 0, 0, 0xffff};
  XftColorAllocValue(display, visual, colormap, &ink, &black);
  std::vector<XftFont*> fonts;
  for (const Text& text : kTexts) {
    XftFont* font = XftFontOpenName(display, screen, text.font);
    if (!font) {
      std::fprintf(stderr, "fw_xft_floor: no font for %s\n", text.font);
      return 1;
    }
    fonts.push_back(font);
  }
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      for (size_t i = 0; i < fonts.size(); ++i) {
        const Text& text = kTexts[i];
        XftDrawStringUtf8(draw, &black, fonts[i], text.left, text.top + fonts[i]->ascent,
                          reinterpret_cast<const FcChar8*>(text.utf8),
                          static_cast<int>(std::strlen(text.utf8)));
      }
      XFlush(display);
    }
  }
}
