#include "platform/linux/text/ConfigFiles.h"

#include <dirent.h>
#include <expat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/linux/files/ReadableFile.h"

namespace fw {
namespace {

// Debian's largest configuration file is some 30 KiB.
constexpr std::uintmax_t kMaxConfigSize = 1 << 20;
// fontconfig follows includes without a limit; a loop of them ends here.
constexpr int kMaxDepth = 16;

const FcChar8* Text(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

std::runtime_error Failure(const std::string& path, const std::string& why) {
  return std::runtime_error("Cannot read the font configuration " + path + ": " + why);
}

// The bytes of a configuration file read without blocking and within the size limit, or the
// fault that kept it from being read.
std::string ReadConfig(const std::string& path, FileBytes read) {
  if (!read.fault) return std::move(read.bytes);
  using Kind = FileFault::Kind;
  switch (read.fault->kind) {
    case Kind::kMissing:
    case Kind::kError:
      throw Failure(path, std::strerror(read.fault->error));
    case Kind::kTooLarge:
      throw Failure(path, "it is larger than 1 MiB");
    case Kind::kOther:
      throw Failure(path, "it is not a regular file");
    default:
      throw Failure(path, std::string("it is ") + Describe(read.fault->kind) + ", not a file");
  }
}

class Walk {
 public:
  explicit Walk(FcConfig& config) : config_(config) {}

  // What `name` names as an <include> does (or, null, the main file), resolved the way fontconfig
  // does; `from` is the file that includes it.
  void Include(const FcChar8* name, bool ignoreMissing, const std::string& from, int depth) {
    if (depth > kMaxDepth)
      throw std::runtime_error("The font configuration includes " + from + " in a loop");
    std::unique_ptr<FcChar8, void (*)(void*)> path(FcConfigGetFilename(&config_, name), free);
    if (!path) {
      if (ignoreMissing) return;
      const std::string named = name ? reinterpret_cast<const char*>(name) : "fonts.conf";
      throw std::runtime_error("Cannot find the font configuration file " + named + ", which " +
                               from + " includes");
    }
    LoadPath(reinterpret_cast<const char*>(path.get()), depth);
  }

  FontSelection Take() { return std::move(selection_); }

 private:
  // fontconfig reads a configuration directory's "*.conf" entries in name order.
  static std::vector<std::string> ConfigFilesIn(const std::string& dir) {
    std::vector<std::string> files;
    std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(dir.c_str()), closedir);
    if (!stream && (errno == EMFILE || errno == ENFILE)) throw Failure(dir, std::strerror(errno));
    if (!stream) return files;
    while (dirent* entry = readdir(stream.get())) {
      const std::string name = entry->d_name;
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".conf") == 0)
        files.push_back(dir + "/" + name);
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  void LoadPath(const std::string& file, int depth) {
    // The check before reading tells a directory too: no look of its own at the name first.
    FileBytes read = ReadChecked(file, kMaxConfigSize);
    if (read.fault && read.fault->kind == FileFault::Kind::kDirectory) {
      if (depth > kMaxDepth)
        throw std::runtime_error("The font configuration includes " + file + " in a loop");
      for (const std::string& entry : ConfigFilesIn(file)) LoadPath(entry, depth + 1);
      return;
    }
    Load(file, ReadConfig(file, std::move(read)), depth);
  }

  // Hands fontconfig the file as read here, never its name: it reads nothing itself, so a file
  // it cannot open (out of descriptors) cannot be passed over without a word, nor a file changed
  // between our check and its read. An <include> splits the file there, the way fontconfig
  // takes the rules before it, then the included ones, then the rest.
  void Load(const std::string& file, const std::string& bytes, int depth) {
    // Most files hold only rules for matching: nothing to follow or keep.
    if (bytes.find("<include") == std::string::npos &&
        bytes.find("<selectfont") == std::string::npos) {
      Hand(file, bytes);
      return;
    }
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                   XML_ParserFree);
    if (!parser) throw std::runtime_error("Out of memory reading " + file);
    Document document{
        *this, parser.get(), {}, {}, {}, nullptr, {}, std::string::npos, std::string::npos};
    XML_SetUserData(parser.get(), &document);
    XML_SetElementHandler(parser.get(), Start, End);
    XML_SetCharacterDataHandler(parser.get(), Characters);
    const bool parsed = XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()),
                                  XML_TRUE) == XML_STATUS_OK;
    if (document.pattern) FcPatternDestroy(document.pattern);
    if (!parsed || document.bodyEnd == std::string::npos) {
      Hand(file, bytes);  // malformed: fontconfig says where
      return;
    }
    // Followed once the parser is done: a failure must not unwind through it.
    size_t from = document.bodyStart;
    for (const IncludeAt& include : document.includes) {
      Hand(file, "<fontconfig>" + bytes.substr(from, include.start - from) + "</fontconfig>");
      from = include.end;
      if (!include.skip) Include(Text(include.name), include.ignoreMissing, file, depth + 1);
    }
    Hand(file, "<fontconfig>" + bytes.substr(from, document.bodyEnd - from) + "</fontconfig>");
  }

  void Hand(const std::string& file, const std::string& bytes) {
    if (!FcConfigParseAndLoadFromMemory(&config_, Text(bytes), FcTrue)) {
      throw std::runtime_error("Cannot load the font configuration file " + file +
                               " (see fontconfig's message)");
    }
  }

  struct IncludeAt {
    size_t start = 0, end = 0;  // of the element in the file
    std::string name;
    bool ignoreMissing = false;
    bool skip = false;  // the user's: home is off, and fontconfig ignores those then
  };

  struct Document {
    Walk& walk;
    XML_Parser parser;
    std::vector<std::string> open;  // element names from the root
    std::string text;
    std::vector<IncludeAt> includes;  // the root's own
    FcPattern* pattern;               // the <pattern> being read
    std::string element;              // the <patelt>'s property name
    size_t bodyStart, bodyEnd;        // the root element's content
  };

  static const char* Attribute(const XML_Char** attributes, const char* name) {
    for (; attributes && *attributes; attributes += 2)
      if (std::strcmp(attributes[0], name) == 0) return attributes[1];
    return nullptr;
  }

  static void Start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& d = *static_cast<Document*>(data);
    d.open.emplace_back(name);
    d.text.clear();
    const size_t at = static_cast<size_t>(XML_GetCurrentByteIndex(d.parser));
    if (d.open.size() == 1) {
      d.bodyStart = at + static_cast<size_t>(XML_GetCurrentByteCount(d.parser));
    } else if (d.open.back() == "include" && d.open.size() == 2) {
      IncludeAt include;
      include.start = at;
      const char* ignore = Attribute(attributes, "ignore_missing");
      include.ignoreMissing =
          ignore && (std::strcmp(ignore, "yes") == 0 || std::strcmp(ignore, "true") == 0 ||
                     std::strcmp(ignore, "1") == 0);
      const char* prefix = Attribute(attributes, "prefix");
      include.skip = prefix && std::strcmp(prefix, "xdg") == 0;
      d.includes.push_back(include);
    } else if (d.open.back() == "pattern" && !d.pattern) {
      d.pattern = FcPatternCreate();
    } else if (d.open.back() == "patelt") {
      const char* object = Attribute(attributes, "name");
      d.element = object ? object : "";
    }
  }

  // Inside <acceptfont> (true) or <rejectfont> (false), or neither.
  static int Selector(const Document& d) {
    for (const std::string& e : d.open) {
      if (e == "acceptfont") return 1;
      if (e == "rejectfont") return 0;
    }
    return -1;
  }

  static void End(void* data, const XML_Char* /*name*/) {
    auto& d = *static_cast<Document*>(data);
    const std::string element = d.open.back();
    std::string text = d.text;
    d.text.clear();
    const auto first = text.find_first_not_of(" \t\r\n");
    text = first == std::string::npos
               ? ""
               : text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
    const int selector = Selector(d);
    if (d.open.size() == 1) {
      d.bodyEnd = static_cast<size_t>(XML_GetCurrentByteIndex(d.parser));
    } else if (element == "include" && d.open.size() == 2) {
      IncludeAt& include = d.includes.back();
      include.end = static_cast<size_t>(XML_GetCurrentByteIndex(d.parser) +
                                        XML_GetCurrentByteCount(d.parser));
      include.name = text;
      // Home is off: fontconfig ignores the user's ("xdg" and "~") includes then.
      if (text.empty() || text[0] == '~') include.skip = true;
    } else if (selector >= 0 && element == "glob") {
      d.walk.selection_.AddGlob(text, selector == 1);
    } else if (selector >= 0 && d.pattern && !d.element.empty()) {
      AddValue(d, element, text);
    }
    if (element == "pattern" && d.pattern && selector >= 0) {
      d.walk.selection_.AddPattern(d.pattern, selector == 1);
      d.pattern = nullptr;
    }
    d.open.pop_back();
  }

  static void AddValue(Document& d, const std::string& type, const std::string& text) {
    const char* object = d.element.c_str();
    if (type == "string") {
      FcPatternAddString(d.pattern, object, Text(text));
    } else if (type == "int") {
      FcPatternAddInteger(d.pattern, object, std::atoi(text.c_str()));
    } else if (type == "double") {
      FcPatternAddDouble(d.pattern, object, std::atof(text.c_str()));
    } else if (type == "bool") {
      FcPatternAddBool(d.pattern, object, text == "true" || text == "1" || text == "yes");
    } else if (type == "const") {
      int value = 0;
      if (FcNameConstant(Text(text), &value)) FcPatternAddInteger(d.pattern, object, value);
    }
  }

  static void Characters(void* data, const XML_Char* s, int length) {
    static_cast<Document*>(data)->text.append(s, static_cast<size_t>(length));
  }

  FcConfig& config_;
  FontSelection selection_;
};

