#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "files/ScopedEnv.h"
#include "platform/linux/window/LegacyTitle.h"
#include "support/Desktop.h"
// Xlib's macros come with these: after our own headers.
#include "platform/linux/window/TitleProperties.h"
#include "platform/linux/window/XConnection.h"
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

// Xlib's None would hide the desktop's.
#undef None

namespace fw::fault {
namespace {

// The program's own titles (its three forms' captions and its name on the error box), then
// ASCII, Latin-1, Cyrillic mixed with Latin, what ISO 8859-5 shares with Latin-1, characters in
// no character set of Xlib's, controls, text that is no UTF-8 and the empty title.
const char* const kExact[] = {"Операционная система",
                              "",
                              "Поздравления!",
                              "fakewipe",
                              "Hello, world ~\\",
                              "Café crème ÿ ¤ ×",
                              "Ура Café",
                              "Ёлка №5 ёж §",
                              "Ж\u00a0ж\u00adЖ",
                              "Ѓ Ђ Џ џ ў",
                              "😀x",
                              "Ж😀Ж",
                              "😀😀",
                              "Ж😀é",
                              "éЖ😀",
                              "a\tb\x01\x7f\x1b\n\r",
                              "\xc2\x85\xc3\xbf",
                              "Ж\x01\t\n\r\x1b\x7fж",
                              "Ж\xc2\x80\xc2\x9fж",
                              "😀\x01😀",
                              "😀\xc2\x85",
                              "Ж\xd0",
                              "a\xd0",
                              "a\xe2\x82"
                              "b",
                              "\xc0\xafЖ",
                              "a\xff"
                              "b",
                              "Ж\xed\xa0\x80"};

// Characters Xlib writes in other character sets of its own (Greek, Latin-2, JIS, the euro in
// ISO 8859-15) or leaves out (Armenian): ours go in UTF-8 segments, which read back the same.
const char* const kReadable[] = {"Ελλάδα", "Łódź", "日本語", "Ж€", "ЖԱ"};

struct Text {
  Atom type = 0;
  std::string bytes;
};

Text XlibTitle(::Display* display, const char* utf8) {
  char* list[] = {const_cast<char*>(utf8)};
  XTextProperty property{};
  EXPECT_GE(Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &property), Success)
      << utf8;
  Text text{property.encoding,
            std::string(reinterpret_cast<char*>(property.value), property.nitems)};
  XFree(property.value);
  return text;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes)
    out += "0123456789abcdef"[c >> 4], out += "0123456789abcdef"[c & 15], out += ' ';
  return out;
}

class Titles : public ::testing::Test {
 protected:
  Desktop desktop_{Desktop::Manager::None};
  test::ScopedEnv display_{"DISPLAY", desktop_.Display()};
  XConnection x_{"fw_fault_tests"};
};

// WM_NAME's bytes and type are those of Xlib's conversion as Xutf8SetWMProperties uses it.
TEST_F(Titles, LegacyTitleIsXlibsCompoundText) {
  for (const char* caption : kExact) {
    const LegacyTitle ours = EncodeLegacyTitle(caption);
    const Text xlib = XlibTitle(x_.Display(), caption);
    EXPECT_EQ(ours.compound ? x_.Atoms().compoundText : XA_STRING, xlib.type) << caption;
    EXPECT_EQ(Hex(ours.bytes), Hex(xlib.bytes)) << caption;
  }
}

// Where our bytes are not Xlib's, Xlib reads them back as the title.
TEST_F(Titles, OtherCharactersReadBackTheSame) {
  for (const char* caption : kReadable) {
    LegacyTitle ours = EncodeLegacyTitle(caption);
    ASSERT_TRUE(ours.compound) << caption;
    XTextProperty property{reinterpret_cast<unsigned char*>(ours.bytes.data()),
                           x_.Atoms().compoundText, 8, ours.bytes.size()};
    char** list = nullptr;
    int count = 0;
    ASSERT_EQ(Xutf8TextPropertyToTextList(x_.Display(), &property, &list, &count), Success)
        << caption;
    ASSERT_EQ(count, 1) << caption;
    EXPECT_STREQ(list[0], caption);
    XFreeStringList(list);
  }
}

using Properties = std::map<std::string, std::string>;

// Every property of `window`: its type, format and bytes.
Properties AllProperties(::Display* display, Window window) {
  Properties all;
  int count = 0;
  Atom* names = XListProperties(display, window, &count);
  for (int i = 0; i < count; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, names[i], 0, 1 << 20, False, AnyPropertyType, &type,
                       &format, &items, &after, &data);
    char* name = XGetAtomName(display, names[i]);
    char* typeName = XGetAtomName(display, type);
    all[name] = std::string(typeName) + "/" + std::to_string(format) + ": " +
                Hex(std::string(reinterpret_cast<char*>(data), format == 8 ? items : 0));
    XFree(typeName);
    XFree(name);
    XFree(data);
  }
  XFree(names);
  return all;
}

// A window titled the way Xlib titles it and one titled by us have the same properties.
TEST_F(Titles, PropertiesAreThoseXlibSets) {
  ::Display* display = x_.Display();
  for (const char* caption : kExact) {
    const std::string title(caption);
    const Window xlib = XCreateSimpleWindow(display, x_.Root(), 0, 0, 10, 10, 0, 0, 0);
    Xutf8SetWMProperties(display, xlib, caption, nullptr, nullptr, 0, nullptr, nullptr, nullptr);
    XChangeProperty(display, xlib, x_.Atoms().netWmName, x_.Atoms().utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    const Window ours = XCreateSimpleWindow(display, x_.Root(), 0, 0, 10, 10, 0, 0, 0);
    SetTitleProperties(display, ours, x_.Atoms(), title);
    const Properties expected = AllProperties(display, xlib);
    EXPECT_EQ(AllProperties(display, ours), expected) << caption;
    EXPECT_EQ(expected.count("WM_CLIENT_MACHINE"), 1u);
    EXPECT_EQ(expected.count("WM_LOCALE_NAME"), 1u);
    XDestroyWindow(display, xlib);
    XDestroyWindow(display, ours);
  }
}

}  // namespace
}  // namespace fw::fault
