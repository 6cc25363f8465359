/*
 * Connects libFuzzer to a target: the repository is started once, then each run hands its bytes to
 * `Feed`.
 */
#include <cstdint>

#include "fuzz/Target.h"
#include "orvcore/util/PathUtils.h"
#include "platform/HostPath.h"

using namespace orvane;

/// Puts the seeds into the corpus folder, when that is the last argument.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Repository();
    // Called even with no folder to fill, since some targets prepare in `Seeds` what their `Feed`
    // uses.
    const std::vector<std::string> seeds = fuzz::Seeds();
    const std::string_view last = (*argv)[*argc - 1];
    // "corpus/" receives seed0, seed1 and so on; "corpus" receives nothing.
    if (!last.ends_with('/')) return 0;
    for (std::size_t number = 0; number < seeds.size(); ++number) {
        test::Put(JoinPath(FromHostPath(last), "seed" + std::to_string(number)), seeds[number]);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Feed({reinterpret_cast<const char*>(data), size});
    return 0;
}
