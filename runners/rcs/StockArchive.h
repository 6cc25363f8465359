#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TempFiles.h"
#include "runners/History.h"
#include "runners/rcs/Commands.h"

namespace orvane::rcs {

/// The two files that a command names, in either order. The work file may be absent.
struct FilePair {
    FilePair(const std::vector<std::string>& files, std::string_view suffix);

    std::string work;
    std::string archive;
};

/// One archive in the hands of the stock `rcs` program.
///
/// The program never sees a user's work file. It runs in a private folder, is told only the archive, and finds or
/// leaves a copy there under the name it expects. So it cannot pair the wrong files or take a name for an option, and
/// a command that fails has touched nothing. Failures throw `CommandError`.
class StockArchive {
public:
    StockArchive(std::string path, const Call& call);

    const std::string& Path() const { return path_; }

    /// Without log messages; empty while the archive does not exist.
    runners::History ReadHistory() const;

    /// Whether it holds one XML part of an Office package; see PartArchive.h.
    bool IsPartArchive() const;

    /// The file that stands in for the work file.
    std::string WorkCopy();

    /// Runs "ci", "co", "log" or "frob" (which administers), and gives its output. A check-out changes the archive only
    /// where it `locks` or unlocks.
    std::string Run(std::string_view command, const std::vector<std::string>& options, bool locks = false);

    /// The same for a command that may write the archive.
    void Change(std::string_view command, const std::vector<std::string>& options);

private:
    std::string HostName() const;

    std::string path_;
    std::string hostPath_;
    std::string user_;
    std::string suffix_;
    Scratch folder_;
};

/// Calls `attempt` until it returns true, for the short while that another writer may hold an archive. A stale
/// `lockFile` is no writer's: it is taken away, and the next attempt follows at once.
bool RetryWhileInUse(std::string_view lockFile, const std::function<bool()>& attempt);

}  // namespace orvane::rcs
