#pragma once

#include <string_view>

namespace fw {

class TForm;
struct LayoutObject;

// Loads a form from its description: the top object's properties to the form, then each nested
// object built in file order (a visual one inside the control it is nested in), its properties
// set and its field bound. Then every component, in build order, is told it is loaded, and the
// form's OnCreate runs. Errors name the file, the line and the offending name.
void LoadForm(TForm& form, const LayoutObject& layout, std::string_view file);

}  // namespace fw
