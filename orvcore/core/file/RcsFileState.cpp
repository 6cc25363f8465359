#include "orvcore/core/file/RcsFileState.h"

#include "platform/Clock.h"

namespace orvane {

void SeenTime::Note(std::time_t time) {
    time_ = time;
    settled_ = time > 0 && time < Now();
}

}  // namespace orvane
