#include "support/Audit.h"

#include <fstream>
#include <regex>
#include <set>

namespace fw::fault {

namespace {

// strace logs only these calls, so a name added to the sets below or to Breaks has no effect
// unless it is here too.
constexpr const char* kTraced =
    "open,openat,openat2,creat,write,pwrite64,writev,pwritev,pwritev2,sendfile,copy_file_range,"
    "splice,truncate,ftruncate,fallocate,rename,renameat,renameat2,link,linkat,symlink,symlinkat,"
    "unlink,unlinkat,rmdir,mkdir,mkdirat,mknod,mknodat,chmod,fchmod,fchmodat,chown,fchown,lchown,"
    "fchownat,utime,utimes,utimensat,futimesat,setxattr,lsetxattr,fsetxattr,removexattr,"
    "lremovexattr,fremovexattr,socket,connect,sendto,sendmsg,execve,execveat,fork,vfork,clone,"
    "clone3";

// Judged by name alone: unless it failed, such a call breaks the rules whatever path it names.
const std::set<std::string> kFileChanges = {
    "truncate",  "fallocate", "rename",    "renameat",    "renameat2",   "link",
    "linkat",    "symlink",   "symlinkat", "unlink",      "unlinkat",    "rmdir",
    "mkdir",     "mkdirat",   "mknod",     "mknodat",     "chmod",       "fchmodat",
    "chown",     "lchown",    "fchownat",  "utime",       "utimes",      "utimensat",
    "futimesat", "setxattr",  "lsetxattr", "removexattr", "lremovexattr"};
// Another program or process, whether or not the call succeeds.
const std::set<std::string> kStarts = {"fork", "vfork", "execveat"};
// Calls on a descriptor: what it refers to decides.
const std::set<std::string> kDescriptorWrites = {
    "write",  "pwrite64",  "writev", "pwritev", "pwritev2",  "sendfile",    "copy_file_range",
    "splice", "ftruncate", "fchmod", "fchown",  "fsetxattr", "fremovexattr"};

// strace writes the bytes of a name that are not printable ASCII (a Cyrillic folder) as octal
// escapes, and escapes quotes and backslashes: the name as the program had it.
std::string Unescaped(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    const char next = text[++i];
    if (next >= '0' && next <= '7') {
      int value = 0;
      for (int digits = 0; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7';
           ++digits, ++i)
        value = value * 8 + (text[i] - '0');
      --i;
      bytes += static_cast<char>(value);
    } else if (next == 'n') {
      bytes += '\n';
    } else if (next == 't') {
      bytes += '\t';
    } else {
      bytes += next;
    }
  }
  return bytes;
}

// What strace shows for a descriptor: 5</home/u/file>, 3<UNIX-STREAM:[1->2]>, 1</dev/null<char
// 1:3>>. Only a file on a file system counts; memory files and devices do not.
bool IsFile(const std::string& target) {
  if (target.empty() || target[0] != '/') return false;  // socket, pipe, anonymous inode
  // strace shows memory files with a leading slash too, so they must be ruled out before the final
  // return.
  if (target.starts_with("/memfd:")) return false;
  if (target.starts_with("/dev/")) return target.starts_with("/dev/shm/");
  return true;
}

// The first descriptor argument, resolved by strace: "write(5</path>, ..." gives "/path".
std::string FirstDescriptor(const std::string& args) {
  std::size_t open = args.find('<');
  if (open == std::string::npos) return "";
  int depth = 0;
  for (std::size_t i = open; i < args.size(); ++i) {
    if (args[i] == '<') ++depth;
    if (args[i] == '>' && --depth == 0) return Unescaped(args.substr(open + 1, i - open - 1));
  }
  return Unescaped(args.substr(open + 1));
}

std::string FirstQuoted(const std::string& args) {
  std::size_t open = args.find('"');
  if (open == std::string::npos) return "";
  std::size_t close = open + 1;
  while (close < args.size() && args[close] != '"') close += args[close] == '\\' ? 2 : 1;
  return Unescaped(args.substr(open + 1, close - open - 1));
}

// A call that returned an error changed nothing: mkdir on a directory that is there, say.
bool Failed(const std::string& args) {
  // The arguments run to the end of the line, result included, as in mkdir("/tmp", 0777) = -1
  // EEXIST (File exists). A line without a result does not match and counts as a success.
  static const std::regex kError(R"(\) += -1 E[A-Z0-9]+ )");
  return std::regex_search(args, kError);
}

bool OpensForWriting(const std::string& args) {
  static const std::regex kFlags(R"(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND)");
  return std::regex_search(args, kFlags);
}

class Auditor {
 public:
  explicit Auditor(const AuditRules& rules) : rules_(rules) {
    for (const auto& path : rules.outputs) outputs_.insert(path.string());
    // Display ":7" gives "/tmp/.X11-unix/X7". An empty display makes substr throw.
    displaySocket_ = "/tmp/.X11-unix/X" + rules.display.substr(1);
  }

