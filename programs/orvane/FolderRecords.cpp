#include "programs/orvane/FolderRecords.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Ascii.h"
#include "platform/CArchive.h"
#include "platform/Host.h"
#include "platform/NamedMutex.h"
#include "platform/Strings.h"

namespace orvane::cli {
namespace {

constexpr std::uint32_t CurrentVersion = RCSSetup::BuildToArcVer(RCSSetup::CurrentBuild());
/// One by one, a record costs a few small reads; after this many, reading all of them at once is quicker.
constexpr std::size_t LookUpsOneByOne = 16;

std::string KeyOf(std::string_view work) {
    return ToLower(SplitPathView(work).name);
}

/// Whether a walk, which comes to folders in order of name and to each before those below it, has passed `folder` by
/// the time it comes to `reached`.
bool ComesBefore(std::string_view folder, std::string_view reached) {
    for (;;) {
        if (folder.empty() || reached.empty()) return folder.empty() && !reached.empty();
        const std::size_t inFolder = folder.find('\\');
        const std::size_t inReached = reached.find('\\');
        if (const int order = CompareNoCase(folder.substr(0, inFolder), reached.substr(0, inReached)); order != 0)
            return order < 0;
        folder = inFolder == folder.npos ? std::string_view() : folder.substr(inFolder + 1);
        reached = inReached == reached.npos ? std::string_view() : reached.substr(inReached + 1);
    }
}

}  // namespace

std::string FolderRecords::PathOf(std::string_view workFolder) {
    return Concat(RCSSetup::GetLocalDataPath(), "Records\\", RCSSetup::TheSetup().currentUser,
                  JoinPath(ProjectData::AbsoluteToRepository(workFolder), ",records"));
}

FolderRecords::FolderRecords(std::string_view workFolder)
    : path_(PathOf(workFolder)),
      facts_{.archiveFolder = RCSFile::GetRCSPath(JoinPath(workFolder, "any")).folder},
      lookUpsLeft_(LookUpsOneByOne) {}

void FolderRecords::Take(records::Snapshot all) {
    if (index_ || all_) return;
    all_ = std::move(all);
}

void FolderRecords::Release() {
    lastLookUp_.reset();
    index_.reset();
    lookedUp_.clear();
    lookUpsLeft_ = LookUpsOneByOne;
    all_.reset();
    // The setup may change before the folder's files are restored again.
    facts_.holdsArchives.reset();
    facts_.project = nullptr;
}

std::optional<records::Saved> FolderRecords::SavedOf(std::string_view name) {
    if (all_) return all_->Find(name);
    if (lookUpsLeft_ > 0 && !index_) {
        std::variant<records::Index, records::Snapshot> opened = records::Index::Open(path_);
        if (auto* all = std::get_if<records::Snapshot>(&opened)) {
            all_ = std::move(*all);
            return all_->Find(name);
        }
        index_ = std::move(std::get<records::Index>(opened));
    }
    if (lookUpsLeft_ > 0) {
        auto [found, isNew] = lookedUp_.try_emplace(std::string(name));
        if (isNew) {
            --lookUpsLeft_;
            found->second = index_->Find(name);
        }
        return found->second.Find(name);
    }
    index_.reset();
    lookedUp_.clear();
    all_ = records::Snapshot::ReadAll(path_);
    return all_->Find(name);
}

std::optional<FolderRecords::Latest> FolderRecords::LatestOf(std::string_view name) {
    if (const std::string* record = Lookup(changed_, name)) return Latest{*record};
    // A file's record is looked for when it is restored and again when it is kept.
    if (lastLookUp_ && lastLookUp_->first == name) return lastLookUp_->second;
    const std::optional<records::Saved> saved = SavedOf(name);
    std::optional<Latest> latest;
    // A work file just checked out and a cached head were written without waiting for the disk, so a record from
    // before the system last started may vouch for copies that a power cut damaged.
    if (saved) latest = Latest{saved->record, !saved->boot.empty() && saved->boot != host::BootSession()};
    lastLookUp_.emplace(name, latest);
    return latest;
}

std::unique_ptr<RCSFile> FolderRecords::Restore(std::string_view work) {
    const std::optional<Latest> latest = LatestOf(KeyOf(work));
    if (!latest) return nullptr;

    std::unique_ptr<RCSFile> file = RCSFile::CreateRCSFile();
    // One buffer serves to read each record back.
    scratch_.assign(latest->record);
    CArchive archive = CArchive::Loading(std::move(scratch_));
    try {
        const std::uint32_t version = archive.ReadDword();
        file->Serialize(archive, version);
    } catch (const CArchiveException&) {
        scratch_ = archive.TakeBytes();
        return nullptr;
    }
    scratch_ = archive.TakeBytes();
    if (!file->IsSameFile(work)) {
        if (!EqualsNoCase(file->WorkFileName(), work)) return nullptr;
        file->AdjustNames(work, RCSFile::GetRCSName(work));
    }

    if (latest->doubted) file->DoubtCopiesAfterRestart();
    file->ValidateCacheFile(true);
    // The setup does not change while the files of a folder are restored.
    if (file->ValidCacheFile(&facts_)) return file;
    file->InvalidateCache();
    return nullptr;
}

bool FolderRecords::WasKeptAs(std::string_view work) {
    const std::optional<Latest> latest = LatestOf(KeyOf(work));
    if (!latest) return false;
    const std::unique_ptr<RCSFile> file = RCSFile::CreateRCSFile();
    CArchive archive = CArchive::Loading(std::string(latest->record));
    try {
        const std::uint32_t version = archive.ReadDword();
        file->Serialize(archive, version);
    } catch (const CArchiveException&) {
        return false;
    }
    return file->IsSameFile(work);
}

void FolderRecords::Keep(RCSFile& file) {
    const std::string_view name = SplitPathView(file.WorkFileName()).name;
    // A file is mostly kept just after it was restored, so its key is the one looked up last, which is in lower case.
    const bool lookedUpLast = lastLookUp_ && (lastLookUp_->first == name || EqualsNoCase(lastLookUp_->first, name));
    std::string key = lookedUpLast ? lastLookUp_->first : ToLower(name);
    const std::optional<Latest> latest = LatestOf(key);
    // Most records are kept unchanged, and are only compared with what would be written. A doubted record is written
    // again even unchanged, so that it is believed again.
    if (latest && !latest->doubted) {
        CArchive compared = CArchive::Comparing(latest->record);
        compared.WriteDword(CurrentVersion);
        file.Serialize(compared, CurrentVersion);
        if (compared.Matches()) return;
    }
    CArchive archive = CArchive::Storing(std::move(scratch_));
    archive.WriteDword(CurrentVersion);
    file.Serialize(archive, CurrentVersion);
    changed_.insert_or_assign(std::move(key), archive.Bytes());
    scratch_ = archive.TakeBytes();
}

bool FolderRecords::Save() {
    if (changed_.empty()) return true;
    NamedMutex mutex("FileRecords");
    const std::scoped_lock lock(mutex);
    // Among the records that other processes have saved meanwhile.
    const bool saved = CreateFolderOfFile(path_) && records::Save(path_, changed_, host::BootSession());
    changed_.clear();
    Release();
    return saved;
}

struct RecordsAhead::State {
    /// Enough to stay ahead of a walk that meets a few small folders in turn, few enough to hold in memory.
    static constexpr std::size_t MostWaiting = 8;

