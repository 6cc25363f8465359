#pragma once

#include <chrono>
#include <cstddef>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvcore/core/backend/Requests.h"
#include "orvcore/projects/RemoteFolderParams.h"
#include "orvcore/projects/UserGroup.h"
#include "orvcore/util/CStrMap.h"
#include "platform/TempFiles.h"
#include "platform/net/AspCommand.h"

namespace orvane {

struct SearchPrm;

/// The client of the web component that serves Internet repositories (see docs/internet-protocol.md).
///
/// Each operation is one request on behalf of `Server().User` about the project `Server().Module`; a `file` is relative
/// to that project's work root. The session belongs to the process: `Login` opens it and nothing renews it.
/// A `Scratch` result is a local copy of the server's answer, and empty on failure. Nothing here throws, and only the
/// members that say so show a message.
class IisUtils {
public:
    explicit IisUtils(RemoteFolderParams server) : server_(std::move(server)) {}

    /// With the login that the server last accepted.
    const RemoteFolderParams& Server() const { return server_; }
    /// Why the last request failed, where that is known. After a login, also the server's greeting.
    const std::string& Error() const { return error_; }

    // ---- Addresses, packing and places (IisUtils.cpp)

    /// A typed address as that of the component's base folder, with the scheme that `ssl` asks for.
    static std::string ValidateHost(std::string_view url, bool ssl);
    /// The address up to its last "/", without the scheme.
    std::string GetPureHost() const;
    /// The upload page, relative to `GetPureHost`.
    std::string GetUploadHandlerUrl() const;

    /// Each gives the path of its result, beside the file: with ".gz" added, or without its extension. Empty on
    /// failure. `UnPackFile` takes nothing but gzip, and deletes it in either case.
    static std::string PackFile(std::string_view path, bool deleteSource);
    static std::string UnPackFile(std::string_view path);
    /// Posts a packed copy, and gives the name under which the server keeps it for the next request.
    std::optional<std::string> UploadFile(std::string_view path);

    /// A path, and a new folder, where a program keeps transfer files of a kind. Without `name`, an unused one.
    static std::string GetTempPathA(std::string_view kind, std::string_view root, std::string_view name);
    static std::string GetTempDirectory(std::string_view kind, std::string_view root);

    // ---- Logging in (IisLogin.cpp)

    struct Credentials {
        std::string user;
        std::string password;
    };
    bool DoLogin(const Credentials& login);
    /// Starts from the remembered login, and asks and shows refusals until the server accepts or the user cancels.
    bool Login(bool forceDialog = false);
    /// Without `rememberPassword`, one that was remembered before stays.
    static void SetDefaultUser(std::string_view url, const Credentials& login, bool rememberPassword);
    /// With nobody remembered, the current user without a password.
    static Credentials GetDefaultUser(std::string_view url);

    // ---- One document (IisOperations.cpp)

    /// One file-data line; an empty file for a document without an archive.
    Scratch GetHead(std::string_view file);
    /// Replaces `request.outFile`, which a failure leaves as it was.
    bool CheckOut(std::string_view file, const CheckOutRequest& request);
    bool CheckIn(std::string_view file, std::string_view packName, const CheckInRequest& request);
    bool DoLock(std::string_view file, bool lock);
    bool RemoveLockFile(std::string_view file);
    bool DeleteRcsFile(std::string_view file);
    bool Rename(std::string_view file, std::string_view newFile, bool renameWorkFile);
    bool SoftDelete(std::string_view file, bool deleted, std::string_view message);
    bool DoAdmin(std::string_view file, std::string_view option1, std::string_view option2);
    Scratch GetRevisionInfo(std::string_view file);
    Scratch DisplayRlog(std::string_view file);
    Scratch Annotate(std::string_view file, std::string_view revision, AnnotateColumns columns);
    Scratch GetMergeInfo(std::string_view file, std::string_view branch, std::time_t lastMergeTime);

    // ---- The project (IisProject.cpp). `root` is its work root on this workstation.

    bool ConnectToExistingPrj();
    /// True also for a project that exists, which needs no `folder`.
    bool CreateProject(std::string_view folder);
    /// The server keeps the branch for each user.
    bool SetBranch(std::string_view branch);
    bool GetMstFile(std::string_view milestone, bool recalculate, std::string_view path);
    /// With this workstation's paths in place of the server's.
    Scratch GetMstReport(std::string_view milestone, std::string_view root);
    Scratch GetEventLog();
    bool ResetEventLog();
    Scratch GetPrjHierarchyFile();
    std::string GetRcsDirPermitions();
    std::string ServerWorkDir();
    /// A `CArchive` of a DWORD count and the work paths of that many documents.
    Scratch Search(const SearchPrm& request, std::string_view root);

