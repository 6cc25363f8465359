// Feeds a target its seeds, whole and cut short, so that it keeps working between fuzzing runs.

#include <gtest/gtest.h>

#include "fuzz/Target.h"
#include "platform/Files.h"

int main() {
    using namespace orvane;
    constexpr std::size_t Cuts = 8;
    const std::string sandbox = fuzz::Repository().Path();
    for (const std::string& seed : fuzz::Seeds()) {
        for (std::size_t cut = 0; cut <= Cuts; ++cut) fuzz::Feed(seed.substr(0, seed.size() * cut / Cuts));
    }
    files::RemoveDirectory(sandbox);
    return testing::UnitTest::GetInstance()->Failed() ? 1 : 0;
}
