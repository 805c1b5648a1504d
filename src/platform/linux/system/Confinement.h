#pragma once

namespace fw {

// Gives up, for good and before the program reads anything from outside, the rights a joke never
// needs: the kernel then refuses every write to the file system (but to the sound devices), every
// program started and the other calls SystemCallFilter.h names, whatever code asks. What the
// kernel does not offer is left as it is, silently. Called while the process has its one thread:
// the file-system guard holds for the thread that sets it and the threads it starts after.
void ConfineProcess();

}  // namespace fw
