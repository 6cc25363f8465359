/*
 * Declares the adapter that lets code written against InternetStore reach the web component. It
 * adds no fields, so the server parameters come in with the calls that need them, and changes go
 * back through the same reference.
 */
#pragma once

#include <string>
#include <string_view>

#include "orvcore/projects/RemoteStores.h"

namespace orvane {

/// Answers the project model's questions through `IisUtils`.
class IisStore : public InternetStore {
public:
    bool DownloadStpFiles(RemoteFolderParams& server, UserGroup::Permissions& rights) override;
    bool UploadStpFile(RemoteFolderParams& server, std::string_view path) override;
    std::string GetPrjHierarchyFile(RemoteFolderParams& server) override;
    // Overwrites User and Password with the login remembered for server.Host.
    void GetDefaultUser(RemoteFolderParams& server) override;
    bool CreateProject(RemoteFolderParams& server, std::string_view workRoot, std::string& error) override;
    std::string GetEventLog(RemoteFolderParams& server) override;
    bool ResetEventLog(RemoteFolderParams& server) override;
    std::string GetStpFilesInOneFile(std::string_view folder, UserGroup::Permissions rights,
                                     std::string_view rootFolder) override;
};

}  // namespace orvane
