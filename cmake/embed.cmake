# Writes OUTPUT, a C++ source that embeds each of FILES (paths joined by "|") under its file name,
# for fw::EmbeddedResource. Run as: cmake -DOUTPUT=... -DFILES="a|b" -P embed.cmake
string(REPLACE "|" ";" FILES "${FILES}")
set(entries "")
set(arrays "")
set(index 0)
foreach(path IN LISTS FILES)
  get_filename_component(name "${path}" NAME)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char kData${index}[] = {${bytes} 0};\n")
  string(APPEND entries "    {\"${name}\", {reinterpret_cast<const char*>(kData${index}), ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from resources/ at build time.
#include <stdexcept>
#include <string>

#include \"windows/Resources.h\"

namespace fw {
namespace {
${arrays}
struct Entry {
  std::string_view name;
  std::string_view data;
};
const Entry kResources[] = {
${entries}};
}  // namespace

std::string_view EmbeddedResource(std::string_view name) {
  for (const Entry& e : kResources)
    if (e.name == name) return e.data;
  throw std::logic_error(\"no embedded resource '\" + std::string(name) + \"'\");
}

}  // namespace fw
")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUTPUT}.tmp" "${OUTPUT}")
file(REMOVE "${OUTPUT}.tmp")
