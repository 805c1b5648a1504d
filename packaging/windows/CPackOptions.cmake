# Read by cpack when it runs: what it starts (strip) stamps no time into the executable.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} 0)
endif()
