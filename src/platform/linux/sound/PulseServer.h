#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace fw {

// Where a PulseAudio server listens (PipeWire serves the same protocol), as a server list for
// libpulse: PULSE_SERVER when set (unless it names only local sockets that are not there), else
// each socket libpulse itself would try that is there (the user's runtime directory, the legacy
// one in the configuration directory, the system's). Empty when there is none; an empty list when
// only libpulse's own search can name the socket (a server list cannot hold a path with a space).
// Looking costs nothing and changes nothing, while libpulse, asked to find a server on its own,
// sets up the runtime directory it looks in, even where no server runs.
std::optional<std::string> PulseServers();

// Whether libpulse may be left to the user's PULSE_COOKIE, which it reads before any cookie we
// give it, making the file when it is not there and rewriting it when it holds less than a
// cookie of `cookieBytes`: unset, or a regular file with a whole cookie in it. A named pipe
// would block it, for ever. Looking opens nothing.
bool UserCookieIsHarmless(std::size_t cookieBytes);

}  // namespace fw
