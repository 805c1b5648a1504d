#include "platform/linux/text/FontResolver.h"

#include <stdexcept>
#include <system_error>

namespace fw {
namespace {

std::string Describe(const std::string& name, bool bold, bool italic) {
  std::string style = bold && italic ? "bold italic"
                      : bold         ? "bold"
                      : italic       ? "italic"
                                     : "regular";
  return "\"" + name + "\" (" + style + ")";
}

std::unique_ptr<SystemFonts> LoadFonts() { return std::make_unique<SystemFonts>(); }

}  // namespace

FontResolver::FontResolver() = default;

// A load still running is waited for by its future, and its result (or its error) dropped.
FontResolver::~FontResolver() = default;

void FontResolver::Preload() {
  if (fonts_ || loading_.valid()) return;
  try {
    loading_ = std::async(std::launch::async, LoadFonts);
  } catch (const std::system_error&) {
    // No thread to be had (a limit on processes or memory): the first lookup loads it here.
  }
}

const FontFile& FontResolver::Resolve(const std::string& name, bool bold, bool italic) {
  auto key = std::make_tuple(name, bold, italic);
  auto it = resolved_.find(key);
  if (it == resolved_.end())
    it = resolved_.emplace(std::move(key), Match(name, bold, italic)).first;
  return it->second;
}

FontFile FontResolver::Match(const std::string& name, bool bold, bool italic) {
  if (!fonts_) fonts_ = loading_.valid() ? loading_.get() : LoadFonts();
  SystemFonts::PatternPtr pattern(FcPatternCreate());
  if (!pattern)
    throw std::runtime_error("Out of memory looking up font " + Describe(name, bold, italic));
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  SystemFonts::PatternPtr match = fonts_->Match(*pattern);
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    throw std::runtime_error("No installed font matches " + Describe(name, bold, italic) +
                             "; install fonts-liberation2");
  }
  int index = 0;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  return {reinterpret_cast<const char*>(file), index};
}

}  // namespace fw
