/*
 * Keeps copies of work files in a folder on an FTP server. Each call maps the work path to a
 * server path, logs in with a client of its own, and then sends or deletes the file. No module is
 * set on that client, so paths that do not begin at the root count from the folder in which the
 * login lands.
 */
#include "orvcore/remote/ftp/FtpShadowFolder.h"

#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/LoginWindows.h"
#include "orvcore/remote/ftp/MyFtpClient.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/FtpTexts.h"
#include "platform/Messages.h"
#include "platform/Seam.h"

namespace orvane {
namespace {

bool LogIn(MyFTPClient& client, const RefFolderPrm::FtpParams& server) {
    constexpr int MostRetries = 2;
    FtpLogin login{server.host, server.user, server.password};
    // Three attempts at most: `retries` runs through 0, 1 and 2, and the third failure ends the
    // loop without another prompt.
    for (int retries = 0; !client.Connect(login); ++retries) {
        if (retries == MostRetries) {
            ShowError(Text::CannotAccessFtp);
            return false;
        }
        const auto typed = Installed<LoginWindows>().AskFtpPassword(login.host, login.user);
        if (!typed) return false;
        login.password = *typed;
    }
    return true;
}

/// The copy's path on the server; empty for a file outside the project's work folder.
std::string RemotePath(std::string_view work, const ProjectData& project) {
    const std::string root = project.WorkstationWorkRoot();
    if (!PathStartsWith(work, root)) return {};
    const std::string folder = project.prm.refFolder.GetFtpParams().folder;
    return ToBackslashes(JoinPath(folder.empty() ? "." : folder, work.substr(root.size())));
}

}  // namespace

bool FtpShadowFolder::Copy2FtpReference(std::string_view source, std::string_view work, ProjectData& project) {
    const std::string remote = RemotePath(work, project);
    MyFTPClient client;
    if (remote.empty() || !LogIn(client, project.prm.refFolder.GetFtpParams())) return false;

    // Entering the folder only tests whether it exists. The client must then go back, because
    // `remote` may be relative to `start`; MkDir returns by itself.
    const std::string start = client.GetCurDir();
    const std::string folder = ToSlashes(GetFolderOfPath(remote));
    if (client.ChDir(folder) ? !client.ChDir(start) : !client.MkDir(folder)) {
        ShowError(Text::CannotAccessRemoteFolder, folder);
        return false;
    }
    return client.SendFile(source, remote);
}

void FtpShadowFolder::RemoveFromFtpReference(std::string_view work, ProjectData& project) {
    const std::string remote = RemotePath(work, project);
    MyFTPClient client;
    if (!remote.empty() && LogIn(client, project.prm.refFolder.GetFtpParams())) client.DeleteFileA(remote);
}

}  // namespace orvane
