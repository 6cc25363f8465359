#include "orvcore/setup/DamagedHives.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Files.h"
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
    if (hive.file == HiveFilePath(Hive::User)) {
        return Format(Text::UserHiveRejoin, RejoinCommand(ProjectsThatLostTheirWorkFolder(hive.keptAs)));
    }
    if (hive.file == HiveFilePath(Hive::Machine)) return Format(Text::MachineHiveRejoin, RejoinCommand({}));
    return {};
}

/// The value that names a project's work folder on its trunk, in the project's key of the product's key.
constexpr std::string_view WorkFolderValue = "\"WorkFolder\" = ";

}  // namespace

std::vector<std::string> ProjectsThatLostTheirWorkFolder(std::string_view keptAs) {
    // The damaged bytes are read as lines, as far as they go: a project's key, and the start of its value, tell.
    const std::optional<std::string> damaged = files::Read(FromHostPath(keptAs));
    if (!damaged) return {};
    const std::string projectKeys = Concat("[", ProductKeyPath, "\\");
    const RegKey present = ProductKey(Hive::User);
    std::vector<std::string> lost;
    std::string project;
    for (const std::string_view line : Tokens(*damaged, "\r\n")) {
        if (line.starts_with('[')) {
            const std::optional<std::string_view> name = AfterPrefix(line, projectKeys);
            project = name && name->ends_with(']') ? std::string(name->substr(0, name->size() - 1)) : std::string();
        } else if (!project.empty() && line.starts_with(WorkFolderValue) &&
                   !present.SubKey(project).FindString("WorkFolder") &&
                   std::ranges::find(lost, project) == lost.end()) {
            lost.push_back(project);
        }
    }
    return lost;
}

std::string RejoinCommand(const std::vector<std::string>& projects, std::string_view where) {
    const std::string master = RCSSetup::GetSetupFileName();
    const std::string repository = !where.empty()   ? std::string(where)
                                   : master.empty() ? std::string("WHERE")
                                                    : DisplayPath(GetFolderOfPath(master));
    if (projects.size() == 1) return Concat("'orvane init --repository ", repository, " --project ", projects[0], "'");
    const std::string command = Concat("'orvane init --repository ", repository, " --project NAME'");
    return projects.empty() ? command : Concat(command, " (NAME being one of ", Join(projects, ", "), ")");
}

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
