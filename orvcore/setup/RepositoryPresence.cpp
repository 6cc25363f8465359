/*
 * Checks for a repository's master setup file or its backup, and otherwise shows a message that
 * tells a missing folder, such as an unmounted share, from a folder that has lost the file.
 */
#include "orvcore/setup/RepositoryPresence.h"

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace orvane {

bool RepositoryIsThere(const std::string& master) {
    // The backup alone is enough, because `RestoreFromBackup` can bring a missing file back from
    // it.
    if (files::Exists(master) || files::Exists(ReplaceExtension(master, RCSSetup::FileBackupExt))) return true;
    const std::string folder = GetFolderOfPath(master);
    const std::string where = DisplayPath(folder);
    const std::string rejoin = "'orvane init --repository WHERE --project NAME'";
    // The message quotes the last file error, so no other file call should come between this check
    // and the text.
    if (!files::IsFolder(folder)) {
        ShowError(Concat("the repository ", where, " of this workstation is not there (", files::LastErrorText(),
                         "); if its disk or share is not mounted, mount it; if it was moved, join it where it is now "
                         "with ",
                         rejoin));
        return false;
    }
    ShowError(Concat("the folder ", where, " of this workstation's repository holds no ", GetNameOfPath(master),
                     " any more, so it holds no repository; if the repository was moved, join it where it is now "
                     "with ",
                     rejoin));
    return false;
}

}  // namespace orvane