  // Whether one traced call breaks the rules.
  bool Breaks(const std::string& call, const std::string& args, bool start) const {
    if (kStarts.contains(call)) return true;
    if (kFileChanges.contains(call)) return !Failed(args);
    if (kDescriptorWrites.contains(call)) {
      std::string target = FirstDescriptor(args);
      // The output files are exempt only here, for writes through a descriptor; opening one by
      // name for writing is still reported.
      return IsFile(target) && !outputs_.contains(target) && !Failed(args);
    }
    if (call == "open" || call == "openat" || call == "openat2" || call == "creat") {
      // creat has no flags to look at: the call itself means writing.
      if (Failed(args) || (call != "creat" && !OpensForWriting(args))) return false;
      std::string path = FirstQuoted(args);
      return !(path.starts_with("/dev/") && !path.starts_with("/dev/shm/"));
    }
    if (call == "execve") return !start;
    // With CLONE_THREAD the call adds a thread to the same process; without it, a new process
    // starts.
    if (call == "clone" || call == "clone3") return args.find("CLONE_THREAD") == std::string::npos;
    if (call == "socket") return !args.starts_with("AF_UNIX") && !args.starts_with("AF_NETLINK");
    if (call == "connect" || call == "sendto" || call == "sendmsg") return !LocalPeer(args);
    return false;
  }

 private:
  // A connection to the display, to a sound server, or to something in the user's runtime
  // directory; an unnamed peer is the one the socket is already connected to.
  bool LocalPeer(const std::string& args) const {
    if (args.find("sa_family=AF_INET") != std::string::npos) return false;
    std::size_t at = args.find("sun_path=");
    if (at == std::string::npos) return true;
    // Searching from sun_path= on skips quoted data earlier in the call, such as sendto's buffer.
    std::string path = FirstQuoted(args.substr(at));
    if (path == displaySocket_) return true;
    if (path.ends_with("/pulse/native") || path.ends_with("/pipewire-0")) return true;
    // The trailing slash keeps /run/user/10 from matching /run/user/100/bus. An empty directory
    // would become "/" and match every absolute path, hence the check below.
    const std::string runtime = rules_.runtimeDir.string() + "/";
    return !rules_.runtimeDir.empty() && path.starts_with(runtime);
  }

  const AuditRules& rules_;
  std::set<std::string> outputs_;
  std::string displaySocket_;
};

}  // namespace

std::vector<std::string> TraceCommand(const std::filesystem::path& prefix) {
  // With -s 0 strace leaves out the data written but still prints file names in full, which
  // FirstQuoted needs. The closing "--" ends strace's options, so the program can follow directly.
  return {"strace", "-ff",         "-qq", "-yy",
          "-s",     "0",           "-e",  std::string("trace=") + kTraced,
          "-e",     "signal=none", "-o",  prefix.string(),
          "--"};
}

std::vector<std::string> Audit(const std::filesystem::path& prefix, const AuditRules& rules) {
  static const std::regex kCall(R"(^(\w+)\((.*)$)");
  Auditor auditor(rules);
  std::vector<std::string> found;
  const std::string stem = prefix.filename().string() + ".";
  bool started = false;
  // Sorted, so that findings come in the same order however the directory is listed.
  std::set<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(prefix.parent_path()))
    if (entry.path().filename().string().starts_with(stem)) files.insert(entry.path());
  // A missing trace is itself a finding; an empty result would look like a run that broke no rule.
  if (files.empty()) return {"no trace was written at " + prefix.string()};
  for (const auto& file : files) {
    std::ifstream in(file);
    std::string line;
    bool firstLine = true;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_match(line, m, kCall)) continue;
      const std::string call = m[1], args = m[2];
      // The tracer's child becomes the program: that exec, once, is allowed.
      const bool start =
          call == "execve" && firstLine && !started && FirstQuoted(args) == rules.program.string();
      // Kept across files: a second exec of the program is reported, even as the first call of
      // another process.
      started = started || start;
      firstLine = false;
      if (auditor.Breaks(call, args, start))
        found.push_back(file.filename().string().substr(stem.size()) + ": " + line);
    }
  }
  return found;
}

std::string Listing(const std::vector<std::string>& calls) {
  std::string listed;
  for (const std::string& line : calls) listed += "  " + line + "\n";
  return listed;
}

}  // namespace fw::fault