// The byte ranges of the root's own <dir> and <cachedir> elements.
struct Places {
  XML_Parser parser;
  int depth = 0;
  size_t start = 0;
  bool inPlace = false;
  std::string found;
  const std::string& bytes;
};

void PlaceStart(void* data, const XML_Char* name, const XML_Char** /*attributes*/) {
  auto& p = *static_cast<Places*>(data);
  if (++p.depth == 2 && (std::strcmp(name, "dir") == 0 || std::strcmp(name, "cachedir") == 0)) {
    p.inPlace = true;
    p.start = static_cast<size_t>(XML_GetCurrentByteIndex(p.parser));
  }
}

void PlaceEnd(void* data, const XML_Char* /*name*/) {
  auto& p = *static_cast<Places*>(data);
  if (p.depth-- == 2 && p.inPlace) {
    const auto end =
        static_cast<size_t>(XML_GetCurrentByteIndex(p.parser) + XML_GetCurrentByteCount(p.parser));
    p.found += p.bytes.substr(p.start, end - p.start);
    p.inPlace = false;
  }
}

}  // namespace

std::string FontPlacesOf(const std::string& mainFile) {
  const FileBytes read = ReadChecked(mainFile, kMaxConfigSize);
  if (read.fault) return {};
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                 XML_ParserFree);
  if (!parser) return {};
  Places places{parser.get(), 0, 0, false, {}, read.bytes};
  XML_SetUserData(parser.get(), &places);
  XML_SetElementHandler(parser.get(), PlaceStart, PlaceEnd);
  if (XML_Parse(parser.get(), read.bytes.data(), static_cast<int>(read.bytes.size()), XML_TRUE) !=
      XML_STATUS_OK)
    return {};
  return "<fontconfig>" + places.found + "</fontconfig>";
}

FontSelection LoadConfigFiles(FcConfig& config) {
  Walk walk(config);
  walk.Include(nullptr, false, "the environment", 0);
  return walk.Take();
}

}  // namespace fw
