#include "orvcore/app/PlugIns.h"

#include <mutex>

#include "runners/rcs/Runner.h"

namespace orvane {

void InstallPlugIns() {
    static std::once_flag once;
    std::call_once(once, [] { rcs::RegisterRunner(); });
}

}  // namespace orvane
