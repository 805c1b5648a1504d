/*
 * Checks that font caches read in place say the same as fontconfig's own load of them, and that
 * spoilt, ambiguous or outdated ones are declined. FontconfigsCache and ReadInPlace bring both
 * ways of reading to the same Contents, which CompareAll compares down a directory tree. It runs
 * on the machine's configuration and on a small one the fixture builds, whose caches fontconfig
 * writes in SetUp. The later tests damage copies of such a cache at offsets LayoutOf finds, cut
 * one short while open, and look at the process's memory map during a read.
 */
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/TempDir.h"
#include "platform/linux/text/CacheFile.h"
#include "platform/linux/text/CacheListing.h"
#include "platform/linux/text/FontCaches.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

const fs::path kLiberation = "/usr/share/fonts/truetype/liberation2";

// Borrows the string's bytes: the pointer holds only as long as `s` does, so a temporary may be
// passed only within the one expression.
const FcChar8* Text(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

struct ConfigCloser {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigCloser>;

// What a directory's cache says: its families, font by font in order, and its subdirectories.
struct Contents {
  std::string file;
  std::vector<std::string> families, subdirs;
};

// As fontconfig itself has it, where it loads a cache for `dir`.
std::optional<Contents> FontconfigsCache(FcConfig& config, const std::string& dir) {
  FcChar8* file = nullptr;
  FcCache* cache = FcDirCacheLoad(Text(dir), &config, &file);
  if (!cache) return std::nullopt;
  Contents contents;
  // Its name as fontconfig puts it together (a slash doubled).
  contents.file = fs::path(reinterpret_cast<const char*>(file)).lexically_normal();
  std::free(file);
  FcFontSet* set = FcCacheCopySet(cache);
  // A font can have several family names, so the index k runs until fontconfig has no more; each
  // name is an entry of its own. A null set gives no families.
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k)
      contents.families.emplace_back(reinterpret_cast<const char*>(family));
  }
  // The set's patterns belong to the cache, so the names are copied and the set released before
  // the cache is unloaded.
  if (set) FcFontSetDestroy(set);
  for (int i = 0; i < FcCacheNumSubdir(cache); ++i)
    contents.subdirs.emplace_back(reinterpret_cast<const char*>(FcCacheSubdir(cache, i)));
  FcDirCacheUnload(cache);
  return contents;
}

// As the index reads it in place, where it does.
std::optional<Contents> ReadInPlace(const FontCaches& caches, const std::string& dir) {
  const std::optional<std::string> file = caches.SoleCacheOf(dir);
  std::optional<CacheFile> cache =
      file ? CacheFile::Open(*file, FontCaches::kMaxCacheSize) : std::nullopt;
  // The header is held against the directory before the walk, so a cache that no longer fits it is
  // turned down without reading its fonts.
  if (!cache || !MadeFor(cache->Header(), dir)) return std::nullopt;
  Contents contents;
  contents.file = *file;
  const std::optional<CacheListing> listing = ReadCacheListing(
      *cache, [&](std::string_view family) { contents.families.emplace_back(family); });
  // The families were gathered during the walk, so a walk that gives up halfway leaves some in
  // `contents`; returning nothing here drops them.
  if (!listing || listing->dir != dir) return std::nullopt;
  contents.subdirs = listing->subdirs;
  return contents;
}

// The caches of 64-bit little-endian machines, the only ones read in place.
bool IsOfOurFormat(const std::string& file) {
  const std::string end = "-le64.cache-8";
  // The length is compared first so that the subtraction cannot wrap round: for a 16-digit name
  // plus the 13 characters of `end`, the comparison starts at 16. An empty name gives false.
  return file.size() > end.size() && file.compare(file.size() - end.size(), end.size(), end) == 0;
}

