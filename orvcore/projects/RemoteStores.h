#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "orvcore/projects/UserGroup.h"
#include "orvcore/util/CStrMap.h"

// What the project model asks of the servers that hold remote projects (see Seam.h). With no implementation installed
// the server cannot be reached. An FTP project has a connection of its own: see FtpConnection.h.
namespace orvane {

class CvsUtils;
class ProjectData;
class ProjectPrm;
struct RemoteFolderParams;

/// The data files of a CVS project, which are checked out into `CvsUtils::StpLocalPath`.
class CvsStore {
public:
    virtual ~CvsStore() = default;

    virtual bool DownloadStpFiles(ProjectData& /*project*/) { return false; }
    /// Makes a file that was written there known to the server, ready for `CommitStpFile`.
    virtual bool UploadStpFile(CvsUtils& /*connection*/, std::string_view /*name*/) { return false; }
    virtual bool CommitStpFile(CvsUtils& /*connection*/) { return false; }
    /// Whether the server definitions mark this root as an open-source server.
    virtual bool IsOpenSource(std::string_view /*host*/) { return false; }
};

/// The data files of an Internet project, which are copied to `RemoteFolderParams::StpLocalPath`.
class InternetStore {
public:
    virtual ~InternetStore() = default;

    /// Logs in, which may change the login in `server`, and fetches the files and the user's `rights`.
    virtual bool DownloadStpFiles(RemoteFolderParams& /*server*/, UserGroup::Permissions& /*rights*/) { return false; }
    virtual bool UploadStpFile(RemoteFolderParams& /*server*/, std::string_view /*path*/) { return false; }
    /// The path of a scratch copy of the project's numbered hierarchy; empty on failure.
    virtual std::string GetPrjHierarchyFile(RemoteFolderParams& /*server*/) { return {}; }
    /// Puts the login remembered for the host of `server` into it.
    virtual void GetDefaultUser(RemoteFolderParams& /*server*/) {}
    /// Connects to the project on the server, creating it there when it is new. `error` says why that failed.
    virtual bool CreateProject(RemoteFolderParams& /*server*/, std::string_view /*workRoot*/, std::string& error) {
        error = "The server cannot be reached.";
        return false;
    }
    /// The path of a scratch copy of the project's event log; empty on failure.
    virtual std::string GetEventLog(RemoteFolderParams& /*server*/) { return {}; }
    virtual bool ResetEventLog(RemoteFolderParams& /*server*/) { return false; }
    /// On the server: the path of a bundle of the data files in `folder`; empty on failure.
    virtual std::string GetStpFilesInOneFile(std::string_view /*folder*/, UserGroup::Permissions /*rights*/,
                                             std::string_view /*rootFolder*/) {
        return {};
    }
};

class SourceSafeStore {
public:
    virtual ~SourceSafeStore() = default;

    virtual bool EnumProjectItems(ProjectData& /*project*/, const std::function<void(std::string_view)>& /*report*/,
                                  const CStrMap<int>* /*exclusions*/) {
        return false;
    }
    /// The working folder that the database names for the project of these parameters; empty when there is none.
    virtual std::string OpenProject(const ProjectPrm& /*prm*/) { return {}; }
    /// Copies every file of the project `source`, with its history, into the project `target`. Without
    /// `writeRevisionTags`, Office documents arrive untouched. True when the import ran to its end.
    virtual bool ImportProject(std::string_view /*source*/, std::string_view /*target*/, bool /*writeRevisionTags*/) {
        return false;
    }
};

}  // namespace orvane
