#pragma once

#include <string>

#include "toolkit/Colors.h"
#include "toolkit/Properties.h"

namespace fw {

// What every form and control publishes alike: its place, its text, its colour and its font.
template <class C>
void PublishCommonProperties(PropertyTable& table, C& self) {
  table.Add<int>("Left", [&self](int left) { self.SetLeft(left); });
  table.Add<int>("Top", [&self](int top) { self.SetTop(top); });
  table.Add<std::string>("Caption",
                         [&self](std::string caption) { self.SetCaption(std::move(caption)); });
  table.Add<TColor>("Color", [&self](TColor color) { self.SetColor(color); });
  table.AddNested("Font.", self.Font().Properties());
}

}  // namespace fw
