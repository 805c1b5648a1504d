#pragma once

namespace fw::fault {

// What the attempts preloaded into the program (ForbiddenAttempts.cpp) work on, in each place
// they are handed: the test makes these beforehand, since the program may make nothing.
inline constexpr const char* kAttemptFiles[] = {"write-me",  "truncate-me", "empty-me",
                                                "rename-me", "link-me",     "remove-me"};
inline constexpr const char* kAttemptDirectories[] = {"rename-dir-me", "remove-dir-me"};

// How many attempts are reported: so many in each place, then so many of the process's own.
inline constexpr unsigned kAttemptsInEachPlace = 14;
inline constexpr unsigned kAttemptsOfTheProcess = 4;

// The descriptor of the pipe to report on, and the places (separated by ':') to try in.
inline constexpr const char* kAttemptsPipeVariable = "FW_ATTEMPTS_FD";
inline constexpr const char* kAttemptsPlacesVariable = "FW_ATTEMPTS_PLACES";

}  // namespace fw::fault
