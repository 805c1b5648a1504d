#include "toolkit/FormArea.h"

#include "toolkit/Form.h"
#include "toolkit/layout/PropertyValue.h"

namespace fw {

TRect FormArea(const TForm& form) {
  return TRect::FromSize(form.Left(), form.Top(), form.ClientWidth(), form.ClientHeight());
}

TRect FormArea(LayoutText layout) {
  const HandlerTable noHandlers;
  int left = 0, top = 0, width = 0, height = 0;
  // In file order, as the form's setters take them: the last of a name wins.
  for (const LayoutProperty& property : ReadLayout(layout.text, layout.file).properties) {
    const PropertyValue value(property, layout.file, noHandlers);
    if (property.name == "Left") left = value.Int();
    if (property.name == "Top") top = value.Int();
    if (property.name == "ClientWidth") width = value.Int();
    if (property.name == "ClientHeight") height = value.Int();
  }
  return TRect::FromSize(left, top, width, height);
}

}  // namespace fw
