#pragma once

#include <optional>
#include <string>

// A repository's server, or the folder of a local one, that this process could not reach. What reaches for it notes
// why; a host says it once, in its own words, where the library would tell of the failure at every attempt.
namespace orvane::net {

struct Unreachable {
    std::string where;  ///< "the FTP server host:port", "the CVS repository /srv/cvs" and the like.
    std::string why;    ///< In the system's words, such as "Connection refused".
    /// It took the connection and then said nothing for this many seconds; 0 when it did not come to that.
    int silentSeconds = 0;
};

/// The last word wins.
void NoteUnreachable(Unreachable what);
/// After a connection that worked, nothing is unreachable any more.
void NoteReached();
std::optional<Unreachable> LastUnreachable();

}  // namespace orvane::net
