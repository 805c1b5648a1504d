#pragma once

namespace fw {

// What Windows accepted of the rights the program gives up.
struct Confinement {
  bool lowIntegrity = false;    // the process's token lowered to Low integrity
  bool noChildProcess = false;  // the process in a job that lets it start no other
};

// Gives up, for good, what a joke never needs: its token goes down to Low integrity, so Windows
// refuses it every write to the user's files and to the registry, and it goes into a job that
// allows no second process. What Windows refuses of this is left as it is, silently.
Confinement ConfineProcess();

}  // namespace fw
