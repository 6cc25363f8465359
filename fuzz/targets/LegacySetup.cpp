#include "fuzz/Target.h"
#include "tests/support/LegacyFile.h"

namespace orvane::fuzz {

std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    for (const int build : {76, 130, 165, 204, 285}) seeds.push_back(test::LegacyFile(build).Bytes());
    return seeds;
}

void Feed(std::string_view bytes) {
    LoadWith(Repository().Root("ORVANE.stp"), bytes);
}

}  // namespace orvane::fuzz
