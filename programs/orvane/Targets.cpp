#include "programs/orvane/Targets.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "programs/orvane/Cvs.h"
#include "programs/orvane/Ftp.h"
#include "programs/orvane/Internet.h"
#include "programs/orvane/SourceSafe.h"
#include "programs/orvane/Terminal.h"

namespace orvane::cli {
namespace {

/// Names in order without regard to case, each there once in any letter case.
using Names = std::vector<std::string>;

struct Listing {
    Names files;
    Names folders;
    bool complete = true;
};

bool IsControl(char c) {
    return static_cast<unsigned char>(c) < ' ';
}

const ProjectPrm& PrmOf(const std::string& workPath) {
    return ProjectData::LookupByWorkRoot(workPath).project.prm;
}

/// False when the name, in any letter case, is there already. A listing comes in order, so a name mostly goes last.
/// The name is left as it was when false.
bool AddInOrder(Names& names, std::string&& name) {
    const int order = names.empty() ? -1 : CompareNoCase(names.back(), name);
    if (order < 0) {
        names.push_back(std::move(name));
        return true;
    }
    if (order == 0) return false;
    const auto at = std::ranges::lower_bound(names, name, LessNoCase());
    if (!LessNoCase()(name, *at)) return false;
    names.insert(at, std::move(name));
    return true;
}

/// Adds `more` to `names`, but for those there already in any letter case; of names equal but for case in `more`, the
/// first, which are moved from `more`. `more` mostly comes in order, as from a listing: it is sorted only when it does
/// not.
void Merge(Names& names, Names& more) {
    const auto same = [](const std::string& a, const std::string& b) { return EqualsNoCase(a, b); };
    // Mostly the archives are those of the work files, one for one.
    if (more.empty() || std::ranges::equal(names, more, same)) return;
    Names merged;
    merged.reserve(names.size() + more.size());
    bool inOrder = true;
    auto next = names.begin();
    for (std::string& name : more) {
        int order = -1;
        while (next != names.end() && (order = CompareNoCase(*next, name)) < 0) merged.push_back(std::move(*next++));
        if (next != names.end() && order == 0) {
            merged.push_back(std::move(*next++));
            continue;
        }
        // Unless `more` is out of order, what came last is the name before it in `more`.
        const int after = merged.empty() ? -1 : CompareNoCase(merged.back(), name);
        if (after == 0) continue;
        inOrder &= after < 0;
        merged.push_back(std::move(name));
    }
    std::move(next, names.end(), std::back_inserter(merged));
    if (!inOrder) {
        // The one that came first of names equal but for case stays.
        std::ranges::stable_sort(merged, LessNoCase());
        const auto [from, to] = std::ranges::unique(merged, same);
        merged.erase(from, to);
    }
    names = std::move(merged);
}

std::string ArchiveFolderOf(const std::string& workFolder) {
    return RCSFile::GetRCSPath(JoinPath(workFolder, "any")).folder;
}

std::string ShownBelow(const Target& folder, std::string_view name) {
    if (folder.shown == ".") return std::string(name);
    return Concat(folder.shown, folder.shown.ends_with('/') ? "" : "/", name);
}

/// Orvane's own folders may lie inside a work folder, but hold no documents.
bool IsOrvanesOwn(const std::string& path, const std::string& archiveFolder) {
    return IsSamePath(path, archiveFolder) || IsSamePath(path, RCSSetup::TheSetup().repositoryRoot) ||
           DisplayPath(path) == host::Home();
}

using Listings = std::function<void(const std::vector<files::Entry>&)>;

/// Lists the folder with the times of its files, which `keep` hands on to the status that follows: it need not list
/// the folder again. Where some entry cannot be examined, the names alone are listed.
std::vector<files::Entry> Entries(const std::string& folder, Listing& listing, const Listings& keep,
                                  files::ListingsAhead& ahead) {
    std::optional<std::vector<files::Entry>> entries = ahead.Take(folder);
    if (entries) {
        keep(*entries);
        return std::move(*entries);
    }
    if (files::LastError() != files::Error::NotFound) entries = files::List(folder, files::Detail::Kind);
    if (entries) return std::move(*entries);
    if (files::LastError() != files::Error::NotFound) {
        const std::string reason = files::LastErrorText();
        listing.complete = Fail(Concat(DisplayPath(folder), ": ", reason));
    }
    return {};
}

void AddWorkEntries(const Target& folder, const std::string& archiveFolder, Listing& listing,
                    files::ListingsAhead& ahead) {
    const ProjectPrm& prm = PrmOf(folder.work);
    const bool hasLinks = prm.WorkFileMethod == WorkFileHandling::ShadowLink;
    std::set<std::string, LessNoCase> clashing;
    // Most names can be stored, and need no path to say why not.
    const bool plainFolder = std::ranges::none_of(folder.shown, IsControl);
    const auto storable = [&](const std::string& name) {
        const bool plain = plainFolder && std::ranges::none_of(name, [](char c) { return IsControl(c) || c == '\\'; });
        return plain || CanBeStored(name, ShownBelow(folder, name));
    };
    const auto keep = [&](const auto& entries) { RCSFile::NoteWorkFolderListing(folder.work, entries); };
    std::vector<files::Entry> entries = Entries(folder.work, listing, keep, ahead);
    listing.files.reserve(entries.size());
    for (files::Entry& entry : entries) {
        if (entry.isFolder && (entry.isLink || IsOrvanesOwn(JoinPath(folder.work, entry.name), archiveFolder)))
            continue;
        if (IsCvsOwn(entry.name) && prm.IsCvsRepository()) continue;
        if (hasLinks && entry.name.ends_with(RCSFile::ShadowLinkOf({}))) continue;
        Names& names = entry.isFolder ? listing.folders : listing.files;
        if (!storable(entry.name)) {
            listing.complete = false;
        } else if (!AddInOrder(names, std::move(entry.name))) {
            clashing.insert(entry.name);
            listing.complete = Fail(ShownBelow(folder, entry.name) + ": differs from another name only in letter case");
        }
    }
    // The one of them that has an archive comes back with the repository's entries.
    for (const std::string& name : clashing) {
        const auto same = [&name](const std::string& each) { return EqualsNoCase(each, name); };
        std::erase_if(listing.files, same);
        std::erase_if(listing.folders, same);
    }
}

/// `files` is room for the names of archives, kept from folder to folder.
void AddArchiveEntries(const std::string& workFolder, const std::string& archiveFolder, Listing& listing,
                       files::ListingsAhead& ahead, Names& files) {
    const RCSSetup& setup = RCSSetup::TheSetup();
    const std::string sideFolderMark = setup.sysParam.rcsSuffix + ",f";
    auto* const archives =
        dynamic_cast<WinFsLsFileCache*>(&ProjectData::LookupByWorkRoot(workFolder).project.GetFileCache());
    const auto keep = [&](const auto& entries) {
        if (archives) archives->Note(archiveFolder, entries);
    };
    const bool mirrorsWorkFolder = setup.repLocation == RepLocation::Central;
    // One path, its name replaced for each entry.
    std::string path = JoinPath(archiveFolder, "-");
    const std::size_t namedAt = path.size() - 1;
    std::vector<files::Entry> entries = Entries(archiveFolder, listing, keep, ahead);
    files.clear();
    files.reserve(entries.size());
    Names folders;
    for (files::Entry& entry : entries) {
        if (entry.isFolder) {
            if (!entry.isLink && mirrorsWorkFolder && !Contains(entry.name, sideFolderMark))
                folders.push_back(std::move(entry.name));
            continue;
        }
        path.replace(namedAt, std::string::npos, entry.name);
        if (RCSFile::IsRCSName(path)) {
            entry.name.resize(entry.name.size() - RCSSetup::SuffixLength());
            files.push_back(std::move(entry.name));
        }
    }
    Merge(listing.files, files);
    Merge(listing.folders, folders);
}

/// `paths` are relative to the listed folder.
void AddServerEntries(const std::vector<std::string>& paths, Listing& listing) {
    Names files;
    Names folders;
    for (const std::string& path : paths) {
        const std::size_t separator = path.find('\\');
        (separator == std::string::npos ? files : folders).push_back(path.substr(0, separator));
    }
    Merge(listing.files, files);
    Merge(listing.folders, folders);
}

void AddListedEntries(const Target& folder, const std::optional<std::vector<std::string>>& paths, Listing& listing) {
    if (paths) {
        AddServerEntries(*paths, listing);
    } else {
        listing.complete = Fail(folder.shown + ": cannot be listed on the server");
    }
}

/// A kind of repository that keeps its documents away from the work folders, on a server or in a database.
struct ServerKind {
    bool (ProjectPrm::*holds)() const;
    /// What the repository holds for a work folder, as paths relative to it. A path that ends in a backslash, or
    /// that has one inside, lies in a folder below. Nothing when the repository could not be asked.
    std::optional<std::vector<std::string>> (*list)(const std::string& folder);
};

constexpr ServerKind ServerKinds[] = {
    {&ProjectPrm::IsCvsRepository, ListCvsFolder},
    {&ProjectPrm::IsFtpRepository, ListFtpFolder},
    {&ProjectPrm::IsIisRepository, ListInternetFolder},
    {&ProjectPrm::IsVssRepository, ListSourceSafeFolder},
};

/// Null for a project with local archives.
const ServerKind* ServerKindOf(const ProjectPrm& prm) {
    const auto* const kind =
        std::ranges::find_if(ServerKinds, [&prm](const ServerKind& server) { return (prm.*server.holds)(); });
    return kind == std::ranges::end(ServerKinds) ? nullptr : kind;
}

/// Nothing can be added to a SourceSafe database, so the user's other files are no documents.
bool ListsWorkFolder(const ProjectPrm& prm) {
    return !prm.IsVssRepository();
}

/// A project that keeps its archives as files also finds its documents in the folder of their archives.
bool ListsArchiveFolder(const ProjectPrm& prm) {
    return prm.IsRawRcsRepository();
}

/// What the walk lists for a work folder once it gets there.
std::vector<std::string> FoldersListedFor(const std::string& workFolder) {
    const ProjectPrm& prm = PrmOf(workFolder);
    std::vector<std::string> folders;
    if (ListsWorkFolder(prm)) folders.push_back(workFolder);
    if (ListsArchiveFolder(prm)) folders.push_back(ArchiveFolderOf(workFolder));
    return folders;
}

/// A walk of a tree of work folders, which acts on the files of each folder as soon as it is listed.
class Walk {
public:
    Walk(const FilesOfFolder& act, const FoldersComing& coming) : act_(act), coming_(coming) {}

