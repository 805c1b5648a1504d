# Run by cpack before it builds the package: the changelog's latest entry must be this version,
# or the package would describe a release it is not.
file(STRINGS "${CPACK_FW_CHANGELOG}" first LIMIT_COUNT 1)
if(NOT first MATCHES "^fakewipe \\(([^)]+)\\)")
  message(FATAL_ERROR "${CPACK_FW_CHANGELOG}: the first line is not a Debian changelog entry")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL CPACK_PACKAGE_VERSION)
  message(FATAL_ERROR "${CPACK_FW_CHANGELOG}: the latest entry is for ${CMAKE_MATCH_1} but the "
                      "package is ${CPACK_PACKAGE_VERSION}: add an entry for it at the top")
endif()
