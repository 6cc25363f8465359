#include "orvcore/setup/DamagedHives.h"

#include <cstddef>
#include <mutex>
#include <string>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

const TextEntry& Why(HiveContent::Damage damage) {
    switch (damage) {
    case HiveContent::Damage::CutShort: return Text::HiveEndsInALine;
    case HiveContent::Damage::Unclosed: return Text::HiveLacksItsEnd;
    case HiveContent::Damage::None:
    case HiveContent::Damage::ForeignBytes: break;
    }
    return Text::HiveHoldsForeignBytes;
}

/// A damaged hive was made anew from what could be read of it, which may lack a work folder or the repository.
std::string Advice(const DamagedHive& hive) {
    const std::string master = RCSSetup::GetSetupFileName();
    const std::string join =
        Concat("'orvane init --repository ",
               master.empty() ? std::string("WHERE") : DisplayPath(GetFolderOfPath(master)), " --project NAME'");
    if (hive.file == HiveFilePath(Hive::User)) return Format(Text::UserHiveRejoin, join);
    if (hive.file == HiveFilePath(Hive::Machine)) return Format(Text::MachineHiveRejoin, join);
    return {};
}

}  // namespace

void TellOfDamagedHives() {
    static std::mutex mutex;
    static std::size_t told = 0;
    const std::lock_guard guard(mutex);
    const std::vector<DamagedHive> found = DamagedHives();
    for (; told < found.size(); ++told) {
        const DamagedHive& hive = found[told];
        ShowWarning(Text::HiveSetAside, hive.file, Format(Why(hive.damage)), hive.keptAs, Advice(hive));
    }
}

}  // namespace orvane
