#include <gtest/gtest.h>

#include "toolkit/Keys.h"
#include "toolkit/LayoutBinder.h"
#include "toolkit/Vcl.h"
#include "support/TestPlatform.h"

namespace fw {
namespace {

class TTestForm : public TForm {
 public:
  explicit TTestForm(TApplication& app) : TForm(app) {
    PublishField("Box", Box);
    PublishField("Text", Text);
    PublishField("Tick", Tick);
    PublishField("Player", Player);
    PublishHandler("TextClick", &TTestForm::TextClick);
  }
  std::string_view ClassName() const override { return "TTestForm"; }
  void TextClick(TObject* sender) { clicks.push_back(sender); }

  TGroupBox* Box = nullptr;
  TLabel* Text = nullptr;
  TTimer* Tick = nullptr;
  TMediaPlayer* Player = nullptr;
  std::vector<TObject*> clicks;
};

// A description with every field, into which a case splices one line or one object.
std::string Describe(const std::string& formLines, const std::string& textLines,
                     const std::string& extraObject = "", const std::string& playerLines = "") {
  return "object Test: TTestForm\n"
         "  ClientWidth = 200\n"
         "  ClientHeight = 100\n" +
         formLines +
         "  object Box: TGroupBox\n"
         "    Left = 10\n"
         "    Width = 150\n"
         "    Height = 80\n"
         "    object Text: TLabel\n"
         "      Font.Name = 'Times New Roman'\n"
         "      Font.Height = -19\n" +
         textLines +
         "    end\n"
         "  end\n"
         "  object Tick: TTimer\n"
         "    Interval = 250\n"
         "  end\n" +
         extraObject + "  object Player: TMediaPlayer\n" + playerLines +
         "  end\n"
         "end\n";
}

class LayoutTest : public ::testing::Test {
 protected:
  test::TestPlatform parts;
  TApplication app{parts.Take()};
};

TEST_F(LayoutTest, BuildsNestedControlsSetsPropertiesAndBindsByName) {
  TTestForm form(app);
  LoadForm(form, ReadLayout(Describe("  Caption = 'It''s «ours»'  // a comment\n",
                                "      Caption = 'Привет'\n"
                                "      Top = -4\n"
                                "      Font.Style = [fsBold, fsItalic]\n"
                                "      Font.Color = clMaroon\n"
                                "      OnClick = TextClick\n"),
                       "test.layout"),
            "test.layout");
  EXPECT_EQ(form.Caption(), "It's «ours»");
  EXPECT_EQ(form.Name(), "Test");
  ASSERT_NE(form.Text, nullptr);
  EXPECT_EQ(form.Text->Name(), "Text");
  EXPECT_EQ(form.Text->Parent(), form.Box);
  EXPECT_EQ(form.Text->Caption(), "Привет");
  EXPECT_EQ(form.Text->Top(), -4);
  EXPECT_EQ(form.Text->Font().Style(), fsBold | fsItalic);
  EXPECT_EQ(form.Text->Font().Color(), clMaroon);
  EXPECT_EQ(form.Text->OriginOnForm(), (TPoint{10, -4}));
  EXPECT_EQ(form.Tick->Interval(), 250);
  form.Text->Click();
  ASSERT_EQ(form.clicks.size(), 1u);
  EXPECT_EQ(form.clicks[0], form.Text);
}

TEST_F(LayoutTest, APlayerToOpenWithoutAFileFailsAsAnyUnopenableFile) {
  TTestForm form(app);
  LayoutObject layout = ReadLayout(Describe("", "", "", "    AutoOpen = True\n"), "test.layout");
  try {
    LoadForm(form, layout, "test.layout");
    FAIL() << "opened a player without a file";
  } catch (const EMCIDeviceError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot open sound file"), std::string::npos) << e.what();
  }
}

class TFocusForm : public TForm {
 public:
  explicit TFocusForm(TApplication& app) : TForm(app) {
    PublishField("Back", Back);
    PublishField("Front", Front);
    PublishField("Bar", Bar);
  }
  std::string_view ClassName() const override { return "TFocusForm"; }

