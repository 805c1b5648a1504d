/*
 * Judges paths and fonts against rule lists that are read afresh on each call, so a rule affects
 * only the questions asked after it is added. A font's file path goes through the globs first, and
 * its properties are compared with the patterns only if the path passes. An accept pattern
 * therefore cannot bring back a font whose path was rejected.
 */
#include "platform/linux/text/FontSelection.h"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace fw {
namespace {

// fontconfig lists fonts by names compared without case or blanks ("DejaVu Sans" = "dejavusans").
bool SameName(std::string_view a, std::string_view b) {
  auto next = [](std::string_view s, size_t& i) {
    while (i < s.size() && s[i] == ' ') ++i;
    // Blanks are skipped before the end is tested, so "Sans " equals "Sans". The cast keeps bytes
    // above 127 valid for tolower, and -1 can then only mean the end.
    return i < s.size() ? std::tolower(static_cast<unsigned char>(s[i++])) : -1;
  };
  size_t i = 0, j = 0;
  for (;;) {
    const int x = next(a, i), y = next(b, j);
    if (x != y) return false;
    if (x < 0) return true;
  }
}

bool SameValue(const FcValue& rule, const FcValue& font) {
  if (rule.type == FcTypeString && font.type == FcTypeString) {
    return SameName(reinterpret_cast<const char*>(rule.u.s),
                    reinterpret_cast<const char*>(font.u.s));
  }
  return FcValueEqual(rule, font);
}

// Every property the rule names has, among the font's values, one equal to one of the rule's.
bool Matches(FcPattern& rule, FcPattern& font) {
  FcPatternIter it;
  FcPatternIterStart(&rule, &it);
  // A rule that names no property fits every font.
  if (!FcPatternIterIsValid(&rule, &it)) return true;
  do {
    const char* object = FcPatternIterGetObject(&rule, &it);
    bool found = false;
    const int values = FcPatternIterValueCount(&rule, &it);
    for (int i = 0; i < values && !found; ++i) {
      FcValue wanted{};
      if (FcPatternIterGetValue(&rule, &it, i, &wanted, nullptr) != FcResultMatch) continue;
      FcValue has{};
      // Stops at the first index without a value; a property the font lacks thus leaves found
      // false, and the rule fails.
      for (int k = 0; !found && FcPatternGet(&font, object, k, &has) == FcResultMatch; ++k)
        found = SameValue(wanted, has);
    }
    if (!found) return false;
  } while (FcPatternIterNext(&rule, &it));
  return true;
}

bool AnyGlob(const std::vector<std::string>& globs, const std::string& path) {
  return std::any_of(globs.begin(), globs.end(), [&](const std::string& g) {
    return fnmatch(g.c_str(), path.c_str(), 0) == 0;
  });
}

}  // namespace

void FontSelection::AddGlob(std::string glob, bool accept) {
  (accept ? acceptGlobs_ : rejectGlobs_).push_back(std::move(glob));
}

void FontSelection::AddPattern(FcPattern* pattern, bool accept) {
  (accept ? acceptPatterns_ : rejectPatterns_).emplace_back(pattern);
}

bool FontSelection::AcceptsFile(const std::string& path) const {
  return AnyGlob(acceptGlobs_, path) || !AnyGlob(rejectGlobs_, path);
}

bool FontSelection::AcceptsFont(FcPattern& font) const {
  auto any = [&](const std::vector<PatternPtr>& rules) {
    return std::any_of(rules.begin(), rules.end(),
                       [&](const PatternPtr& rule) { return Matches(*rule, font); });
  };
  FcChar8* file = nullptr;
  // A font that carries no file name skips the globs and is judged by the patterns alone.
  if (FcPatternGetString(&font, FC_FILE, 0, &file) == FcResultMatch &&
      !AcceptsFile(reinterpret_cast<const char*>(file)))
    return false;
  return any(acceptPatterns_) || !any(rejectPatterns_);
}

bool FontSelection::Empty() const {
  return acceptGlobs_.empty() && rejectGlobs_.empty() && acceptPatterns_.empty() &&
         rejectPatterns_.empty();
}

}  // namespace fw
