#include "runners/rcs/HeadsAhead.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

#include "platform/ContentStamp.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "runners/LineEnds.h"
#include "runners/rcs/Archive.h"
#include "runners/rcs/RevisionText.h"

namespace orvane::rcs {

using namespace runners;

namespace {

/// As "co" keeps in memory; larger archives are left to it.
constexpr std::uint64_t LargestArchiveAhead = 8 << 20;
/// No more of a folder is read ahead than the archives' cache keeps.
constexpr std::size_t MostReadAhead = 256;
/// The thread of the check-outs is the slower side: a few helpers keep ahead of it, on a machine shared with others.
constexpr unsigned MostHelpers = 4;

HeadsAhead* openBatch = nullptr;

std::string_view FolderOf(std::string_view path) {
    // From the end, a character at a time: the helpers look for a folder that no other is writing in under their
    // lock, among every job that is queued.
    for (std::size_t end = path.size(); end-- > 0;) {
        if (path[end] == '\\' || path[end] == '/') return path.substr(0, end);
    }
    return {};
}

}  // namespace

struct HeadsAhead::Job {
    Wanted wanted;
    std::size_t round = 0;
    /// Set under the lock, and looked at without it once the job is no longer queued.
    std::atomic<bool> done = false;
    /// Set by the helper that takes the job, before `done`.
    std::optional<ContentStamp> stamp;
    std::optional<StagedFile> staged;
    /// The work file's folder, where this job made it.
    std::string madeFolder;
    /// The work file's folder, within `wanted.work`.
    std::string_view folder;

    /// What "co" would write into a missing work file, as it would write it. Nothing where it would not do it alone
    /// (keywords to expand, a large archive) or something stands in the way: "co" then does the work and says why.
    /// A work file that has appeared since the check-out found it missing, in any spelling, is where the content
    /// would get its name, which it then does not get. `seenFolder` is the folder that this helper last found there.
    void Do(std::string& seenFolder) {
        try {
            const std::optional<files::Info> info = files::Examine(wanted.archive);
            if (!info || info->size > LargestArchiveAhead) return;
            std::optional<ContentStamp> read;
            const Archive archive = Archive::Read(wanted.archive, Extent::Texts, read);
            const Revision* const revision = archive.history.Select(wanted.revision);
            if (!read || revision == nullptr) return;
            const bool binary = archive.history.IsBinary();
            const std::string text = TextOf(archive, *revision);
            if (!binary && MayHoldKeyword(text)) return;
            const LineEnds lineEnds = binary || wanted.unixLineEnds ? LineEnds::Unchanged : LineEnds::Working;

            std::optional<StagedFile> file = Stage(seenFolder);
            if (!file || !file->Content().Write(Convert(text, lineEnds))) return;
            // Dated as "co" dates it: the second before the kernel's stamp of the content.
            const std::time_t written = file->WrittenAt();
            file->Settle(true, written > 0 ? std::optional(written - 1) : std::nullopt);
            if (!file->EndWriting()) return;
            stamp = read;
            staged.emplace(std::move(*file));
        } catch (const std::exception&) {
            // "co" reads the archive again, and says what is wrong with it.
        }
    }

    /// The check-out makes a missing folder in the document's turn; one made here goes again if that turn does not
    /// come. Where its parent is missing too, the content waits in the nearest folder that exists. A folder that has
    /// gone since it was seen fails the staging, and "co" makes it.
    std::optional<StagedFile> Stage(std::string& seenFolder) {
        std::string_view folder = FolderOf(wanted.work);
        if (folder == seenFolder) return StagedFile::InFolder(wanted.work, folder);
        if (!files::IsFolder(folder)) {
            if (files::LastError() != files::Error::NotFound) return std::nullopt;
            if (files::IsFolder(FolderOf(folder)) && files::CreateDirectory(folder)) {
                madeFolder = folder;
            } else {
                while (!folder.empty() && !files::IsFolder(folder)) folder = FolderOf(folder);
            }
        }
        if (folder.empty()) return std::nullopt;
        if (folder == FolderOf(wanted.work)) seenFolder = folder;
        return StagedFile::InFolder(wanted.work, folder);
    }
};

HeadsAhead::HeadsAhead() {
    Verify(openBatch == nullptr);
    openBatch = this;
}

HeadsAhead::~HeadsAhead() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
        queue_.clear();
        foldersToRead_.clear();
        archivesToRead_.clear();
    }
    queued_.notify_all();
    helpers_.clear();  // Joins them.
    for (const auto& [work, job] : jobs_) Drop(*job);
    jobs_.clear();
    for (const std::string& folder : madeFolders_) files::RemoveEmptyDirectory(folder);
    openBatch = nullptr;
}

HeadsAhead* HeadsAhead::Open() {
    return openBatch;
}

