#include "platform/text/FontResolver.h"

#include <stdexcept>
#include <system_error>

namespace fw {
namespace {

struct PatternCloser {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternCloser>;

std::string Describe(const std::string& name, bool bold, bool italic) {
  std::string style = bold && italic ? "bold italic"
                      : bold         ? "bold"
                      : italic       ? "italic"
                                     : "regular";
  return "\"" + name + "\" (" + style + ")";
}

// The system's fonts and configuration only. Left to look in the home, fontconfig also scans the
// user's font directories and writes a cache for each whose cache is stale (in the home, or for
// root in the system's cache directory), and the program writes nothing. The labels also keep the
// system fonts' sizes, whatever the user's own configuration makes of "Arial".
// (FcInitLoadConfigAndFonts would swap a configuration that names no cache directory for
// fontconfig's built-in one once the home is out of bounds.)
FcConfig* LoadConfig() {
  FcConfigEnableHome(FcFalse);
  FcConfig* config = FcConfigCreate();
  if (config && FcConfigParseAndLoad(config, nullptr, FcTrue) && FcConfigBuildFonts(config))
    return config;
  if (config) FcConfigDestroy(config);
  return nullptr;
}

}  // namespace

void FontResolver::ConfigCloser::operator()(FcConfig* config) const { FcConfigDestroy(config); }

FontResolver::FontResolver() = default;

FontResolver::~FontResolver() {
  if (loading_.valid()) config_.reset(loading_.get());
}

void FontResolver::Preload() {
  if (config_ || loading_.valid()) return;
  try {
    loading_ = std::async(std::launch::async, LoadConfig);
  } catch (const std::system_error&) {
    // No thread to be had (a limit on processes or memory): the first lookup loads it here.
  }
}

const FontFile& FontResolver::Resolve(const std::string& name, bool bold, bool italic) {
  auto key = std::make_tuple(name, bold, italic);
  auto it = resolved_.find(key);
  // When Match throws, nothing is stored, and the next request for the same face tries again.
  if (it == resolved_.end())
    it = resolved_.emplace(std::move(key), Match(name, bold, italic)).first;
  return it->second;
}

FontFile FontResolver::Match(const std::string& name, bool bold, bool italic) {
  if (!config_) {
    config_.reset(loading_.valid() ? loading_.get() : LoadConfig());
    if (!config_) throw std::runtime_error("Cannot load the fontconfig configuration");
  }
  PatternPtr pattern(FcPatternCreate());
  if (!pattern)
    throw std::runtime_error("Out of memory looking up font " + Describe(name, bold, italic));
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Glyphs are drawn at any pixel size, so a bitmap-only font will not do.
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(config_.get(), pattern.get(), &result));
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
