/*
 * Notes a file's time, which counts as proof only once its second has passed.
 */
#include "orvcore/core/file/RcsFileState.h"

#include "platform/Clock.h"

namespace orvane {

void SeenTime::Note(std::time_t time, Size size, std::uint64_t changed) {
    time_ = time;
    size_ = size;
    changed_ = changed;
    settled_ = time > 0 && time < Now();
}

}  // namespace orvane
