# The Debian package (`cpack` in a Release build): the program and its sounds, plus a desktop
# entry, the icon as PNG, a manual page, and the copyright file and changelog Debian asks for.

# The desktop's icon comes from the same XPM the program shows, so the two never differ.
add_executable(fw_icon2png tools/icon2png.cpp)
target_link_libraries(fw_icon2png PRIVATE fw_headless)
set_target_properties(fw_icon2png PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(FW_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${FW_PACKAGING_DIR})
add_custom_command(
  OUTPUT ${FW_PACKAGING_DIR}/fakewipe.png
  COMMAND fw_icon2png ${CMAKE_SOURCE_DIR}/resources/fakewipe.xpm ${FW_PACKAGING_DIR}/fakewipe.png
  DEPENDS fw_icon2png ${CMAKE_SOURCE_DIR}/resources/fakewipe.xpm
  COMMENT "Converting the icon to PNG"
  VERBATIM)

# Debian wants these compressed at the highest level and without a time stamp (gzip -9n).
find_program(FW_GZIP gzip REQUIRED)
set(FW_PACKAGING_GZIPPED)
foreach(name fakewipe.6 changelog)
  set(compressed ${FW_PACKAGING_DIR}/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/${name} ${FW_PACKAGING_DIR}/${name}
    COMMAND ${FW_GZIP} -9nf ${FW_PACKAGING_DIR}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${name}
    VERBATIM)
  list(APPEND FW_PACKAGING_GZIPPED ${compressed})
endforeach()
add_custom_target(fw_packaging_files ALL
  DEPENDS ${FW_PACKAGING_DIR}/fakewipe.png ${FW_PACKAGING_GZIPPED})

install(FILES packaging/fakewipe.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FW_PACKAGING_DIR}/fakewipe.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${FW_PACKAGING_DIR}/fakewipe.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${FW_PACKAGING_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fakewipe)
set(CPACK_PACKAGE_VENDOR "fakewipe developers")
set(CPACK_PACKAGE_CONTACT "fakewipe developers <dev@fakewipe.test>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "harmless desktop joke: fake warning that the system is being deleted")
set(CPACK_PACKAGE_DESCRIPTION [[
A joke to play on a friend: a window in Russian warns that the operating
system will be completely deleted in 30 seconds, with a countdown, a
blinking heading, a progress bar and an alarm. At zero the screen goes dark
with an explosion, and a congratulations window reveals the joke.

The program deletes nothing and writes nothing: it only shows windows and
plays sounds.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Games belong in /usr/games; this one lives in /usr/bin as an X program.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded through fontconfig at run time, so no library dependency names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
# The sound libraries are loaded when the first cue plays; without them the show is silent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libpulse0, libasound2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_FW_CHANGELOG ${CMAKE_SOURCE_DIR}/packaging/changelog)
set(CPACK_FW_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS
  ${CMAKE_SOURCE_DIR}/packaging/changelog-version.cmake ${CMAKE_SOURCE_DIR}/packaging/strip-notes.cmake)
include(CPack)
