#include "programs/orvane/Targets.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Ahead.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Names.h"
#include "platform/Strings.h"
#include "programs/orvane/Cvs.h"
#include "programs/orvane/FolderRecords.h"
#include "programs/orvane/Ftp.h"
#include "programs/orvane/Internet.h"
#include "programs/orvane/SourceSafe.h"
#include "programs/orvane/Terminal.h"
#include "runners/cvs/WorkFiles.h"

namespace orvane::cli {
namespace {

/// Names in order without regard to case, each there once in any letter case.
using Names = std::vector<std::string>;

/// Work files of a folder whose names are one name to the repository, though their bytes differ. Which of them is the
/// document, or is taken as the one, is known once the repository's names for the folder are.
struct Alike {
    Names work;
    /// The names that the repository stores for them, byte for byte.
    Names stored;
};

struct Listing {
    Names files;
    Names folders;
    bool complete = true;
    /// By `NameKey`. Their names are not among `files` until `SettleAlike` has put back the one that stays.
    std::map<std::string, Alike> alike;
    /// Files that wait for the new name of their document, by their name: see `Target::renamedTo`.
    std::map<std::string, std::string> renamedTo;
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

/// The name of a work file and the name of a document that the repository stores, which are one name once letter case
/// is folded and both are composed, but other bytes.
struct Clash {
    std::string work;
    std::string stored;
};
using Clashes = std::vector<Clash>;

/// Names that are the same once composed, but not in an order without regard to case, do not meet there: those of a
/// folder that has names beyond ASCII are matched by their keys. Of stored names alike, one stays, as of those equal
/// but for case: the work file's own, else the first. The pairs that differ in case alone are left to the order.
void MatchOtherForms(const Names& work, Names& stored, Clashes& clashes) {
    const auto beyondAscii = [](const std::string& name) { return !IsAscii(name); };
    if (std::ranges::none_of(work, beyondAscii) && std::ranges::none_of(stored, beyondAscii)) return;
    std::unordered_map<std::string, const std::string*> workByKey;
    for (const std::string& name : work) workByKey.emplace(NameKey(name), &name);
    std::unordered_map<std::string, std::string> kept;
    for (const std::string& name : stored) {
        std::string key = NameKey(name);
        const auto own = workByKey.find(key);
        if (own != workByKey.end() && *own->second == name) {
            kept.insert_or_assign(std::move(key), name);
        } else {
            kept.try_emplace(std::move(key), name);
        }
    }
    std::erase_if(stored, [&kept](const std::string& name) {
        const std::string& one = kept.at(NameKey(name));
        return one != name && !EqualsNoCase(one, name);
    });
    for (const auto& [key, name] : workByKey) {
        const auto one = kept.find(key);
        if (one != kept.end() && !EqualsNoCase(one->second, *name)) clashes.push_back({*name, one->second});
    }
}

/// Of names in order without regard to case, those that are an earlier one's once composed.
Names LaterOfNamesAlike(const Names& names) {
    Names later;
    if (std::ranges::all_of(names, [](const std::string& name) { return IsAscii(name); })) return later;
    std::unordered_set<std::string> keys;
    for (const std::string& name : names) {
        if (!keys.insert(NameKey(name)).second) later.push_back(name);
    }
    return later;
}

/// Adds `more` to `names`, but for those there already in any letter case; of names equal but for case in `more`, the
/// first, which are moved from `more`. `more` mostly comes in order, as from a listing: it is sorted only when it does
/// not. With `clashes`, `names` are work files, `more` the documents stored, and the pairs that are one name but
/// other bytes are added to `clashes`.
void Merge(Names& names, Names& more, Clashes* clashes = nullptr) {
    const auto same = [](const std::string& a, const std::string& b) { return EqualsNoCase(a, b); };
    if (clashes) MatchOtherForms(names, more, *clashes);
    // Mostly the archives are those of the work files, one for one.
    if (more.empty() || (clashes ? std::ranges::equal(names, more) : std::ranges::equal(names, more, same))) return;
    // Work files that have an archive of their own name beside others of names alike, made before those were kept
    // apart.
    std::vector<std::string> ownedAlongside;
    Names merged;
    merged.reserve(names.size() + more.size());
    bool inOrder = true;
    auto next = names.begin();
    for (std::string& name : more) {
        int order = -1;
        while (next != names.end() && (order = CompareNoCase(*next, name)) < 0) merged.push_back(std::move(*next++));
        if (next != names.end() && order == 0) {
            if (clashes) {
                if (*next != name)
                    clashes->push_back({*next, name});
                else
                    ownedAlongside.push_back(name);
            }
            merged.push_back(std::move(*next++));
            continue;
        }
        // Unless `more` is out of order, what came last is the name before it in `more`.
        const int after = merged.empty() ? -1 : CompareNoCase(merged.back(), name);
        if (after == 0) {
            if (clashes && merged.back() == name) ownedAlongside.push_back(name);
            continue;
        }
        inOrder &= after < 0;
        merged.push_back(std::move(name));
    }
    std::move(next, names.end(), std::back_inserter(merged));
    if (clashes && !ownedAlongside.empty()) {
        std::erase_if(*clashes, [&](const Clash& clash) {
            return std::ranges::find(ownedAlongside, clash.work) != ownedAlongside.end();
        });
    }
    if (!inOrder) {
        // The one that came first of names equal but for case stays.
        std::ranges::stable_sort(merged, LessNoCase());
        merged.erase(std::unique(merged.begin(), merged.end(), same), merged.end());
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

/// A work file that is a stored document's name in other bytes is a file of its own, and neither is listed: the
/// document cannot have its work file beside it. Each is reported unless `reports` leaves that to the walk: then
/// false when there is one, and the listing is to be made again.
bool TakeOutClashes(const Target& folder, Clashes clashes, Listing& listing, bool quiet) {
    if (quiet && !clashes.empty()) return false;
    std::ranges::sort(clashes, LessNoCase(), &Clash::work);
    // Read only where a name clashes.
    std::optional<FolderRecords> records;
    for (const Clash& clash : clashes) {
        if (!records) records.emplace(folder.work);
        // The work file that this workstation kept under the document's earlier spelling is still the document's.
        if (records->WasKeptAs(JoinPath(folder.work, clash.work))) {
            listing.renamedTo.insert_or_assign(clash.work, clash.stored);
            std::erase(listing.files, clash.stored);
            continue;
        }
        listing.complete = Fail(Concat(ShownBelow(folder, clash.work), ": ", DiffersOnlyIn(clash.work, clash.stored)));
        std::erase(listing.files, clash.work);
        std::erase(listing.files, clash.stored);
    }
    return true;
}

/// A work folder whose name is a project folder's in other bytes is a folder of its own: its files would meet the
/// archives of the project's folder, which the repository takes for theirs. Neither is walked; the work folder is
/// reported.
void MergeFolders(const Target& folder, Listing& listing, Names& stored) {
    Clashes clashes;
    Merge(listing.folders, stored, &clashes);
    std::ranges::sort(clashes, LessNoCase(), &Clash::work);
    for (const Clash& clash : clashes) {
        listing.complete =
            Fail(Concat(ShownBelow(folder, clash.work), "/: ", DiffersOnlyIn(clash.work + "/", clash.stored + "/")));
        std::erase(listing.folders, clash.work);
        std::erase(listing.folders, clash.stored);
    }
}

/// Takes the files alike to `keptOut` or `later` out of `listing.files`, and puts them with `keptOut` in
/// `listing.alike`, to be settled once the repository's names are known.
void SetAlikeApart(Listing& listing, Names keptOut, const Names& later) {
    std::set<std::string> keys;
    for (const std::string& name : keptOut) keys.insert(NameKey(name));
    for (const std::string& name : later) keys.insert(NameKey(name));
    Names rest;
    rest.reserve(listing.files.size());
    for (std::string& name : listing.files) {
        std::string key = NameKey(name);
        if (keys.contains(key)) {
            listing.alike[std::move(key)].work.push_back(std::move(name));
        } else {
            rest.push_back(std::move(name));
        }
    }
    listing.files = std::move(rest);
    for (std::string& name : keptOut) listing.alike[NameKey(name)].work.push_back(std::move(name));
}

/// Notes, of the names that the repository stores for a folder, those of work files set apart as alike.
void NoteStoredAlike(const Names& stored, Listing& listing) {
    if (listing.alike.empty()) return;
    for (const std::string& name : stored) {
        const auto alike = listing.alike.find(NameKey(name));
        if (alike != listing.alike.end()) alike->second.stored.push_back(name);
    }
}

/// Of work files alike, the one whose name the repository stores byte for byte is the document; where the repository
/// has none of them, the one in composed form, else the first in the order of bytes (capitals first), is the one
/// listed, and the one that an add takes. Each other is a file of its own, and reported as differing from that one.
/// Where the repository stores the name in other bytes than each of theirs, each is reported against the stored
/// name, and none is listed, as a work file beside a document of a name alike is not.
void SettleAlike(const Target& folder, Listing& listing) {
    if (listing.alike.empty()) return;
    // A name alike that the repository's entries listed stands for them no more than they do.
    std::erase_if(listing.files, [&listing](const std::string& name) { return listing.alike.contains(NameKey(name)); });
    Clashes refused;
    for (auto& [key, alike] : listing.alike) {
        const auto owner = std::ranges::find_first_of(alike.work, alike.stored);
        std::string kept;
        if (owner != alike.work.end()) {
            kept = *owner;
        } else if (alike.stored.empty()) {
            kept = *std::ranges::min_element(alike.work, {}, [](const std::string& name) {
                return std::pair(Composed(name) != name, std::string_view(name));
            });
        }
        const std::string& other = kept.empty() ? alike.stored.front() : kept;
        for (const std::string& work : alike.work) {
            if (work != kept) refused.push_back({work, other});
        }
        if (!kept.empty()) AddInOrder(listing.files, std::move(kept));
    }
    listing.alike.clear();
    std::ranges::sort(refused, LessNoCase(), &Clash::work);
    for (const Clash& clash : refused)
        listing.complete = Fail(Concat(ShownBelow(folder, clash.work), ": ", DiffersOnlyIn(clash.work, clash.stored)));
}

/// Orvane's own folders may lie inside a work folder, but hold no documents.
bool IsOrvanesOwn(const std::string& path, const std::string& archiveFolder) {
    return IsSamePath(path, archiveFolder) || IsSamePath(path, RCSSetup::TheSetup().repositoryRoot) ||
           DisplayPath(path) == host::Home();
}

/// `paths` are relative to the listed folder.
void AddServerEntries(const Target& folder, const std::vector<std::string>& paths, Listing& listing) {
    Names files;
    Names folders;
    for (const std::string& path : paths) {
        const std::size_t separator = path.find('\\');
        (separator == std::string::npos ? files : folders).push_back(path.substr(0, separator));
    }
    NoteStoredAlike(files, listing);
    Clashes clashes;
    Merge(listing.files, files, &clashes);
    TakeOutClashes(folder, std::move(clashes), listing, false);
    MergeFolders(folder, listing, folders);
}

void AddListedEntries(const Target& folder, const std::optional<std::vector<std::string>>& paths, Listing& listing) {
    if (paths) {
        AddServerEntries(folder, *paths, listing);
    } else {
        listing.complete = !SayUnreachable() && Fail(folder.shown + ": cannot be listed on the server");
    }
}

/// A kind of repository that keeps its documents away from the work folders, on a server or in a database.
struct ServerKind {
    bool (ProjectPrm::*holds)() const;
    /// What the repository holds for a work folder, as paths relative to it. A path that ends in a backslash, or
    /// that has one inside, lies in a folder below. Nothing when the repository could not be asked.
    std::optional<std::vector<std::string>> (*list)(const std::string& folder);
    /// Whether a listing of a work folder that is not yet one of the repository's makes the repository's folder, as
    /// CVS does for any folder in which it is run; each of its work folders is then one of the repository's.
    bool listingMakesFolder = false;
};

constexpr ServerKind ServerKinds[] = {
    {&ProjectPrm::IsCvsRepository, ListCvsFolder, true},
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

/// A listing noted in the caches of times, ready for the walk when it reaches the folder.
using Noted = WinFsLsFileCache::Noted;

/// Whether a listing reports what it cannot take, or leaves that to the walk, which reports in order.
enum class Reports { Made, Left };

/// What a work folder's project says of how the walk lists it, worked out on the walk's thread, so that the folder can
/// then be listed, and its names put in order, on another.
struct Plan {
    Target folder;
    std::string archiveFolder;
    bool listsWork = false;
    bool listsArchive = false;
    bool onServer = false;
    bool hasLinks = false;
    bool cvs = false;
    bool mirrorsWorkFolder = false;
    std::string sideFolderMark;
    std::size_t suffixLength = 0;
    std::optional<RCSFile::RCSNamesIn> isArchive;

    bool operator==(const Plan&) const = default;
};

/// Read on the walk's thread.
Plan PlanFor(const Target& folder) {
    const ProjectPrm& prm = PrmOf(folder.work);
    const RCSSetup& setup = RCSSetup::TheSetup();
    Plan plan{.folder = folder,
              .archiveFolder = ArchiveFolderOf(folder.work),
              .listsWork = ListsWorkFolder(prm),
              .listsArchive = ListsArchiveFolder(prm),
              .onServer = ServerKindOf(prm) != nullptr,
              .hasLinks = prm.WorkFileMethod == WorkFileHandling::ShadowLink,
              .cvs = prm.IsCvsRepository(),
              .mirrorsWorkFolder = setup.repLocation == RepLocation::Central,
              .sideFolderMark = setup.sysParam.rcsSuffix + ",f",
              .suffixLength = RCSSetup::SuffixLength()};
    if (plan.listsArchive) plan.isArchive.emplace(plan.archiveFolder);
    return plan;
}

Target Below(const Target& folder, const std::string& name) {
    return Target{JoinPath(folder.work, name), ShownBelow(folder, name), false};
}

/// Where some entry cannot be examined, the names alone are listed. `made` is the listing made ahead, if any, and
/// `withoutPath` then holds what it passed over.
std::vector<files::Entry> Entries(const std::string& folder, Listing& listing,
                                  std::optional<std::vector<files::Entry>> made,
                                  const std::function<void(const std::vector<files::Entry>&)>& keep,
                                  std::vector<std::string>* withoutPath = nullptr) {
    if (!made) made = files::List(folder, files::Detail::All, withoutPath);
    if (made) {
        keep(*made);
        return std::move(*made);
    }
    if (withoutPath) withoutPath->clear();
    if (files::LastError() != files::Error::NotFound) made = files::List(folder, files::Detail::Kind, withoutPath);
    if (made) return std::move(*made);
    if (files::LastError() != files::Error::NotFound) {
        const std::string reason = files::LastErrorText();
        listing.complete = Fail(Concat(DisplayPath(folder), ": ", reason));
    }
    return {};
}

/// False, with nothing reported, where `reports` leaves to the walk a name that cannot be stored or that differs
/// from another only in case: the entries stay as they were, and the walk reports with them. Left so, Orvane's own
/// folders stay among the folders: the walk leaves them out, as only it can tell them.
bool AddWorkEntries(const Plan& plan, std::vector<files::Entry>& entries, Listing& listing, Reports reports) {
    const Target& folder = plan.folder;
    const bool quiet = reports == Reports::Left;
    std::set<std::string> clashing;  // Of folders, by key.
    Names keptOut;                   // Files that a name in other letter case kept out of `listing.files`.
    // Most names can be stored, and need no path to say why not.
    const bool plainFolder = std::ranges::none_of(folder.shown, IsControl);
    const auto plain = [&](const std::string& name) {
        return plainFolder && std::ranges::none_of(name, [](char c) { return IsControl(c) || c == '\\'; });
    };
    listing.files.reserve(entries.size());
    for (files::Entry& entry : entries) {
        if (entry.isFolder &&
            (entry.isLink || (!quiet && IsOrvanesOwn(JoinPath(folder.work, entry.name), plan.archiveFolder))))
            continue;
        if (IsCvsOwn(entry.name) && plan.cvs) continue;
        if (plan.hasLinks && entry.name.ends_with(RCSFile::ShadowLinkOf({}))) continue;
        Names& names = entry.isFolder ? listing.folders : listing.files;
        const bool plainName = plain(entry.name);
        if (!plainName && quiet) return false;
        if (!plainName && !CanBeStored(entry.name, ShownBelow(folder, entry.name))) {
            listing.complete = false;
        } else if (quiet ? !AddInOrder(names, std::string(entry.name)) : !AddInOrder(names, std::move(entry.name))) {
            if (quiet) return false;
            if (!entry.isFolder) {
                keptOut.push_back(std::move(entry.name));
                continue;
            }
            clashing.insert(NameKey(entry.name));
            listing.complete = Fail(ShownBelow(folder, entry.name) + ": differs from another name only in letter case");
        }
    }
    // Each is the later of a pair, as in letter case.
    const Names laterFiles = LaterOfNamesAlike(listing.files);
    if (quiet && !laterFiles.empty()) return false;
    if (!keptOut.empty() || !laterFiles.empty()) SetAlikeApart(listing, std::move(keptOut), laterFiles);
    for (const std::string& later : LaterOfNamesAlike(listing.folders)) {
        if (quiet) return false;
        clashing.insert(NameKey(later));
        listing.complete = Fail(ShownBelow(folder, later) + ": differs from another name only in Unicode normal form");
    }
    if (clashing.empty()) return true;
    // The one of them that has an archive comes back with the repository's entries.
    std::erase_if(listing.folders, [&clashing](const std::string& name) { return clashing.contains(NameKey(name)); });
    return true;
}

/// Names that a listing passed over because no Windows path can hold them, each reported once, in order.
void ReportWithoutPath(const Target& folder, std::vector<std::string>& names, Listing& listing) {
    std::ranges::sort(names, LessNoCase());
    for (const std::string& name : names) listing.complete &= CanBeStored(name, ShownBelow(folder, name));
}

/// `files` is room for the names of archives. The archive folder's folders go to `folders`, to be merged with the work
/// folder's once Orvane's own are left out of those. False, as `AddWorkEntries` is, where a work file's name is an
/// archive's in other bytes and `reports` leaves that to the walk.
bool AddArchiveEntries(const Plan& plan, std::vector<files::Entry>& entries, Listing& listing, Names& files,
                       Names& folders, Reports reports) {
    const bool quiet = reports == Reports::Left;
    // One path, its name replaced for each entry.
    std::string path = JoinPath(plan.archiveFolder, "-");
    const std::size_t namedAt = path.size() - 1;
    files.clear();
    files.reserve(entries.size());
    for (files::Entry& entry : entries) {
        if (entry.isFolder) {
            if (!entry.isLink && plan.mirrorsWorkFolder && !Contains(entry.name, plan.sideFolderMark))
                folders.push_back(quiet ? std::string(entry.name) : std::move(entry.name));
            continue;
        }
        path.replace(namedAt, std::string::npos, entry.name);
        if ((*plan.isArchive)(path)) {
            std::string& name = files.emplace_back(quiet ? std::string(entry.name) : std::move(entry.name));
            name.resize(name.size() - plan.suffixLength);
        }
    }
    NoteStoredAlike(files, listing);
    Clashes clashes;
    Merge(listing.files, files, &clashes);
    return TakeOutClashes(plan.folder, std::move(clashes), listing, quiet);
}

/// A work folder listed, and its files put in order, ahead of the walk.
struct Prepared {
    Plan plan;
    /// As listed, each when asked for: kept for the walk unless `ready`.
    std::optional<std::vector<files::Entry>> work;
    std::optional<std::vector<files::Entry>> archive;
    /// Names in the work folder that `work` passed over, for the walk to report.
    std::vector<std::string> workWithoutPath;
    /// All of what follows is there, and nothing needs to be reported.
    bool ready = false;
    Noted workNoted;
    Noted archiveNoted;
    /// The folders, of the work folder alone, still hold Orvane's own.
    Listing listing;
    Names archiveFolders;
    std::vector<Target> files;
};

/// Runs on any thread.
Prepared Prepare(Plan plan) {
    Prepared prepared{.plan = std::move(plan)};
    const Plan& made = prepared.plan;
    if (made.listsWork) prepared.work = files::List(made.folder.work, files::Detail::All, &prepared.workWithoutPath);
    if (made.listsArchive) prepared.archive = files::List(made.archiveFolder);
    const bool listed = (!made.listsWork || prepared.work) && (!made.listsArchive || prepared.archive);
    // Noting is traced on the walk's thread, in order.
    if (!listed || made.onServer || LsFileCache::cashAllEvents || !prepared.workWithoutPath.empty()) return prepared;
    Listing& listing = prepared.listing;
    if (made.listsWork && !AddWorkEntries(made, *prepared.work, listing, Reports::Left)) {
        prepared.listing = {};
        return prepared;
    }
    if (made.listsArchive) {
        Names files;
        if (!AddArchiveEntries(made, *prepared.archive, listing, files, prepared.archiveFolders, Reports::Left)) {
            prepared.listing = {};
            prepared.archiveFolders.clear();
            return prepared;
        }
    }
    if (made.listsWork) prepared.workNoted = WinFsLsFileCache::Prepare(*prepared.work);
    if (made.listsArchive) prepared.archiveNoted = WinFsLsFileCache::Prepare(*prepared.archive);
    prepared.files.reserve(listing.files.size());
    for (const std::string& name : listing.files) prepared.files.push_back(Below(made.folder, name));
    // Let go of here, not on the walk's thread.
    prepared.work.reset();
    prepared.archive.reset();
    prepared.ready = true;
    return prepared;
}

/// A walk of a tree of work folders, which acts on the files of each folder as soon as it is listed.
class Walk {
public:
    Walk(const FilesOfFolder& act, const FoldersComing& coming, std::vector<Target>* notWalked)
        : act_(act), coming_(coming), notWalked_(notWalked) {}

    /// False when something could not be listed, which is reported.
    bool Tree(const Target& folder) {
        std::optional<Prepared> prepared = ahead_.Take(folder.work);
        // What was planned ahead is worked out again, here where the setup is read: a verb may have changed it since.
        Plan plan = PlanFor(folder);
        if (!prepared || prepared->plan != plan) prepared.emplace(Prepared{.plan = std::move(plan)});
        // The room that a folder's names and files take is kept for the folder after.
        Listing listing{.files = std::move(spare_.names)};
        listing.files.clear();
        std::vector<Target> files = std::move(spare_.files);
        files.clear();
        if (prepared->ready && !LsFileCache::cashAllEvents) {
            TakeReady(*prepared, listing, files);
        } else {
            List(*prepared, listing, files);
        }

        std::vector<Target> subfolders;
        std::ranges::transform(listing.folders, std::back_inserter(subfolders),
                               [&folder](const std::string& name) { return Below(folder, name); });
        // The folders below are listed while the files here are acted on.
        std::vector<WorkAhead<Prepared>::Asked> below;
        below.reserve(subfolders.size());
        for (const Target& subfolder : subfolders)
            below.push_back({subfolder.work, [plan = PlanFor(subfolder)] { return Prepare(plan); }});
        ahead_.Ask(std::move(below));
        if (coming_ && !subfolders.empty()) {
            std::vector<std::string> comingBelow;
            comingBelow.reserve(subfolders.size());
            std::ranges::transform(subfolders, std::back_inserter(comingBelow), &Target::work);
            coming_(comingBelow);
        }

        stopped_ = !act_(files);
        spare_.names = std::move(listing.files);
        spare_.files = std::move(files);
        std::size_t next = 0;
        for (; next < subfolders.size() && !stopped_; ++next) listing.complete &= Tree(subfolders[next]);
        if (notWalked_) std::move(subfolders.begin() + next, subfolders.end(), std::back_inserter(*notWalked_));
        return listing.complete;
    }

private:
    static WinFsLsFileCache* ArchivesOf(const std::string& workFolder) {
        return dynamic_cast<WinFsLsFileCache*>(&ProjectData::LookupByWorkRoot(workFolder).project.GetFileCache());
    }

    /// What a helper made ready, noted as the walk would have noted it here and now.
    static void TakeReady(Prepared& prepared, Listing& listing, std::vector<Target>& files) {
        const Plan& plan = prepared.plan;
        if (plan.listsWork) RCSFile::NoteWorkFolderListing(plan.folder.work, std::move(prepared.workNoted));
        if (WinFsLsFileCache* archives = plan.listsArchive ? ArchivesOf(plan.folder.work) : nullptr)
            archives->Note(plan.archiveFolder, std::move(prepared.archiveNoted));
        listing = std::move(prepared.listing);
        std::erase_if(listing.folders, [&plan](const std::string& name) {
            return IsOrvanesOwn(JoinPath(plan.folder.work, name), plan.archiveFolder);
        });
        MergeFolders(plan.folder, listing, prepared.archiveFolders);
        files = std::move(prepared.files);
    }

    /// Lists here what was not listed ahead, and reports as it goes.
    void List(Prepared& prepared, Listing& listing, std::vector<Target>& files) {
        const Plan& plan = prepared.plan;
        if (plan.listsWork) {
            const auto keep = [&plan](const auto& entries) {
                RCSFile::NoteWorkFolderListing(plan.folder.work, entries);
            };
            std::vector<files::Entry> entries =
                Entries(plan.folder.work, listing, std::move(prepared.work), keep, &prepared.workWithoutPath);
            AddWorkEntries(plan, entries, listing, Reports::Made);
            ReportWithoutPath(plan.folder, prepared.workWithoutPath, listing);
        }
        if (plan.listsArchive) {
            WinFsLsFileCache* const archives = ArchivesOf(plan.folder.work);
            const auto keep = [&](const auto& entries) {
                if (archives) archives->Note(plan.archiveFolder, entries);
            };
            std::vector<files::Entry> entries = Entries(plan.archiveFolder, listing, std::move(prepared.archive), keep);
            Names folders;
            static_cast<void>(AddArchiveEntries(plan, entries, listing, spare_.archived, folders, Reports::Made));
            MergeFolders(plan.folder, listing, folders);
        }
        if (const ServerKind* server = ServerKindOf(PrmOf(plan.folder.work)))
            AddListedEntries(plan.folder, server->list(plan.folder.work), listing);
        SettleAlike(plan.folder, listing);
        files.reserve(listing.files.size());
        std::ranges::transform(listing.files, std::back_inserter(files),
                               [&plan](const std::string& name) { return Below(plan.folder, name); });
        for (Target& file : listing.renamedTo.empty() ? std::span<Target>() : std::span<Target>(files)) {
            const auto renamed = listing.renamedTo.find(GetNameOfPath(file.work));
            if (renamed == listing.renamedTo.end()) continue;
            file.oldSpelling = renamed->first;
            file.work = JoinPath(plan.folder.work, renamed->second);
        }
    }

    const FilesOfFolder& act_;
    const FoldersComing& coming_;
    std::vector<Target>* notWalked_;
    WorkAhead<Prepared> ahead_;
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

std::string ShownAsRenamed(const Target& target) {
    const std::size_t slash = target.shown.find_last_of('/');
    return Concat(slash == std::string::npos ? "" : target.shown.substr(0, slash + 1), GetNameOfPath(target.work));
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

Target TypedTarget(std::string_view typed) {
    Target target{Resolve(typed), std::string(typed)};
    if (files::Exists(target.work)) return target;
    const std::string stored = StoredName(target.work);
    if (stored.empty() || stored == GetNameOfPath(target.work)) return target;
    target.work = JoinPath(GetFolderOfPath(target.work), stored);
    // Said as typed, but for the name.
    const std::size_t slash = target.shown.find_last_of('/');
    target.shown = Concat(slash == std::string::npos ? "" : target.shown.substr(0, slash + 1), stored);
    return target;
}

/// The name alike to the work file's that the server lists in its folder; its own name first.
std::string StoredOnServer(const ServerKind& server, const std::string& work) {
    const auto [folder, name] = SplitPathView(work);
    const std::optional<std::vector<std::string>> listed = server.list(std::string(folder));
    if (!listed) return {};
    const std::string key = NameKey(name);
    std::string alike;
    for (const std::string& each : *listed) {
        if (each == name) return each;
        if (alike.empty() && !Contains(each, "\\") && NameKey(each) == key) alike = each;
    }
    return alike;
}

std::string StoredName(const std::string& work) {
    const ProjectPrm& prm = PrmOf(work);
    if (const ServerKind* server = ServerKindOf(prm)) return StoredOnServer(*server, work);
    if (!prm.IsRawRcsRepository()) return {};
    const std::string archive = RCSFile::GetRCSName(work);
    const std::optional<std::string> onHost = ToHostPath(archive);
    if (!onHost || !files::IsFile(archive)) return {};
    const std::string_view name = std::string_view(*onHost).substr(onHost->find_last_of('/') + 1);
    return std::string(name.substr(0, name.size() - std::min(name.size(), RCSSetup::SuffixLength())));
}

namespace {

/// The server's folder for the work folder `name` in `parent`, as the server lists `parent`: the one of this name,
/// else the first alike to it; empty where there is neither, or the server cannot be asked.
std::string StoredFolderOnServer(const ServerKind& server, const std::string& parent, std::string_view name) {
    const std::optional<std::vector<std::string>> listed = server.list(parent);
    if (!listed) return {};
    const std::string key = NameKey(name);
    std::string alike;
    for (const std::string& path : *listed) {
        const std::size_t separator = path.find('\\');
        if (separator == std::string::npos) continue;
        const std::string_view each = std::string_view(path).substr(0, separator);
        if (each == name) return std::string(each);
        if (alike.empty() && NameKey(each) == key) alike = each;
    }
    return alike;
}

/// As `FolderDiffersFromStored`, for a repository on a server: from the work root down, each folder that the server
/// has is there as spelled, or else alike, or not at all (a new folder, with nothing below it on the server).
std::string FolderDiffersOnServer(const ServerKind& server, const std::string& folder, std::size_t workRootLength) {
    // A folder that the server lists as spelled has each folder above it so too, and so has a work folder of CVS,
    // which was checked out of the server's folder or made there. A listing of CVS would make any other.
    if (server.listingMakesFolder) {
        if (cvs::IsWorkFolder(folder)) return {};
    } else if (const std::optional<std::vector<std::string>> listed = server.list(folder);
               !listed || !listed->empty()) {
        return {};
    }
    std::string parent = folder.substr(0, workRootLength);
    for (const std::string_view name : Tokens(std::string_view(folder).substr(workRootLength), "\\")) {
        const std::string stored = StoredFolderOnServer(server, parent, name);
        if (stored.empty()) return {};
        if (stored != name) return Concat("its folder ", name, " ", DiffersOnlyIn(name, stored));
        parent = JoinPath(parent, name);
    }
    return {};
}

}  // namespace

std::string FolderDiffersFromStored(const std::string& work) {
    const ProjectData::WorkRootMatch owner = ProjectData::LookupByWorkRoot(work);
    if (owner.length < 0) return {};
    const std::string folder = GetFolderOfPath(work);
    if (folder.size() <= static_cast<std::size_t>(owner.length)) return {};
    if (const ServerKind* server = ServerKindOf(owner.project.prm))
        return FolderDiffersOnServer(*server, folder, static_cast<std::size_t>(owner.length));
    if (!owner.project.prm.IsRawRcsRepository() || RCSSetup::TheSetup().repLocation != RepLocation::Central) return {};
    const std::optional<std::string> here = ToHostPath(folder);
    const std::string archiveFolder = ArchiveFolderOf(folder);
    const std::optional<std::string> stored = ToHostPath(archiveFolder);
    if (!here || !stored || !files::IsFolder(folder) || !files::IsFolder(archiveFolder)) return {};
    // The folders below the work root, as the work folder and the repository spell them, from the nearest up.
    const std::vector<std::string_view> below = Tokens(std::string_view(folder).substr(owner.length), "\\");
    const std::vector<std::string_view> workNames = Tokens(*here, "/");
    const std::vector<std::string_view> storedNames = Tokens(*stored, "/");
    for (std::size_t up = 1; up <= below.size() && up <= workNames.size() && up <= storedNames.size(); ++up) {
        const std::string_view mine = workNames[workNames.size() - up];
        const std::string_view theirs = storedNames[storedNames.size() - up];
        if (mine != theirs) return Concat("its folder ", mine, " ", DiffersOnlyIn(mine, theirs));
    }
    return {};
}

std::string DiffersOnlyIn(std::string_view name, std::string_view stored) {
    switch (HowNamesDiffer(name, stored)) {
    case NameDifference::None: return {};
    case NameDifference::LetterCase: return Concat("differs from ", stored, " only in letter case");
    case NameDifference::NormalForm:
        return Concat("differs from ", stored,
                      " only in Unicode normal form, the way its accented letters are encoded");
    case NameDifference::LetterCaseAndNormalForm: break;
    }
    return Concat("differs from ", stored, " only in letter case and Unicode normal form");
}

bool IsWorkFolder(const std::string& path) {
    if (const std::optional<files::Info> info = files::Examine(path)) return info->isFolder;
    const ProjectData& project = ProjectData::LookupByWorkRoot(path).project;
    if (ServerKindOf(project.prm) != nullptr) return IsSamePath(path, project.WorkstationWorkRoot());
    return project.prm.IsRawRcsRepository() && files::IsFolder(ArchiveFolderOf(path));
}

bool ForEachFileBelow(const Target& folder, const FilesOfFolder& act, const FoldersComing& coming,
                      std::vector<Target>* notWalked) {
    return Walk(act, coming, notWalked).Tree(folder);
}

}  // namespace orvane::cli