    struct Read {
        bool made = false;
        std::optional<records::Snapshot> all;
    };
    struct Asked {
        std::string folder;
        std::string path;
    };

    std::mutex mutex;
    std::condition_variable room;  ///< For the thread: there is a folder to read, and room for its records.
    std::condition_variable made;  ///< For the walk: records are read.
    std::deque<Asked> asked;       ///< Not yet begun, the soonest needed first.
    std::unordered_map<std::string, Read> read;  ///< Under way or read, and not yet taken.
    bool stopping = false;
    std::thread thread;

    /// Whether there is a folder to read and room for its records, made if need be by letting go of those read that the
    /// walk comes to last, when it comes to them after that folder.
    bool HasRoom() {
        if (asked.empty()) return false;
        if (read.size() < MostWaiting) return true;
        auto last = read.end();
        for (auto each = read.begin(); each != read.end(); ++each) {
            if (each->second.made && (last == read.end() || ComesBefore(last->first, each->first))) last = each;
        }
        if (last == read.end() || !ComesBefore(asked.front().folder, last->first)) return false;
        read.erase(last);
        return true;
    }

    void ReadAsked() {
        std::unique_lock lock(mutex);
        for (;;) {
            room.wait(lock, [this] { return stopping || HasRoom(); });
            if (stopping) return;
            const Asked next = std::move(asked.front());
            asked.pop_front();
            if (!read.try_emplace(next.folder).second) continue;  // Asked for twice.
            lock.unlock();
            Read records{.made = true};
            try {
                records.all = records::Snapshot::ReadAll(next.path);
            } catch (...) {
                // Such as running out of memory: the walk reads them itself, and meets the failure there.
            }
            lock.lock();
            read.at(next.folder) = std::move(records);
            made.notify_all();
        }
    }
};

RecordsAhead::RecordsAhead() : state_(std::make_unique<State>()) {}

RecordsAhead::~RecordsAhead() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->room.notify_all();
    if (state_->thread.joinable()) state_->thread.join();
}

void RecordsAhead::Ask(const std::vector<std::string>& workFolders) {
    // One folder is read as quickly where it is needed.
    if (workFolders.size() < 2 && !state_->thread.joinable()) return;
    std::vector<State::Asked> asked;
    asked.reserve(workFolders.size());
    for (const std::string& folder : workFolders) asked.push_back({folder, FolderRecords::PathOf(folder)});
    State& state = *state_;
    const std::lock_guard lock(state.mutex);
    state.asked.insert(state.asked.begin(), std::make_move_iterator(asked.begin()),
                       std::make_move_iterator(asked.end()));
    try {
        if (!state.thread.joinable()) state.thread = std::thread([&state] { state.ReadAsked(); });
    } catch (const std::system_error&) {
        // The walk reads them itself.
    }
    state.room.notify_all();
}

std::optional<records::Snapshot> RecordsAhead::Take(std::string_view workFolder) {
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    const std::string folder(workFolder);
    // A folder without files of its own is never taken, and would keep its place among those read.
    const bool passed = std::erase_if(state.read, [&](const auto& read) {
                            return read.second.made && ComesBefore(read.first, folder);
                        }) > 0;
    if (passed) state.room.notify_all();
    if (state.read.contains(folder)) {
        // Once read, they may have been let go of to make room for a folder that the walk comes to first.
        auto taken = state.read.find(folder);
        state.made.wait(lock,
                        [&] { return (taken = state.read.find(folder)) == state.read.end() || taken->second.made; });
        if (taken == state.read.end()) return std::nullopt;
        std::optional<records::Snapshot> all = std::move(taken->second.all);
        state.read.erase(taken);
        lock.unlock();
        state.room.notify_all();
        return all;
    }
    if (const auto queued = std::ranges::find(state.asked, folder, &State::Asked::folder); queued != state.asked.end())
        state.asked.erase(queued);
    return std::nullopt;
}

}  // namespace orvane::cli