  TBitBtn* Back = nullptr;
  TBitBtn* Front = nullptr;
  TProgressBar* Bar = nullptr;
};

TEST_F(LayoutTest, FocusGoesByTabOrderNotByTheOrderBuilt) {
  TFocusForm form(app);
  const char* text =
      "object Focus: TFocusForm\n"
      "  object Back: TBitBtn\n    TabOrder = 2\n  end\n"
      "  object Bar: TProgressBar\n    TabOrder = 0\n  end\n"
      "  object Front: TBitBtn\n    TabOrder = 1\n  end\n"
      "end\n";
  LoadForm(form, ReadLayout(text, "focus.layout"), "focus.layout");
  form.Show();
  EXPECT_EQ(form.ActiveControl(), form.Front);  // a progress bar never takes the focus
  WindowEventSink& window = form;
  window.OnWindowEvent({WindowEvent::Type::KeyDown, {}, kKeyTab});
  EXPECT_EQ(form.ActiveControl(), form.Back);
  window.OnWindowEvent({WindowEvent::Type::KeyDown, {}, kKeyTab});
  EXPECT_EQ(form.ActiveControl(), form.Front);
}

struct BadCase {
  const char* what;
  std::string text;
  const char* message;  // expected to appear in the error
};

class BadLayoutTest : public LayoutTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadLayoutTest, IsRejectedWithFileLineAndName) {
  TTestForm form(app);
  const BadCase& c = GetParam();
  try {
    LoadForm(form, ReadLayout(c.text, "test.layout"), "test.layout");
    FAIL() << c.what << ": accepted";
  } catch (const LayoutError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
        << c.what << ": got \"" << e.what() << "\"";
  }
}

const std::string kTimerObject = "  object Other: TTimer\n  end\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLayoutTest,
    ::testing::Values(
        BadCase{"unknown property", Describe("", "      Colour = clRed\n"),
                "test.layout:11: class 'TLabel' has no property 'Colour'"},
        BadCase{"unknown font property", Describe("", "      Font.Colour = clRed\n"),
                "test.layout:11: class 'TLabel' has no property 'Font.Colour'"},
        BadCase{"tab order on a label", Describe("", "      TabOrder = 0\n"),
                "test.layout:11: class 'TLabel' has no property 'TabOrder'"},
        BadCase{"value a setter refuses", Describe("  PixelsPerInch = 120\n", ""),
                "test.layout:4: PixelsPerInch: layouts are drawn for 96 pixels per inch"},
        BadCase{"negative client width", Describe("  ClientWidth = -5\n", ""),
                "test.layout:4: ClientWidth: a form's client width cannot be negative, not -5"},
        BadCase{"negative client height", Describe("  ClientHeight = -1\n", ""),
                "test.layout:4: ClientHeight: a form's client height cannot be negative, not -1"},
        BadCase{"unknown frame style", Describe("  BorderStyle = bsSizeable\n", ""),
                "test.layout:4: BorderStyle: unknown value 'bsSizeable'"},
        BadCase{"unknown class", Describe("", "", "  object Other: TButton\n  end\n"),
                "test.layout:16: unknown class 'TButton'"},
        BadCase{"unknown field", Describe("", "", kTimerObject),
                "test.layout:16: form 'TTestForm' has no field 'Other' of class 'TTimer'"},
        BadCase{"field of another class",
                std::string("object Test: TTestForm\n  object Text: TTimer\n  end\nend\n"),
                "test.layout:2: form 'TTestForm' has no field 'Text' of class 'TTimer'"},
        BadCase{"field missing from the description", std::string("object Test: TTestForm\nend\n"),
                "test.layout:1: field 'Box' has no object"},
        BadCase{"unknown handler", Describe("", "      OnClick = TextClicked\n"),
                "test.layout:11: OnClick: form 'TTestForm' has no handler 'TextClicked'"},
        BadCase{"string for a number", Describe("", "      Left = '8'\n"),
                "test.layout:11: Left: expected a number"},
        BadCase{"unknown colour", Describe("", "      Font.Color = clPink\n"),
                "test.layout:11: Font.Color: unknown colour 'clPink'"},
        BadCase{"unknown font style", Describe("", "      Font.Style = [fsBold, fsWide]\n"),
                "unknown font style 'fsWide'"},
        BadCase{"bad boolean", Describe("", "      Visible = Yes\n"),
                "test.layout:11: Visible: unknown value 'Yes'"},
        BadCase{"positive font height", Describe("", "      Font.Height = 19\n"),
                "test.layout:11: Font.Height:"},
        BadCase{"unterminated string", Describe("", "      Caption = 'open\n"),
                "test.layout:11: unterminated string for 'Caption'"},
        BadCase{"malformed number", Describe("", "      Left = 12px\n"),
                "test.layout:11: unexpected text at end of line"},
        BadCase{"number out of range", Describe("", "      Left = 99999999999999999999\n"),
                "test.layout:11: malformed number for 'Left'"},
        BadCase{"missing value", Describe("", "      Left =\n"),
                "test.layout:11: property 'Left' has no value"},
        BadCase{"sound file name off any drive",
                Describe("", "", "", "    FileName = 'sounds\\floor3.wav'\n"),
                "test.layout:17: FileName: \"sounds\\floor3.wav\" is not an absolute path"},
        BadCase{"missing end", std::string("object Test: TTestForm\n  Caption = 'x'\n"),
                "object 'Test' has no 'end'"},
        BadCase{"text after the last end", Describe("", "") + "end\n",
                "expected end of description"},
        BadCase{"description of another class", std::string("object Test: TOtherForm\nend\n"),
                "test.layout:1: the description is of class 'TOtherForm', not 'TTestForm'"},
        BadCase{"control inside a label", Describe("", "      object Box: TGroupBox\n      end\n"),
                "'Text' cannot hold controls"},
        BadCase{"timer inside a group box",
                std::string("object Test: TTestForm\n  object Box: TGroupBox\n"
                            "    object Tick: TTimer\n    end\n  end\nend\n"),
                "test.layout:3: 'Tick' is not a control"}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace fw
