/*
 * Carries each call of the project model to a short-lived IisUtils built from the caller's server
 * parameters, or to one of its static functions. The client works on its own copy of the
 * parameters and dies with the call, so whatever must survive, such as an accepted login or an
 * error text, is copied out before returning.
 */
#include "orvcore/remote/internet/IisStore.h"

#include "orvcore/remote/internet/IisUtils.h"
#include "orvcore/util/text/CvsTexts.h"
#include "platform/Messages.h"

namespace orvane {

bool IisStore::DownloadStpFiles(RemoteFolderParams& server, UserGroup::Permissions& rights) {
    IisUtils client(server);
    const bool downloaded = client.DownloadStpFiles(rights);
    // Copied back even when the download failed, since the login before it may have succeeded.
    server = client.Server();
    return downloaded;
}

bool IisStore::UploadStpFile(RemoteFolderParams& server, std::string_view path) {
    return IisUtils(server).UploadStpFile(path);
}

std::string IisStore::GetPrjHierarchyFile(RemoteFolderParams& server) {
    return IisUtils(server).GetPrjHierarchyFile().Release();
}

void IisStore::GetDefaultUser(RemoteFolderParams& server) {
    const IisUtils::Credentials login = IisUtils::GetDefaultUser(server.Host);
    server.User = login.user;
    server.Password = login.password;
}

bool IisStore::CreateProject(RemoteFolderParams& server, std::string_view workRoot, std::string& error) {
    IisUtils client(server);
    const bool created = client.CreateProject(workRoot);
    // The client may fail without an error text, for instance on an empty workRoot; the caller
    // then gets the general message.
    error = created || !client.Error().empty() ? client.Error() : Format(Text::UnknownDownloadError);
    return created;
}

std::string IisStore::GetEventLog(RemoteFolderParams& server) {
    return IisUtils(server).GetEventLog().Release();
}

bool IisStore::ResetEventLog(RemoteFolderParams& server) {
    return IisUtils(server).ResetEventLog();
}

std::string IisStore::GetStpFilesInOneFile(std::string_view folder, UserGroup::Permissions rights,
                                           std::string_view rootFolder) {
    return IisUtils::GetStpFilesInOneFile(folder, rights, rootFolder);
}

}  // namespace orvane
