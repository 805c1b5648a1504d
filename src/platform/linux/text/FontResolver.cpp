#include "platform/linux/text/FontResolver.h"

#include <cstdio>
#include <filesystem>
#include <optional>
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

// Where Debian's package puts the fonts the windows were measured with.
const char* const kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";

std::unique_ptr<SystemFonts> LoadFonts() { return std::make_unique<SystemFonts>(); }

}  // namespace

FontResolver::FontResolver(std::string programName) : programName_(std::move(programName)) {}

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
  std::optional<FontChoice> choice = fonts_->Find(name, bold, italic);
  if (!choice) {
    std::error_code error;
    const bool installed = std::filesystem::exists(kLiberation, error);
    throw std::runtime_error(
        "No installed font matches " + Describe(name, bold, italic) +
        (installed ? " in the font configuration" : "; install fonts-liberation2"));
  }
  // Another family draws, and measures, differently: said once, the show goes on.
  if (!choice->instead.empty() && noticed_.insert(name).second) {
    const std::string line = (programName_.empty() ? "" : programName_ + ": ") + "\"" + name +
                             "\" is drawn with " + choice->family +
                             ", which measures differently: no font of " + choice->instead +
                             " is installed or accepted by the font configuration\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
  }
  return {choice->path, choice->index};
}

}  // namespace fw
