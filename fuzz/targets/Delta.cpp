#include "fuzz/Target.h"
#include "orvcore/pack/BinDiff.h"
#include "platform/Strings.h"
#include "tests/support/RandomBytes.h"

namespace orvane::fuzz {

std::vector<std::string> Seeds() {
    const std::string older = test::RandomBytes(300, 1);
    const std::string newer = older.substr(100) + "new" + older;
    return {Concat(older, Between, COXBinDiffCalculator().CreateDiff(older, newer)), Concat(older, Between, newer)};
}

/// The second half serves both as a delta and as a file to make one for.
void Feed(std::string_view bytes) {
    const auto [first, second] = Halves(bytes);
    const COXBinDiffCalculator calculator;
    try {
        calculator.ApplyDiff(first, second);
    } catch (const BinDiffError&) {
    }
    if (calculator.ApplyDiff(first, calculator.CreateDiff(first, second)) != second)
        throw std::logic_error("lost bytes");
}

}  // namespace orvane::fuzz