// Every directory below `config`'s font directories that has a cache: each read in place is the
// very cache fontconfig loads, with the same families and subdirectories. The sizes of the
// caches read in place, and of those fontconfig loaded.
struct Compared {
  std::vector<std::uintmax_t> read, loaded;
};
Compared CompareAll(FcConfig& config) {
  const FontCaches caches(config);
  Compared compared;
  std::deque<std::string> pending;
  FcStrList* dirs = FcConfigGetFontDirs(&config);
  while (FcChar8* dir = FcStrListNext(dirs)) pending.emplace_back(reinterpret_cast<char*>(dir));
  FcStrListDone(dirs);
  std::set<std::string> seen;
  for (; !pending.empty(); pending.pop_front()) {
    const std::string dir = pending.front();
    // A directory can be both listed in the configuration and found below another; it is compared
    // once, and a cycle of directories ends. The `continue` still pops it, as that is in the
    // loop's head.
    if (!seen.insert(dir).second) continue;
    const std::optional<Contents> expected = FontconfigsCache(config, dir);
    const std::optional<Contents> read = ReadInPlace(caches, dir);
    if (expected && IsOfOurFormat(expected->file))
      compared.loaded.push_back(fs::file_size(expected->file));
    // The walk goes down by fontconfig's answer, not by the one under test, so a directory that is
    // not read in place still has its subdirectories compared.
    if (expected) {
      pending.insert(pending.end(), expected->subdirs.begin(), expected->subdirs.end());
    }
    // Declining to read in place is allowed and no failure; the callers judge from the sizes
    // whether enough was read.
    if (!read) continue;
    compared.read.push_back(fs::file_size(read->file));
    EXPECT_TRUE(expected) << dir << ": read " << read->file << ", which fontconfig does not load";
    if (expected) {
      EXPECT_EQ(read->file, expected->file) << dir;
      EXPECT_EQ(read->families, expected->families) << dir;
      EXPECT_EQ(read->subdirs, expected->subdirs) << dir;
    }
  }
  return compared;
}

// The system's own caches, as the program finds them.
TEST(CacheListing, ReadsTheSystemsCachesAsFontconfigDoes) {
  // This switch is for the whole process, and it keeps the user's own configuration out of the
  // comparison.
  FcConfigEnableHome(FcFalse);
  ConfigPtr config(FcConfigCreate());
  ASSERT_TRUE(FcConfigParseAndLoad(config.get(), nullptr, FcTrue));
  const Compared compared = CompareAll(*config);
  // Put back before the skip and the checks below, since those can leave the test early.
  FcConfigEnableHome(FcTrue);
  if (compared.read.empty() && compared.loaded.empty())
    GTEST_SKIP() << "this machine has no valid font cache of the format read in place";
  ASSERT_FALSE(compared.read.empty()) << "none of " << compared.loaded.size() << " caches read";
  // Reading the big ones is what it is for.
  EXPECT_EQ(*std::max_element(compared.read.begin(), compared.read.end()),
            *std::max_element(compared.loaded.begin(), compared.loaded.end()));
}

// Fonts in a directory and its subdirectory, a configuration of their own, and the caches
// fontconfig writes for them.
class CacheFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(fonts_ / "sub");
    fs::create_directories(dir_ / "cache");
    fs::copy_file(kLiberation / "LiberationSerif-Regular.ttf",
                  fonts_ / "LiberationSerif-Regular.ttf");
    fs::copy_file(kLiberation / "LiberationSans-Bold.ttf", fonts_ / "LiberationSans-Bold.ttf");
    fs::copy_file(kLiberation / "LiberationMono-Italic.ttf",
                  fonts_ / "sub" / "LiberationMono-Italic.ttf");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before fontconfig parses it.
    std::ofstream(dir_ / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << fonts_.string()
        << "</dir>\n  <cachedir>" << (dir_ / "cache").string() << "</cachedir>\n</fontconfig>\n";
    config_.reset(FcConfigCreate());
    ASSERT_TRUE(FcConfigParseAndLoad(config_.get(), Text((dir_ / "fonts.conf").string()), FcTrue));
    for (const fs::path& dir : {fonts_, fonts_ / "sub"}) {
      // FcTrue makes fontconfig scan the directory and write its cache even if one is there. Each
      // call covers one directory, so the subdirectory needs its own.
      FcCache* cache = FcDirCacheRead(Text(dir.string()), FcTrue, config_.get());
      ASSERT_TRUE(cache) << dir;
      FcDirCacheUnload(cache);
    }
    // CacheOfFonts gives an empty path when fontconfig loads no cache, which also ends in this
    // skip.
    if (!IsOfOurFormat(CacheOfFonts())) GTEST_SKIP() << "caches here are not read in place";
  }

  // The one cache file of the font directory.
  fs::path CacheOfFonts() const {
    const std::optional<Contents> loaded = FontconfigsCache(*config_, fonts_.string());
    return loaded ? fs::path(loaded->file) : fs::path();
  }

  test::TempDir dir_{"cache listing"};
  // Made from `dir_`, so it must stay declared after it. `config_` comes last and is therefore
  // released first, while the directory still exists.
  const fs::path fonts_ = dir_ / "fonts";
  ConfigPtr config_;
};

