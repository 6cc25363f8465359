/*
 * Fetches a CVS project's data files into a local folder, and adds and commits changes to them
 * through `CallCvs`. `ValidCvsProject` ties the steps together: it checks host and module,
 * downloads, and on failure creates the module tree and downloads again. What it finds out stays
 * in `settings_` and `session_`. On a read-only connection, downloads, uploads and commits skip
 * the server and count as successful.
 */
#include "orvcore/remote/cvs/CvsDataFiles.h"

#include <algorithm>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/cvs/CvsServerDef.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/CvsTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "runners/cvs/Entries.h"

namespace orvane {

bool CvsUtils::StpLocalDirIsSafe() const {
    const auto isDots = [](std::string_view part) { return part == "." || part == ".."; };
    // Splits at both kinds of slash, so `a/../b` is refused however it is written, while `a/b..c`
    // passes, since only a whole part made of dots counts.
    const std::vector<std::string_view> parts = Tokens(GetModule(), "\\/");
    return !isDots(GetHost()) && !parts.empty() && std::ranges::none_of(parts, isDots);
}

bool CvsUtils::DownloadStpFiles(ProjectData& project) {
    CvsUtils& connection = project.prm.cvs;
    if (!connection.StpLocalDirIsSafe()) return false;

    // Parameters that were copied from another project still name that one.
    if (connection.settings_.project != &project) {
        // `StpLocalDir` depends on the project bound in `settings_`, so both paths are found by
        // switching it. The second switch must stay, as the download below works for the new
        // project.
        connection.settings_.project = nullptr;
        const std::string unbound = connection.StpLocalDir(true);
        connection.settings_.project = &project;
        const std::string bound = connection.StpLocalDir(true);
        if (files::IsFolder(unbound) && !IsSamePath(unbound, bound)) {
            // A read-only connection has nowhere else to get its files from.
            if (!connection.IsReadOnly() || Verify(files::DirectoryCopy(unbound, bound)))
                files::RemoveDirectory(unbound);
        }
    }
    return connection.DownloadStpFiles();
}

bool CvsUtils::DownloadStpFiles() {
    // Reset first, so that a failed download does not leave a yes from an earlier one.
    settings_.adminSupported = false;
    if (IsReadOnly()) return true;

    SetFlagsByServerVersion();
    // Clears the old copy, so that files gone from the server do not linger beside those checked
    // out.
    files::RemoveDirectory(StpLocalPath());
    if (!CoModule(StpLocalDir(false), Concat(GetModule(), StpRepDir), {}, false)) return false;
    settings_.adminSupported = AdminLogSupport(StpLocalDir(true), CvsRoot());
    return true;
}

bool CvsUtils::UploadStpFile(std::string_view name, bool force) {
    const std::string folder = StpLocalPath();
    // An entry means that CVS already knows the file, so a second add is left out; `force` skips
    // that test.
    if (IsReadOnly() || (!force && cvs::Entries(folder).Find(name) != nullptr)) return true;
    return Verify(Succeeded(CallCvs({{"add", NameArgument(name)}, folder})));
}

bool CvsUtils::CommitStpFile() {
    return IsReadOnly() || Verify(Succeeded(CallCvs({{"commit", "-mSetup changed"}, StpLocalPath()})));
}

std::optional<bool> CvsUtils::ModuleOnServer() {
    const Scratch listing = Scratch::NewFile("cvsls", ".txt");
    // Without the second try of `CallCvs`, which logs in again after any failure.
    if (Succeeded(DoCallCvs({.arguments = {"ls", NameArgument(GetModule())}, .outFile = listing.Path()}, CvsRoot()))) {
        return true;
    }
    // Only this message counts as proof of absence. Any other failure gives no answer.
    if (Contains(GetLastError(), "cannot find module")) return false;
    return std::nullopt;
}

bool CvsUtils::ValidCvsProject() {
    if (!StpLocalDirIsSafe()) {
        ShowError(Text::CvsConnectionFailed, CvsRoot().Shown(), Text::InvalidCvsHostOrModule);
        return false;
    }
    if (DownloadStpFiles()) return true;
    // Must be asked before `CreateCvsModuleTree`, after which the module may exist. An empty
    // answer does not equal false, so neither flag below is set when the server gave none.
    const std::optional<bool> moduleWasThere = ModuleOnServer();
    session_.moduleWasMissing = moduleWasThere == false;
    if (CreateCvsModuleTree(CvsRoot(), Concat(GetModule(), StpRepDir)) && DownloadStpFiles()) {
        session_.createdModule = moduleWasThere == false;
        return true;
    }

    const std::string error = GetLastError();
    if (Contains(error, "requires write access") &&
        Ask(Severity::Information, Text::OfferReadOnlyCvs, CvsRoot().Shown())) {
        SetSaveAdminData(false);
        return true;
    }
    ShowError(Text::CvsConnectionFailed, CvsRoot().Shown(), Format(Text::VerifyCvsRepository, error, GetRepRoot()));
    return false;
}

bool CvsDataFiles::DownloadStpFiles(ProjectData& project) {
    return CvsUtils::DownloadStpFiles(project);
}

bool CvsDataFiles::UploadStpFile(CvsUtils& connection, std::string_view name) {
    return connection.UploadStpFile(name, false);
}

bool CvsDataFiles::CommitStpFile(CvsUtils& connection) {
    return connection.CommitStpFile();
}

bool CvsDataFiles::IsOpenSource(std::string_view host) {
    return RCSSetup::GetCvsServerDefManager().IsOpenSource(host);
}

}  // namespace orvane
