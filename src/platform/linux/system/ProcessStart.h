#pragma once

namespace fw {

// Puts the process in a state it can run in, whatever it was started with: descriptors 0, 1 and
// 2 open (on /dev/null where they were closed, so that no connection of ours takes a standard
// stream's number and receives our messages); a write to a connection that has gone, or past the
// file-size limit, an error for its caller (SIGPIPE and SIGXFSZ ignored), not the end of the
// program; SIGTERM, SIGINT and SIGHUP ending it whatever the parent set; a message written from
// the background of a terminal, not stopped (SIGTTOU ignored); and every thread started with a
// stack of a fixed size, not one taken from the stack limit. Called first thing; throws
// std::runtime_error when it cannot.
void PrepareProcess();

}  // namespace fw
