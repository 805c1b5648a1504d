/*
 * Reads single layout lines through PropertyValue and checks both the converted value and the
 * error text. Each case goes through Read, which wraps the line in a one-property object, parses
 * it and pairs the property with the fixture's handler table.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolkit/Colors.h"
#include "toolkit/layout/PropertyValue.h"

namespace fw {
namespace {

// A property read on its own: no form, no control, only a table of handlers.
class PropertyValueTest : public ::testing::Test {
 protected:
  PropertyValue Read(const std::string& line) {
    // The property sits on the second line of this text, hence the ":2:" in the expected messages.
    object_ = ReadLayout("object A: TA\n  " + line + "\nend\n", "alone.layout");
    return PropertyValue(object_.properties.at(0), "alone.layout", handlers_);
  }

  int clicks_ = 0;
  // An unknown name gives a null handler, which Handler() reports as an error in the Tap case
  // below.
  const HandlerTable handlers_{"TAlone", [this](const std::string& name) -> TNotifyEvent {
                                 if (name != "Click") return nullptr;
                                 return [this](TObject*) { ++clicks_; };
                               }};
  LayoutObject object_;
};

TEST_F(PropertyValueTest, ReadsEachKindAsItsSetterWantsIt) {
  EXPECT_EQ(Read("Left = -4").Int(), -4);
  EXPECT_EQ(Read("Caption = 'It''s'").String(), "It's");
  EXPECT_TRUE(Read("Visible = True").Bool());
  EXPECT_EQ(Read("Color = clMaroon").Color(), clMaroon);
  EXPECT_EQ(Read("Style = [fsBold]").Set(), (std::vector<std::string>{"fsBold"}));
  // The null sender is harmless because the handler ignores its argument.
  Read("OnClick = Click").Handler()(nullptr);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(PropertyValueTest, AWrongValueNamesTheFileTheLineThePropertyAndTheForm) {
  struct Bad {
    const char* line;
    void (*read)(const PropertyValue&);
    const char* message;
  };
  const Bad cases[] = {
      {"Left = 'x'", [](const PropertyValue& v) { v.Int(); },
       "alone.layout:2: Left: expected a number"},
      {"Visible = Maybe", [](const PropertyValue& v) { v.Bool(); },
       "alone.layout:2: Visible: unknown value 'Maybe'"},
      {"OnClick = Tap", [](const PropertyValue& v) { v.Handler(); },
       "alone.layout:2: OnClick: form 'TAlone' has no handler 'Tap'"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      c.read(Read(c.line));
      // Reached only when the bad value raised no exception.
      ADD_FAILURE() << "accepted";
    } catch (const LayoutError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace fw
