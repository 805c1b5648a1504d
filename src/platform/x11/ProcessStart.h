#pragma once

namespace fw {

// Puts the process in a state it can run in, whatever it was started with: descriptors 0, 1 and
// 2 open (on /dev/null where they were closed, so that no connection of ours takes a standard
// stream's number and receives our messages), and a write to a connection that has gone an error
// for its caller (SIGPIPE ignored), not the end of the program. Called first thing; throws
// std::runtime_error when it cannot.
void PrepareProcess();

}  // namespace fw
