# Run by cpack before it builds the package: CPack's own strip keeps the compiler's .comment and
# .note sections, which the program never reads; drop them as Debian's own packaging does.
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/games/*")
foreach(program ${programs})
  execute_process(
    COMMAND "${CPACK_FW_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