    /// False when something could not be listed, which is reported.
    bool Tree(const Target& folder) {
        const std::string archiveFolder = ArchiveFolderOf(folder.work);
        const ProjectPrm& prm = PrmOf(folder.work);
        // The room that a folder's names and files take is kept for the folder after.
        Listing listing{.files = std::move(spare_.names)};
        listing.files.clear();
        if (ListsWorkFolder(prm)) AddWorkEntries(folder, archiveFolder, listing, ahead_);
        if (ListsArchiveFolder(prm)) AddArchiveEntries(folder.work, archiveFolder, listing, ahead_, spare_.archived);
        if (const ServerKind* server = ServerKindOf(prm)) AddListedEntries(folder, server->list(folder.work), listing);

        const auto below = [&folder](const std::string& name) {
            return Target{JoinPath(folder.work, name), ShownBelow(folder, name), false};
        };
        std::vector<Target> subfolders;
        std::ranges::transform(listing.folders, std::back_inserter(subfolders), below);
        // The folders below are listed while the files here are acted on.
        std::vector<std::string> listedBelow;
        for (const Target& subfolder : subfolders)
            std::ranges::move(FoldersListedFor(subfolder.work), std::back_inserter(listedBelow));
        ahead_.Ask(listedBelow);
        if (coming_ && !subfolders.empty()) {
            std::vector<std::string> comingBelow;
            comingBelow.reserve(subfolders.size());
            std::ranges::transform(subfolders, std::back_inserter(comingBelow), &Target::work);
            coming_(comingBelow);
        }

        std::vector<Target> files = std::move(spare_.files);
        files.clear();
        files.reserve(listing.files.size());
        std::ranges::transform(listing.files, std::back_inserter(files), below);
        stopped_ = !act_(files);
        spare_.names = std::move(listing.files);
        spare_.files = std::move(files);
        for (std::size_t next = 0; next < subfolders.size() && !stopped_; ++next)
            listing.complete &= Tree(subfolders[next]);
        return listing.complete;
    }

private:
    const FilesOfFolder& act_;
    const FoldersComing& coming_;
    files::ListingsAhead ahead_;
    struct {
        Names names;
        Names archived;
        std::vector<Target> files;
    } spare_;
    bool stopped_ = false;
};

}  // namespace

ProjectData& ActiveProjectOf(const std::string& path) {
    return ProjectData::GetProject(ProjectData::LookupByWorkRoot(path).project.ProjectName());
}

bool CanBeStored(std::string_view typed) {
    return CanBeStored(NamesVolume(typed) ? std::string_view() : typed, typed);
}

bool CanBeStored(std::string_view name, std::string_view shown) {
    const bool control = std::ranges::any_of(shown, IsControl);
    if (!control && !Contains(name, "\\")) return true;
    std::string escaped;
    for (const char c : shown) escaped += IsControl(c) ? fmt::format("\\x{:02x}", c) : std::string(1, c);
    return Fail(Concat(escaped, control ? ": a name with a line break or another control character cannot be stored"
                                        : ": a name with a backslash cannot be stored; a backslash separates folders"));
}

std::string Resolve(std::string_view typed) {
    const std::string path = TypedPath(typed);
    const std::optional<std::string> onHost = ToHostPath(path);
    return onHost ? FromHostPath(*onHost) : path;
}

bool IsWorkFolder(const std::string& path) {
    if (const std::optional<files::Info> info = files::Examine(path)) return info->isFolder;
    const ProjectData& project = ProjectData::LookupByWorkRoot(path).project;
    if (ServerKindOf(project.prm) != nullptr) return IsSamePath(path, project.WorkstationWorkRoot());
    return project.prm.IsRawRcsRepository() && files::IsFolder(ArchiveFolderOf(path));
}

bool ForEachFileBelow(const Target& folder, const FilesOfFolder& act, const FoldersComing& coming) {
    return Walk(act, coming).Tree(folder);
}

}  // namespace orvane::cli
