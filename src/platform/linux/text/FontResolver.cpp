/*
 * Turns a face name and style into a font file, keeping each success in resolved_. After Preload,
 * a thread loads the configuration and works through the expected faces, handing results over in
 * found_ under mutex_; Resolve waits for a face still pending there and looks up any other itself.
 * Errors travel as exception pointers and are thrown on the caller's side. resolved_ and noticed_
 * have no lock, so the public methods must all be called from one thread.
 */
#include "platform/linux/text/FontResolver.h"

#include <cstdio>
#include <filesystem>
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

}  // namespace

FontResolver::FontResolver(std::string programName) : programName_(std::move(programName)) {}

// A load still running is waited for, and what it found dropped.
FontResolver::~FontResolver() {
  {
    // The thread reads stopping_ between lookups, so one under way is finished and the rest of the
    // queue is dropped.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  if (thread_.joinable()) thread_.join();
}

void FontResolver::Preload() {
  // A finished thread stays joinable until the destructor joins it, so fonts_ is read here without
  // its lock only when no thread was started.
  if (thread_.joinable() || fonts_ || !resolved_.empty()) return;
  loading_ = takesExpected_ = true;
  try {
    thread_ = std::thread(&FontResolver::LoadAhead, this);
  } catch (const std::system_error&) {
    // No thread to be had (a limit on processes or memory): the first lookup loads it here.
    loading_ = takesExpected_ = false;
  }
}

void FontResolver::LoadAhead() {
  std::unique_ptr<SystemFonts> fonts;
  std::exception_ptr error;
  try {
    fonts = std::make_unique<SystemFonts>();
  } catch (...) {
    error = std::current_exception();
  }
  {
    // Published before loading_ is cleared: a lookup that wakes then finds these fonts instead of
    // loading a second set.
    std::lock_guard fontsLock(fontsMutex_);
    fonts_ = std::move(fonts);
  }
  {
    std::lock_guard lock(mutex_);
    loading_ = false;
    loadError_ = error;
  }
  changed_.notify_all();
  for (;;) {
    Key key;
    {
      std::lock_guard lock(mutex_);
      // Testing the queue and clearing takesExpected_ under one lock means Expect either queues a
      // face in time or sees that no one will take it. Otherwise a face could stay pending and
      // Resolve would wait for ever.
      if (error || stopping_ || expected_.empty()) {
        // What is still expected is looked up when asked for.
        takesExpected_ = false;
        expected_.clear();
        pending_.clear();
        break;
      }
      key = std::move(expected_.front());
      expected_.pop_front();
    }
    Found found = Find(key);
    {
      std::lock_guard lock(mutex_);
      found_.emplace(key, std::move(found));
      pending_.erase(key);
    }
    changed_.notify_all();
  }
  changed_.notify_all();
}

void FontResolver::Expect(const std::string& name, bool bold, bool italic) {
  Key key{name, bold, italic};
  if (resolved_.count(key)) return;
  std::lock_guard lock(mutex_);
  if (!takesExpected_ || pending_.count(key) || found_.count(key)) return;
  pending_.insert(key);
  expected_.push_back(std::move(key));
}

const FontFile& FontResolver::Resolve(const std::string& name, bool bold, bool italic) {
  Key key{name, bold, italic};
  if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
  std::optional<Found> found;
  {
    std::unique_lock lock(mutex_);
    // Faces are taken in order, so with A, B and C expected, asking for B waits for A and B but
    // not for C.
    changed_.wait(lock, [&] { return !loading_ && !pending_.count(key); });
    // A failed preload is kept, so each later lookup of an unresolved face throws it again without
    // another try.
    if (loadError_) std::rethrow_exception(loadError_);
    if (auto it = found_.find(key); it != found_.end()) {
      found = std::move(it->second);
      found_.erase(it);
    }
  }
  if (!found) found = Find(key);
  // If this throws, nothing enters resolved_ and the result has already left found_, so asking
  // again repeats the lookup.
  FontFile file = Take(key, *found);
  return resolved_.emplace(std::move(key), std::move(file)).first->second;
}

// Runs on either thread, and stores an exception instead of letting it out, since one that escaped
// the loading thread would end the program.
FontResolver::Found FontResolver::Find(const Key& key) {
  Found found;
  try {
    std::lock_guard lock(fontsMutex_);
    if (!fonts_) fonts_ = std::make_unique<SystemFonts>();
    found.choice = fonts_->Find(std::get<0>(key), std::get<1>(key), std::get<2>(key));
  } catch (...) {
    found.error = std::current_exception();
  }
  return found;
}

FontFile FontResolver::Take(const Key& key, const Found& found) {
  if (found.error) std::rethrow_exception(found.error);
  const auto& [name, bold, italic] = key;
  if (!found.choice) {
    std::error_code error;
    const bool installed = std::filesystem::exists(kLiberation, error);
    throw std::runtime_error(
        "No installed font matches " + Describe(name, bold, italic) +
        (installed ? " in the font configuration" : "; install fonts-liberation2"));
  }
  const FontChoice& choice = *found.choice;
  // Another family draws, and measures, differently: said once, the show goes on.
  if (!choice.instead.empty() && noticed_.insert(name).second) {
    // Noted by name alone, so the bold style of a name already reported adds no second line.
    const std::string line = (programName_.empty() ? "" : programName_ + ": ") + "\"" + name +
                             "\" is drawn with " + choice.family +
                             ", which measures differently: no font of " + choice.instead +
                             " is installed or accepted by the font configuration\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
  }
  return {choice.path, choice.index};
}

}  // namespace fw