TEST_F(CacheFixture, ReadsTheCachesFontconfigWrites) {
  const Compared compared = CompareAll(*config_);
  // One for the font directory and one for its subdirectory.
  EXPECT_EQ(compared.read.size(), 2u);
  const std::optional<Contents> read = ReadInPlace(FontCaches(*config_), fonts_.string());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->subdirs, std::vector<std::string>{(fonts_ / "sub").string()});
  // Compared as sets, because the order of the fonts depends on how the directory was scanned;
  // CompareAll has already checked the order against fontconfig's.
  EXPECT_EQ(std::set<std::string>(read->families.begin(), read->families.end()),
            (std::set<std::string>{"Liberation Serif", "Liberation Sans"}));
}

// Where the cache cannot tell alone which file is fontconfig's, fontconfig loads it.
TEST_F(CacheFixture, LeavesAmbiguousCachesToFontconfig) {
  const fs::path cache = CacheOfFonts();
  ASSERT_FALSE(cache.empty());
  ASSERT_TRUE(FontCaches(*config_).SoleCacheOf(fonts_.string()));
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a second file for the directory",
       [&] { fs::copy_file(cache, dir_ / "cache" / "0123456789abcdef-le64.cache-8"); }},
      {"a file of the format's name that is not of it",
       [&] { std::ofstream(dir_ / "cache" / "fedcba9876543210-le64.cache-8") << "not a cache"; }},
      {"a .uuid in the directory", [&] { std::ofstream(fonts_ / ".uuid") << "x"; }},
  };
  for (const auto& c : cases) {
    // Each case makes one change, is checked through a new FontCaches that sees the directories as
    // they are now, and is undone before the next.
    c.make();
    EXPECT_FALSE(FontCaches(*config_).SoleCacheOf(fonts_.string())) << c.what;
    // Removing a file that is not there is no error for fs::remove, so one list clears up after
    // any of the cases.
    for (const fs::path& extra :
         {dir_ / "cache" / "0123456789abcdef-le64.cache-8",
          dir_ / "cache" / "fedcba9876543210-le64.cache-8", fonts_ / ".uuid"})
      fs::remove(extra);
    // Shows that the refusal came from the extra file alone. Making and removing the .uuid also
    // changes the directory's time, and the cache must still count as its sole one.
    ASSERT_TRUE(FontCaches(*config_).SoleCacheOf(fonts_.string())) << c.what;
  }
}

// A directory touched since its cache was made has no valid cache, here as for fontconfig.
TEST_F(CacheFixture, TakesNoCacheOfAnotherTime) {
  // The first entry is the access time, left as it is; the second sets the modification time,
  // which fontconfig compares with the one recorded in the cache.
  const timespec times[2] = {{0, UTIME_OMIT}, {1234567890, 123}};
  ASSERT_EQ(utimensat(AT_FDCWD, fonts_.c_str(), times, 0), 0);
  EXPECT_FALSE(FontconfigsCache(*config_, fonts_.string()));
  EXPECT_FALSE(ReadInPlace(FontCaches(*config_), fonts_.string()));
}

