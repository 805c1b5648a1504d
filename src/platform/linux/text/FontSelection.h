#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <vector>

namespace fw {

// The configuration's <acceptfont> and <rejectfont> rules, applied to fonts the way fontconfig
// applies them when it builds its own font set: a font or file an accept rule names is kept, else
// one a reject rule names is left out. Globs are matched against file and directory names,
// patterns against the fonts' properties; a font must pass both.
class FontSelection {
 public:
  void AddGlob(std::string glob, bool accept);
  // Takes the pattern.
  void AddPattern(FcPattern* pattern, bool accept);

  bool AcceptsFile(const std::string& path) const;
  bool AcceptsFont(FcPattern& font) const;
  bool Empty() const;

 private:
  struct PatternCloser {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
  };
  using PatternPtr = std::unique_ptr<FcPattern, PatternCloser>;

  std::vector<std::string> acceptGlobs_, rejectGlobs_;
  std::vector<PatternPtr> acceptPatterns_, rejectPatterns_;
};

}  // namespace fw
