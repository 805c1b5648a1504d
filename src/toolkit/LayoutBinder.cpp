/*
 * Turns a parsed layout into live components on a form. LoadForm runs a Builder, which sets the
 * form's own properties, then creates, names, binds and fills in each nested object, parents
 * before children. Loaded is called only once the whole tree stands, and OnCreate comes last. The
 * first error throws and ends the load; what was built by then stays with the form.
 */
#include "toolkit/LayoutBinder.h"

#include <memory>

#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Form.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Label.h"
#include "toolkit/MediaPlayer.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Timer.h"
#include "toolkit/layout/LayoutReader.h"
#include "toolkit/layout/PropertyValue.h"

namespace fw {

namespace {

// Gives the constructors one common signature, so that the class table can hold them as plain
// function pointers.
template <class T>
TComponent& Make(TForm& form) {
  return form.Adopt(std::make_unique<T>(form));
}

// The classes a description may name.
TComponent* CreateComponent(std::string_view className, TForm& form) {
  struct Entry {
    std::string_view name;
    TComponent& (*make)(TForm&);
  };
  static constexpr Entry kClasses[] = {
      {"TLabel", Make<TLabel>},
      {"TGroupBox", Make<TGroupBox>},
      {"TProgressBar", Make<TProgressBar>},
      {"TBitBtn", Make<TBitBtn>},
      {"TTimer", Make<TTimer>},
      {"TMediaPlayer", Make<TMediaPlayer>},
  };
  for (const Entry& e : kClasses)
    if (e.name == className) return &e.make(form);
  // Null lets BuildChild report the unknown class with its file and line.
  return nullptr;
}

HandlerTable HandlersOf(TForm& form) {
  // The lookup holds the form by reference, so the table must not outlive it.
  return {form.ClassName(), [&form](const std::string& name) { return form.FindHandler(name); }};
}

// The state of one load. It refers to the form and the file name without owning them, and built_
// records the components in the order they were made.
class Builder {
 public:
  Builder(TForm& form, std::string_view file)
      : form_(form), file_(file), handlers_(HandlersOf(form)) {}

  void Build(const LayoutObject& root) {
    if (root.className != form_.ClassName())
      throw LayoutError(file_, root.line,
                        "the description is of class '" + root.className + "', not '" +
                            std::string(form_.ClassName()) + "'");
    form_.SetName(root.name);
    SetProperties(form_, root);
    for (const LayoutObject& child : root.children) BuildChild(child, nullptr);
    // Checked only after the children are built, since each of them may bind a field. A form class
    // can therefore rely on its published fields being set when OnCreate runs.
    for (const std::string& name : form_.UnboundFields())
      throw LayoutError(file_, root.line, "field '" + name + "' has no object in the description");
    // Labels measure their text once loaded: the text system hears first of every face a
    // control has text to show in (a face no text is shown in may be costly to look for).
    TextSystem& textSystem = form_.Application().GetTextSystem();
    for (TComponent* c : built_) {
      auto* control = dynamic_cast<TControl*>(c);
      if (control && !control->Caption().empty()) textSystem.Expect(control->Font().Spec());
    }
    // A separate pass, so a component's Loaded finds the others already created and their
    // properties set.
    for (TComponent* c : built_) c->Loaded();
  }

 private:
  void SetProperties(TComponent& component, const LayoutObject& object) {
    for (const LayoutProperty& p : object.properties) {
      PropertyValue value(p, file_, handlers_);
      // Properties are applied in file order; a name the component does not publish comes back as
      // false and becomes an error at that property's line.
      if (!component.SetProperty(p.name, value))
        throw LayoutError(file_, p.line,
                          "class '" + object.className + "' has no property '" + p.name + "'");
    }
  }

  void BuildChild(const LayoutObject& object, TControl* parent) {
    TComponent* component = CreateComponent(object.className, form_);
    if (!component)
      throw LayoutError(file_, object.line, "unknown class '" + object.className + "'");
    component->SetName(object.name);
    if (!form_.BindField(object.name, *component))
      throw LayoutError(file_, object.line,
                        "form '" + std::string(form_.ClassName()) + "' has no field '" +
                            object.name + "' of class '" + object.className + "'");
    // Null for a component that is not a control, such as TMediaPlayer. Those may stand only
    // directly under the form and cannot have children.
    auto* control = dynamic_cast<TControl*>(component);
    if (control) {
      if (parent && !parent->AsContainer())
        throw LayoutError(file_, object.line, "'" + parent->Name() + "' cannot hold controls");
      // An object directly under the form passes null here. The parent is set before the object's
      // own properties are.
      control->SetParent(parent);
    } else if (parent) {
      throw LayoutError(file_, object.line, "'" + object.name + "' is not a control");
    }
    // Added before its children are built, which puts a container ahead of its contents in the
    // Loaded pass.
    built_.push_back(component);
    SetProperties(*component, object);
    for (const LayoutObject& child : object.children) {
      if (!control)
        throw LayoutError(file_, child.line, "'" + object.name + "' cannot hold objects");
      BuildChild(child, control);
    }
  }

  TForm& form_;
  std::string_view file_;
  const HandlerTable handlers_;
  std::vector<TComponent*> built_;
};

}  // namespace

void LoadForm(TForm& form, const LayoutObject& layout, std::string_view file) {
  Builder(form, file).Build(layout);
  // Read only now because the layout itself may have set OnCreate.
  if (form.OnCreate) form.OnCreate(&form);
}

}  // namespace fw