void HeadsAhead::Write(std::vector<Wanted> coming) {
    // What a check-out that was killed had written ahead in a folder goes before this one writes there.
    for (const Wanted& wanted : coming) {
        const std::string_view folder = FolderOf(wanted.work);
        if (!swept_.insert(std::string(folder)).second) continue;
        for (const files::Entry& entry : files::Find(folder, ".orvane~*")) {
            if (IsScratchOfEndedProcess(entry.name)) files::RemoveDirectory(Concat(folder, "\\", entry.name));
        }
    }
    std::unique_lock lock(mutex_);
    ++rounds_;
    for (auto each = jobs_.begin(); each != jobs_.end();) {
        if (each->second->round + 1 >= rounds_) {
            ++each;
            continue;
        }
        Await(lock, *each->second);
        Drop(*each->second);
        each = jobs_.erase(each);
    }
    for (Wanted& wanted : coming) {
        std::string work = wanted.work;
        std::unique_ptr<Job> job(new Job{.wanted = std::move(wanted), .round = rounds_});
        job->folder = FolderOf(job->wanted.work);
        const auto [entry, isNew] = jobs_.try_emplace(std::move(work), std::move(job));
        if (isNew) queue_.push_back(entry->second.get());
    }
    if (!queue_.empty()) StartHelpers();
    lock.unlock();
    queued_.notify_all();
}

void HeadsAhead::ReadAhead(std::string folder, std::string suffix) {
    if (suffix.empty()) return;  // Archives without a suffix are not told from other files by their names.
    {
        const std::lock_guard lock(mutex_);
        foldersToRead_.emplace_back(std::move(folder), std::move(suffix));
        StartHelpers();
    }
    queued_.notify_one();
}

void HeadsAhead::StartHelpers() {
    if (!helpers_.empty()) return;
    const unsigned count = std::clamp(std::thread::hardware_concurrency() / 2, 1U, MostHelpers);
    for (unsigned i = 0; i < count; ++i) helpers_.emplace_back([this] { Work(); });
}

bool HeadsAhead::Commit(std::string_view work, std::string_view archive, std::string_view revision, bool unixLineEnds,
                        bool readOnly, bool retrieveOnly) {
    // The check-out has made the folder by now, as it would have without the batch.
    madeFolders_.erase(std::string(FolderOf(work)));
    const auto found = jobs_.find(std::string(work));
    if (found == jobs_.end()) return false;
    // Most jobs are done long before their turn, and the helpers keep the lock busy.
    if (!found->second->done) {
        std::unique_lock lock(mutex_);
        Await(lock, *found->second);
    }
    const std::unique_ptr<Job> job = std::move(found->second);
    jobs_.erase(found);

    const Wanted& wanted = job->wanted;
    const bool same = retrieveOnly && readOnly && wanted.archive == archive && wanted.revision == revision &&
                      wanted.unixLineEnds == unixLineEnds;
    return same && job->staged && job->stamp->Holds(archive) && job->staged->CommitAsNew();
}

void HeadsAhead::Drop(Job& job) {
    job.staged.reset();
    if (!job.madeFolder.empty()) madeFolders_.insert(job.madeFolder);
}

void HeadsAhead::Await(std::unique_lock<std::mutex>& lock, const Job& job) {
    // A job still queued is taken out, and is as good as done: it wrote nothing.
    if (const auto queued = std::ranges::find(queue_, &job); queued != queue_.end()) {
        queue_.erase(queued);
        return;
    }
    done_.wait(lock, [&] { return job.done.load(); });
}

void HeadsAhead::ReadNextAhead(std::unique_lock<std::mutex>& lock) {
    if (!archivesToRead_.empty()) {
        const std::string archive = std::move(archivesToRead_.front());
        archivesToRead_.pop_front();
        lock.unlock();
        try {
            // As the status of a document reads it, so that the reading is kept for it.
            Archive::Read(archive, Extent::Revisions);
        } catch (const std::exception&) {
            // The document's own look at it says what is wrong.
        }
        lock.lock();
        return;
    }
    const auto [folder, suffix] = std::move(foldersToRead_.front());
    foldersToRead_.pop_front();
    lock.unlock();
    std::vector<std::string> archives;
    for (const files::Entry& entry : files::List(folder, files::Detail::Kind).value_or(std::vector<files::Entry>())) {
        const bool archive = !entry.isFolder && entry.name.size() > suffix.size() && EndsWithNoCase(entry.name, suffix);
        if (archive && archives.size() < MostReadAhead) archives.push_back(Concat(folder, "\\", entry.name));
    }
    lock.lock();
    if (ending_) return;
    std::ranges::move(archives, std::back_inserter(archivesToRead_));
    queued_.notify_all();
}

void HeadsAhead::Work() {
    std::string seenFolder;
    std::unique_lock lock(mutex_);
    for (;;) {
        // A new file takes its folder's lock for as long as the file system looks for an inode, so two threads
        // creating files in one folder take turns, and the check-out's renames wait behind them: each helper keeps to
        // a folder that no other is writing in.
        auto next = queue_.end();
        queued_.wait(lock, [&] {
            next = std::ranges::find_if(queue_, [&](const Job* job) { return !busyFolders_.contains(job->folder); });
            return ending_ || next != queue_.end() || !archivesToRead_.empty() || !foldersToRead_.empty();
        });
        if (ending_) return;
        // Work files come first: their check-outs are nearer.
        if (next == queue_.end()) {
            ReadNextAhead(lock);
            continue;
        }
        Job& job = **next;
        queue_.erase(next);
        const std::string folder(job.folder);
        busyFolders_.insert(folder);
        lock.unlock();
        job.Do(seenFolder);
        lock.lock();
        busyFolders_.erase(folder);
        job.done = true;
        done_.notify_all();
        queued_.notify_all();
    }
}

}  // namespace orvane::rcs
