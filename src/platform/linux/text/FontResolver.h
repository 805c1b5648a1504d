#pragma once

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "platform/linux/text/SystemFonts.h"

namespace fw {

// A font file as fontconfig names it: a path and the face's index inside the file.
struct FontFile {
  std::string path;
  int index = 0;
  friend auto operator<=>(const FontFile&, const FontFile&) = default;
};

// Finds the font file fontconfig would use for a Windows face name in a given style. Loads the
// fontconfig configuration on the first lookup (or ahead of it, on a thread, after Preload), not
// on construction, and asks fontconfig once per (name, bold, italic).
class FontResolver {
 public:
  // `programName` starts what it says on stderr.
  explicit FontResolver(std::string programName = {});
  ~FontResolver();
  FontResolver(const FontResolver&) = delete;
  FontResolver& operator=(const FontResolver&) = delete;

  // Starts loading the configuration on a thread of its own; the first lookup waits for it (or,
  // where no thread can start, loads it itself).
  void Preload();
  // Throws std::runtime_error naming the face when fontconfig finds no file for it. A face of
  // another family than the name's (or its metric-compatible alias) is said on stderr, once.
  const FontFile& Resolve(const std::string& name, bool bold, bool italic);

 private:
  FontFile Match(const std::string& name, bool bold, bool italic);

  std::unique_ptr<SystemFonts> fonts_;
  std::future<std::unique_ptr<SystemFonts>> loading_;  // what Preload is loading
  std::map<std::tuple<std::string, bool, bool>, FontFile> resolved_;
  std::string programName_;
  std::set<std::string> noticed_;  // names said to be drawn with another family
};

}  // namespace fw
