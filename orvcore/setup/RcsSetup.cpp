#include "orvcore/setup/RcsSetup.h"

#include <fmt/format.h>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Host.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr int MajorVersion = 5;
constexpr int MinorVersion = 1;

}  // namespace

RCSSetup::RCSSetup(bool isNewRepository) : isNew(isNewRepository) {}

RCSSetup& RCSSetup::TheSetup() {
    RCSSetup* loaded = SetupContext::Get().TheSetup();
    return loaded && loaded->IsValid() ? *loaded : NullItem();
}

bool RCSSetup::IsValid() const {
    return Verify(!IsNull()) && Verify(validity_.Holds());
}

RCSSetup& RCSSetup::NullItem() {
    static RCSSetup null;
    return null;
}

bool RCSSetup::SetupLoaded() {
    return SetupContext::Get().TheSetup() != nullptr;
}

RCSSetup& RCSSetup::Begin(bool isNewRepository) {
    InitProductRegistry();
    RCSSetup& setup = SetupContext::Get().SetSetup(std::make_unique<RCSSetup>(isNewRepository));
    setup.sysParam.Reset();
    setup.vssRepositorySupport = GetUserKey("VssRepositorySupport", 0) != 0;
    ProjectData::MasterPrj().prm.SetAllLocallyChanged();
    return setup;
}

RCSSetup& RCSSetup::NewSetup() {
    RCSSetup& setup = Begin(true);
    setup.environment = SetupEnvironment::MultiUser;
    setup.repLocation = RepLocation::Central;
    setup.repositoryRoot = "C:\\RCS";
    setup.programBase = Concat(host::ProgramFilesFolder(), Text::ProductFolder.text);
    ProjectData::MasterPrj().prm.CreateDefaultGroups();
    return setup;
}

int RCSSetup::ArcVerToBuild(std::uint32_t version) {
    constexpr std::uint32_t buildBits = 0xFFFF;
    if ((version & ~buildBits) == ArcVerMark) return static_cast<int>(version & buildBits);

    // Before the mark, each release counted its builds from a base of its own.
    for (const std::uint32_t base : {20500U, 20000U, 10200U}) {
        if (version > base) return static_cast<int>(version - base);
    }
    constexpr std::uint32_t firstBase = 10000;
    return static_cast<int>(version - firstBase);
}

std::string RCSSetup::GetVersion(bool withSuffix) {
    return fmt::format("{}.{}.{}{}", MajorVersion, MinorVersion, CurrentBuild(), withSuffix ? BetaVer() : "");
}

std::string RCSSetup::GetVerTag() {
    return fmt::format("{}.0", CurrentBuild());
}

}  // namespace orvane
