#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace fw::test {

// A fresh directory for one test, removed with everything in it afterwards; tests run in
// parallel processes, so each gets its own. The name has a space, as the program's paths do.
class TempDir {
 public:
  explicit TempDir(const std::string& what = "test") {
    std::string name = std::filesystem::temp_directory_path() / ("fw " + what + " XXXXXX");
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot create a directory in /tmp");
    path_ = name;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace fw::test