    // These three show why they failed.

    /// A file-data line for each document of a folder, with `scan` of its sub-folders too; without one, of the project.
    Scratch ProjectList(bool scan, std::string_view filterFolder);
    /// Adds the lower-case work path of each of them, with the value 1.
    bool ProjectListInMap(CStrMap<int>& map, bool scan, std::string_view folder, std::string_view root);
    /// A line "name|master" for each of the server's projects.
    Scratch GetProjectListEx();

    /// The work path for a name that the server sent; nothing for one that would leave the root.
    static std::optional<std::string> WorkPathOf(std::string_view root, std::string_view name);
    /// The name that the server knows a work path by, which is under `root`.
    static std::string_view RelativeName(std::string_view root, std::string_view path);

    // ---- The project's data files, which travel as one bundle (IisBundle.cpp)

    /// Bundles the four files of `folder` below `rootFolder`. Gives the bundle's path; empty when one is missing.
    static std::string GetStpFilesInOneFile(std::string_view folder, UserGroup::Permissions rights,
                                            std::string_view rootFolder);
    /// Splits a bundle into `folder`. True when it held four files. `rights` is set once the first line is read.
    static bool CreateAllStpFiles(std::string_view bundle, std::string_view folder, UserGroup::Permissions& rights);
    /// Logs in, shows the server's greeting, and fetches the files into `RemoteFolderParams::StpLocalPath`.
    bool DownloadStpFiles(UserGroup::Permissions& rights);
    /// Takes a bundle, or one of the four files.
    bool UploadStpFile(std::string_view path);

    // ---- Many documents in one exchange (IisTransfers.cpp). `paths` are work paths under `root`.

    using Paths = std::vector<std::string>;

    bool UploadAndUnzip(const Paths& paths, std::string_view root, std::string& reply);
    bool UnzipServerFile(std::string_view packName, std::string& reply);
    /// Shows the server's refusal.
    bool AddFiles(const Paths& paths, std::string_view root, const CreateRequest& request);
    bool CheckInFiles(const Paths& paths, std::string_view root, const CheckInRequest& request, TimeMode timeMode);

    struct CoFilesRequest {
        bool changeLock = false;
        bool lock = false;
        bool download = true;       ///< Replace the files under `root`.
        bool relativePaths = true;  ///< Name them to the server without `root`.
    };
    bool CoFiles(const Paths& paths, std::string_view root, const CoFilesRequest& request);
    /// Appends to `modified` what the server picks from a file of names.
    bool FilterModifiedFiles(Paths& modified, std::string_view listFile);
    /// A zip of what a file of names asks for. That file is deleted once the server has been asked.
    Scratch DownloadFiles(std::string_view listFile);
    /// Appends the lines that are not empty.
    static bool GetFiles(std::string_view listFile, Paths& lines);
    bool UploadFileTimes(std::string_view text);
    /// The modification time in decimal, or "-1".
    static std::string GetFileSignuture(std::string_view path);

private:
    static constexpr std::chrono::seconds ShortTimeOut{15};
    static constexpr std::chrono::seconds LongTimeOut{120};

    struct Parameter {
        std::string_view name;
        std::string_view value;
    };
    struct Reply {
        net::AspCommand::Status status;
        std::string text;  ///< Empty unless the server answered.

        bool IsOk() const;
    };

    static std::string_view Bool2Str(bool value) { return value ? "true" : ""; }
    Parameter Project() const { return {"project", server_.Module}; }
    Parameter Worker() const { return {"IDWorker", server_.User}; }

    Reply CallIisAsp(std::string_view operation, std::initializer_list<Parameter> parameters,
                     std::chrono::seconds timeOut = ShortTimeOut);
    /// The packed file that a reply names, unpacked. A reply that names none is a refusal, and becomes the error.
    Scratch GetIisAspReply(const Reply& reply);
    Scratch Download(std::string_view name);
    bool DownloadAndUnPack(std::string_view name, std::string_view target);
    bool Post(std::string_view path);

    Scratch ShowingFailure(Scratch listing) const;
    std::string ServerUserProjectWorkDir();
    bool HandleStpFileUploaded(std::string_view packName);
    /// Posts the files as one zip, showing progress, and gives its pack name.
    std::optional<std::string> UploadOp(const Paths& paths, std::string_view root);

    RemoteFolderParams server_;
    std::string error_;
};

}  // namespace orvane
