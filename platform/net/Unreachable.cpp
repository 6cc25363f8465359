/*
 * Keeps one process-wide note of the latest failure to reach a server, under a mutex, and hands
 * out copies of it.
 */
#include "platform/net/Unreachable.h"

#include <mutex>

namespace orvane::net {
namespace {

std::mutex guard;
std::optional<Unreachable> last;

}  // namespace

void NoteUnreachable(Unreachable what) {
    const std::scoped_lock lock(guard);
    last = std::move(what);
}

void NoteReached() {
    const std::scoped_lock lock(guard);
    last.reset();
}

std::optional<Unreachable> LastUnreachable() {
    const std::scoped_lock lock(guard);
    return last;
}

}  // namespace orvane::net
