#include "fuzz/Target.h"
#include "platform/CArchive.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::fuzz {

std::vector<std::string> Seeds() {
    constexpr std::uint32_t Version = RCSSetup::BuildToArcVer(RCSSetup::CurrentBuild());
    test::Workstation ann(Repository(), "ann");
    ann.Add("plan.txt", "one\r\n");
    CArchive archive = CArchive::Storing();
    archive.WriteDword(Version);
    ann.Open("plan.txt").Serialize(archive, Version);
    return {archive.Bytes()};
}

void Feed(std::string_view bytes) {
    try {
        CArchive archive = CArchive::Loading(std::string(bytes));
        RCSFile file;
        file.Serialize(archive, archive.ReadDword());
        file.GetStatus();
        file.GetDisplayStatus();
    } catch (const CArchiveException&) {
    }
}

}  // namespace orvane::fuzz
