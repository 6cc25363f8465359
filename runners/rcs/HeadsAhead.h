#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane::rcs {

/// Work files written ahead of the check-outs that make them, so that a check-out of many documents reads archives
/// and writes files on several threads while it is at the documents before. While a batch is open, `Write` has each
/// head's text written into a file without a name, or under a scratch name where the file system cannot do that;
/// "co" then takes it, and only gives it its name, where it would have written those very bytes itself: the archive
/// is unchanged since it was read, the revision, line ends and mode are the same, and the work file is still missing.
/// Otherwise "co" works as it does without a batch. Nothing gets its name before its document's turn; whatever the
/// batch holds when it ends goes, and a kill leaves no work file, and no file at all but scratch names.
class HeadsAhead {
public:
    /// What "co" of a work file that does not exist yet is expected to be asked.
    struct Wanted {
        std::string work;
        std::string archive;
        /// The revision or line that "co" is given; empty for the head of the default line.
        std::string revision;
        bool unixLineEnds = false;
    };

    /// The batch that "co" uses, until it ends. One at a time.
    HeadsAhead();
    ~HeadsAhead();
    HeadsAhead(const HeadsAhead&) = delete;
    HeadsAhead& operator=(const HeadsAhead&) = delete;

    static HeadsAhead* Open();

    /// Begins to write these, and returns. What was written for the call before the last one and is still here is
    /// dropped: its check-outs have come and gone.
    void Write(std::vector<Wanted> coming);

    /// Has the status of each archive in `folder` whose name ends in `suffix` read into the archives' cache, once the
    /// work files asked for are written: the folder's documents are opened next, and find their archives read.
    void ReadAhead(std::string folder, std::string suffix);

    /// Puts in place, without a sync, what was written for `work` if "co" with these options, asking for nothing but
    /// the stored text (`retrieveOnly`), would write the same. False, having changed nothing, otherwise; what was
    /// written is dropped either way. Called by every "co" of a work file, once its folder is made.
    bool Commit(std::string_view work, std::string_view archive, std::string_view revision, bool unixLineEnds,
                bool readOnly, bool retrieveOnly);

private:
    struct Job;

    void Work();
    /// Under the lock; the helpers start with the first work that is asked of them.
    void StartHelpers();
    /// Reads the next archive ahead, or lists the next folder for it. Under the lock, which it lets go meanwhile.
    void ReadNextAhead(std::unique_lock<std::mutex>& lock);
    /// Deletes what the job wrote, and notes the folder that it made. Once it is done with.
    void Drop(Job& job);
    /// Waits for the job to be done with. Under the lock.
    void Await(std::unique_lock<std::mutex>& lock, const Job& job);

    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable done_;
    std::deque<Job*> queue_;
    /// Folders whose archives are to be read ahead, with the suffix of their names; and the archives, once listed.
    std::deque<std::pair<std::string, std::string>> foldersToRead_;
    std::deque<std::string> archivesToRead_;
    /// The folders that helpers are writing in.
    std::set<std::string, std::less<>> busyFolders_;
    bool ending_ = false;
    /// By work file; only the thread of the check-outs touches the map.
    std::unordered_map<std::string, std::unique_ptr<Job>> jobs_;
    std::size_t rounds_ = 0;
    /// Folders that a job made and no check-out has come to; those that stayed empty go again at the end.
    std::set<std::string> madeFolders_;
    /// Folders looked at for what a killed check-out left there; only the thread of the check-outs touches them.
    std::set<std::string> swept_;
    std::vector<std::jthread> helpers_;
};

}  // namespace orvane::rcs
