// What all files of a process share.

#include "orvcore/core/backend/RawRcsFileActions.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/CvsUtils.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane {
namespace {

// The registry value comes first, then the system's temp folder where that is empty, and a fixed
// folder where the chosen one cannot be created. Whichever it is, the result ends in a backslash.
std::string ChooseTempFolder() {
    std::string folder = ProductKey(Hive::Machine).GetString("ExternalUserRoot");
    if (folder.empty()) folder = GetSystemTempFolder();
    if (!files::CreateDirectory(folder)) {
        folder = "C:\\Temp\\";
        files::CreateDirectory(folder);
    }
    return folder.ends_with('\\') ? folder : folder + '\\';
}

}  // namespace

RCSFile RCSFile::NullItem;

// Has to run before GetTempName and GetScratchName, which both build on TempPath.
void RCSFile::Initialize() {
    TempPath = ChooseTempFolder();
    // A process that was killed had no time to take its scratch folders away.
    RemoveScratchOfEndedProcesses();
    adjustNamesCase = RCSSetup::GetUserKey("AdjustNamesCase", 1) != 0;
    saveBranchMergeInfo = RCSSetup::GetUserKey("SaveBranchMergeInfo", 1) != 0;
    // Any value but 0 gives a step of 2, as CVS numbers its branches evenly: 1.5.2, then 1.5.4.
    BranchStep = RCSSetup::GetUserKey("CvsBranchNum", 0) != 0 ? 2 : 1;
    MaxSingleBranchNum = RCSSetup::GetUserKey("MaxSingleBranchNum", 100);
    useImprovedCheckTimeLocal = RCSSetup::GetUserKey("UseImprovedCheckTimeLocal", 1) != 0;

    CvsUtils::InitStaticData();
    RawRcsFileActions::InitStaticData();
    LsFileCache::InitStaticData();
    // Makes the listings too, if nothing in the process has used them yet; they then stay until it
    // ends.
    ResetWorkFolderListings();
}

void RCSFile::StaticCleanup() {
    ReleaseFilter();
}

// The extension comes without its dot, so "txt" gives ".txt" and an empty one gives ".tmp".
std::string RCSFile::GetTempName(std::string_view prefix, std::string_view extension) {
    return orvane::GetTempName(TempPath, prefix, Concat(".", extension.empty() ? "tmp" : extension));
}

std::string RCSFile::GetScratchName(std::string_view prefix, std::string_view extension) {
    return orvane::GetScratchName(TempPath, prefix, Concat(".", extension.empty() ? "tmp" : extension));
}

std::string_view RCSFile::GetInitialRevisionDscr() {
    return Text::InitialRevision.text;
}

std::string_view RCSFile::GetBranchAnchorDscr() {
    return Text::BranchAnchor.text;
}

// True does not prove that the folder exists: the user is asked only when creating it failed, and
// may choose to go on without it.
bool InitDirectory(std::string_view folder) {
    return files::CreateDirectory(folder) || Ask(Text::ContinueWithoutFolder, folder);
}

}  // namespace orvane
