#pragma once

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/projects/LsFileCache.h"
#include "orvcore/util/OperationReturnState.h"

namespace orvane {

/// An archive that the stock program could not read, and why.
struct CvsUnreadableArchive {
    std::string archive;  ///< As the server names it, with the repository's root.
    std::string reason;
};

/// The archive that the stock program's refusal of a command names as unreadable, with why:
/// "cvs [log aborted]: EOF in value in RCS file /root/docs/b.txt,v", or for one that it cannot even open,
/// "cvs [checkout aborted]: Could not map memory to RCS archive /root/docs/b.txt,v: Invalid argument".
std::optional<CvsUnreadableArchive> UnreadableArchiveIn(std::string_view errors);

/// The listings of a CVS project, by work folder. A file's time is the date of its head on the user's branch.
class CvsLsFileCache final : public LsFileCache {
public:
    using LsFileCache::LsFileCache;

    /// Asks with "ls" where that will do, and otherwise, or when it fails, with "log". Only a failed log is shown.
    bool Recalculate(std::string_view folder, bool recursive, const ListingCallback& callback, bool scan) override;
    /// A recursive `Recalculate` that also reports the files of folders which are not checked out here, though "log"
    /// passes over those. A file may be reported twice.
    bool ListTree(std::string_view folder, const ListingCallback& callback);
    /// False inside a folder that CVS keeps for itself.
    bool IsValidFile(std::string_view folder, std::string_view file) const override;

    /// Why the stock program could not read the archive of a work file, when a listing found it damaged. The listing
    /// holds the file, to be asked of the server, and its folder's other files as they are.
    std::optional<std::string> WhyUnreadable(std::string_view path) const;
    /// The work files whose archives a listing below `folder` found damaged.
    std::vector<std::string> UnreadableBelow(std::string_view folder) const;

private:
    struct Request {
        std::string_view folder;
        bool recursive;
        const ListingCallback& callback;
    };

    OperationReturnState RunLs(const Request& request);
    OperationReturnState RunLog(const Request& request);
    /// The archives that the server holds for the request's folder, named as the work files are, relative to it:
    /// "cvs log -R" names them without reading them.
    std::optional<std::vector<std::string>> ArchivesOf(const Request& request);
    /// Adds the names of the files that the server's history holds for the request's folder; some may have no archive.
    void AddFilesOfHistory(const Request& request, std::vector<std::string>& names);
    /// The server's path of the request's folder, as the stock program names its archives, and of the archive of a
    /// work file in it.
    std::string ServerFolder(const Request& request) const;
    std::string ServerArchive(const Request& request, std::string_view name) const;
    /// The work file's name, relative to the request's folder, of an archive below its server's path; none elsewhere.
    std::optional<std::string> NameOfArchive(const Request& request, std::string_view archive) const;
    /// Gives each record of an "rlog" of `names` the line that "log" has, "Working file: NAME".
    void NameWorkFiles(const Request& request, const std::vector<std::string>& names, std::string_view outFile) const;
    /// The archives that the stock program, in the last call, passed over as none, by work path, and why.
    std::map<std::string, std::string> PassedOver(const Request& request) const;
    /// Makes `unreadable` the damaged archives below the request's folder; each stays in the listing, to be asked of
    /// the server.
    void KeepUnreadable(const Request& request, std::map<std::string, std::string> unreadable);
    void ParseLsOutput(const Request& request, std::string_view headPath, std::string_view outFile);
    void ParseLogOutput(const Request& request, std::string_view outFile, std::string_view branch);
    /// Null for a folder that is never listed.
    DirInfo* BeginFolder(std::string_view folder);
    void AddEntry(const Request& request, DirInfo& listing, std::string_view path, HeadInfo head, bool binary);

    std::map<std::string, std::string> unreadable_;  ///< Work path, and the stock program's reason.
};

}  // namespace orvane
