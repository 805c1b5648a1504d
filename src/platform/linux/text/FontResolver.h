#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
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
  // A face about to be looked up: while the loading thread runs, it looks the face up there
  // once the configuration is loaded, in the order expected. The thread ends once it has none
  // left; a face expected after that is looked up when asked for, as any other.
  void Expect(const std::string& name, bool bold, bool italic);
  // Throws std::runtime_error naming the face when fontconfig finds no file for it. A face of
  // another family than the name's (or its metric-compatible alias) is said on stderr, once.
  const FontFile& Resolve(const std::string& name, bool bold, bool italic);

 private:
  using Key = std::tuple<std::string, bool, bool>;
  struct Found {
    std::optional<FontChoice> choice;
    std::exception_ptr error;
  };
  // The loading thread: the configuration, then the faces expected.
  void LoadAhead();
  Found Find(const Key& key);
  FontFile Take(const Key& key, const Found& found);

  std::mutex fontsMutex_;  // SystemFonts is used by one thread at a time
  std::unique_ptr<SystemFonts> fonts_;

  std::mutex mutex_;  // guards what follows, to the thread
  std::condition_variable changed_;
  bool loading_ = false;        // the thread is loading the configuration
  bool takesExpected_ = false;  // the thread looks up what is expected
  bool stopping_ = false;
  std::exception_ptr loadError_;
  std::deque<Key> expected_;    // for the thread, in order
  std::set<Key> pending_;       // expected, and not found yet
  std::map<Key, Found> found_;  // on the thread, not taken yet
  std::thread thread_;

  std::map<Key, FontFile> resolved_;
  std::string programName_;
  std::set<std::string> noticed_;  // names said to be drawn with another family
};

}  // namespace fw