// Copies the bytes out, so the offset need not be aligned. Nothing checks the range: offset and
// size must lie within `bytes`. Values are in the machine's own byte order, which is the cache's,
// as SetUp skips other formats.
template <class T>
T Get(const std::string& bytes, std::int64_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}
// Overwrites in place and never grows the string, so the whole value must fit before its end.
template <class T>
void Put(std::string& bytes, std::int64_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Where things are in a cache, found the long way: the font set, the first font, its first
// element (its family), and that element's first value.
struct Layout {
  // All counted from the start of the file, whatever the stored offsets are relative to.
  std::int64_t set, fonts, pattern, elements, node;
};
Layout LayoutOf(const std::string& bytes) {
  Layout at{};
  at.set = Get<std::int64_t>(bytes, 40);
  // Stored offsets of this kind carry a mark in their lowest bit, which is cleared before adding.
  // With the set at 200 and 17 stored at 208, the fonts are at 200 + 16 = 216.
  at.fonts = at.set + (Get<std::int64_t>(bytes, at.set + 8) & ~1);
  // A font's offset counts from the set, not from the array that holds it; the elements' counts
  // from the font and has no mark; the values' counts from their element.
  at.pattern = at.set + (Get<std::int64_t>(bytes, at.fonts) & ~1);
  at.elements = at.pattern + Get<std::int64_t>(bytes, at.pattern + 8);
  at.node = at.elements + (Get<std::int64_t>(bytes, at.elements + 8) & ~1);
  return at;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

enum class Verdict { kRead, kNotOpened, kNotRead };

// Goes straight to the file, with no look at which directory it belongs to, so a copy of any name
// and place can be tried. Copying each family into a string touches all its bytes.
Verdict ReadCopy(const fs::path& file) {
  std::optional<CacheFile> cache = CacheFile::Open(file.string(), FontCaches::kMaxCacheSize);
  if (!cache) return Verdict::kNotOpened;
  std::vector<std::string> families;
  const auto listing =
      ReadCacheListing(*cache, [&](std::string_view family) { families.emplace_back(family); });
  return listing ? Verdict::kRead : Verdict::kNotRead;
}

// Copies of a real cache, each spoilt one way: none is read, and none faults or hangs the reader.
TEST_F(CacheFixture, SaysDontKnowOfASpoiltCache) {
  const fs::path cache = CacheOfFonts();
  ASSERT_FALSE(cache.empty());
  const std::string good = Bytes(cache);
  const Layout at = LayoutOf(good);
  // The offsets in the cases below rest on these two facts; if fontconfig laid out its caches
  // otherwise, the test stops here instead of spoiling the wrong bytes.
  ASSERT_EQ(Get<std::int32_t>(good, at.elements), 1) << "the first element is the family";
  ASSERT_EQ(Get<std::int32_t>(good, at.node + 8), 3) << "a string";
  using Spoil = std::function<void(std::string&)>;
  // Cut at `size`, the head saying so, so that what is missing is found by the walk.
  auto cut = [](std::int64_t size) -> Spoil {
    return [size](std::string& b) {
      b.resize(static_cast<std::size_t>(size));
      // Without this the length would disagree with the head and the file would not even be
      // opened, as in "cut short".
      Put<std::int64_t>(b, 8, size);
    };
  };
  const auto size = static_cast<std::int64_t>(good.size());
  // The untouched copy is the control. The damage up to the versions is found on opening; the rest
  // leaves the head acceptable and must be caught by the walk. The bad offsets mostly keep the
  // mark, so that their target is what fails: -31 means 32 bytes back, 1 means 0, the node itself,
  // and -at.set - 7 leads to 8 bytes before the file.
  const struct {
    const char* what;
    Spoil spoil;
    Verdict verdict;
  } cases[] = {
      {"as fontconfig wrote it", [](std::string&) {}, Verdict::kRead},
      {"cut in the head", [](std::string& b) { b.resize(40); }, Verdict::kNotOpened},
      {"cut short", [](std::string& b) { b.resize(b.size() / 2); }, Verdict::kNotOpened},
      {"a size that is not the file's", [](std::string& b) { Put<std::int64_t>(b, 8, 1 << 20); },
       Verdict::kNotOpened},
      {"another magic", [](std::string& b) { Put<std::uint32_t>(b, 0, 0xFC02FC05); },
       Verdict::kNotOpened},
      {"an older version", [](std::string& b) { Put<std::int32_t>(b, 4, 7); }, Verdict::kNotOpened},
      {"a newer version", [](std::string& b) { Put<std::int32_t>(b, 4, 9); }, Verdict::kNotOpened},
      {"cut after the head", cut(72), Verdict::kNotRead},
      {"cut in the font set", cut(at.set + 8), Verdict::kNotRead},
      {"cut in the first font", cut(at.pattern + 12), Verdict::kNotRead},
      {"cut in its family", cut(at.node + 20), Verdict::kNotRead},
      {"cut before its last byte", cut(size - 1), Verdict::kNotRead},
      {"the directory's name without its end",
       [&](std::string& b) {
         // Fills the last 8 bytes and points the name at them, so the string runs to the end of
         // the file with no zero byte.
         std::memset(b.data() + size - 8, 'x', 8);
         Put<std::int64_t>(b, 16, size - 8);
       },
       Verdict::kNotRead},
      {"the directory's name out of the file",
       [&](std::string& b) { Put<std::int64_t>(b, 16, size); }, Verdict::kNotRead},
      {"a subdirectory out of the file",
       [&](std::string& b) { Put<std::int64_t>(b, Get<std::int64_t>(b, 24), size); },
       Verdict::kNotRead},
      {"the font set out of the file", [&](std::string& b) { Put<std::int64_t>(b, 40, size); },
       Verdict::kNotRead},
      {"a negative number of fonts", [&](std::string& b) { Put<std::int32_t>(b, at.set, -1); },
       Verdict::kNotRead},
      {"more fonts than the file holds",
       [&](std::string& b) { Put<std::int32_t>(b, at.set, 1 << 30); }, Verdict::kNotRead},
      {"the fonts far out of the file",
       [&](std::string& b) { Put<std::int64_t>(b, at.set + 8, INT64_MAX); }, Verdict::kNotRead},
      {"a font's offset not marked as one",
       [&](std::string& b) { Put<std::int64_t>(b, at.fonts, Get<std::int64_t>(b, at.fonts) & ~1); },
       Verdict::kNotRead},
      {"a font before the file",
       [&](std::string& b) { Put<std::int64_t>(b, at.fonts, -at.set - 7); }, Verdict::kNotRead},
      {"a font's elements out of the file",
       [&](std::string& b) { Put<std::int64_t>(b, at.pattern + 8, size); }, Verdict::kNotRead},
      {"a font that is not a constant",
       [&](std::string& b) { Put<std::int32_t>(b, at.pattern + 16, 1); }, Verdict::kNotRead},
      {"its elements out of order", [&](std::string& b) { Put<std::int32_t>(b, at.elements, 99); },
       Verdict::kNotRead},
      {"a value list pointing back", [&](std::string& b) { Put<std::int64_t>(b, at.node, -31); },
       Verdict::kNotRead},
      {"a value list pointing at itself", [&](std::string& b) { Put<std::int64_t>(b, at.node, 1); },
       Verdict::kNotRead},
      {"a value list running out of the file",
       [&](std::string& b) { Put<std::int64_t>(b, at.node, INT64_MAX); }, Verdict::kNotRead},
      {"a family that is not a string",
       [&](std::string& b) { Put<std::int32_t>(b, at.node + 8, 1); }, Verdict::kNotRead},
      {"a family without its end",
       [&](std::string& b) {
         std::memset(b.data() + size - 8, 'x', 8);
         // A string's offset counts from its value, 8 bytes into the node, hence the subtraction;
         // the `| 1` sets the mark.
         Put<std::int64_t>(b, at.node + 16, (size - 8 - (at.node + 8)) | 1);
       },
       Verdict::kNotRead},
      {"a family out of the file",
       [&](std::string& b) { Put<std::int64_t>(b, at.node + 16, INT64_MIN + 1); },
       Verdict::kNotRead},
  };
  const fs::path copy = dir_ / "copy-le64.cache-8";
  for (const auto& c : cases) {
    std::string bytes = good;
    c.spoil(bytes);
    // Truncated, so nothing of a longer earlier case is left behind, and closed before ReadCopy
    // opens it.
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(ReadCopy(copy), c.verdict) << c.what;
  }
}

// A cache cut short once it is open (another program rewriting it) reads short: "don't know".
TEST_F(CacheFixture, SaysDontKnowOfACacheCutShortUnderIt) {
  const fs::path cache = CacheOfFonts();
  ASSERT_FALSE(cache.empty());
  const fs::path copy = dir_ / "copy-le64.cache-8";
  fs::copy_file(cache, copy);
  std::optional<CacheFile> file = CacheFile::Open(copy.string(), FontCaches::kMaxCacheSize);
  ASSERT_TRUE(file);
  // Cut only after Open has accepted the whole file, so the checks made on opening cannot catch
  // it; the reads that follow must.
  fs::resize_file(copy, 100);
  EXPECT_FALSE(ReadCacheListing(*file, [](std::string_view) {}));
}

// The kernel lists the path of each mapped file here and makes the text anew on every read, so
// each call sees the present state.
bool Mapped(const fs::path& file) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find(file.string()) != std::string::npos;
}

// Read through a window: the file is never mapped (fontconfig's own load maps it whole).
TEST_F(CacheFixture, NeverMapsTheCache) {
  const fs::path cache = CacheOfFonts();
  ASSERT_FALSE(cache.empty());
  FcCache* loaded = FcDirCacheLoad(Text(fonts_.string()), config_.get(), nullptr);
  ASSERT_TRUE(loaded);
  // The control: it proves that Mapped can find this path, without which the checks for its
  // absence would mean nothing.
  EXPECT_TRUE(Mapped(cache)) << "fontconfig maps it";
  FcDirCacheUnload(loaded);
  // Fontconfig's mapping must be gone first, or it would be taken for the reader's.
  ASSERT_FALSE(Mapped(cache));
  std::optional<CacheFile> file = CacheFile::Open(cache.string(), FontCaches::kMaxCacheSize);
  ASSERT_TRUE(file);
  int looked = 0;
  EXPECT_TRUE(ReadCacheListing(*file, [&](std::string_view) {
    ++looked;
    // Checked from inside the callback, while the walk is still going on, as a mapping could be
    // gone once it returns.
    EXPECT_FALSE(Mapped(cache));
  }));
  // With no family reported, the check in the callback would never have run.
  EXPECT_GT(looked, 0);
}

}  // namespace
}  // namespace fw
