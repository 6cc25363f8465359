#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// The frequent writes, done without the stock program and the way it does them: a new archive, a new revision at the
// tip of the trunk or of an existing branch. Each declines, having changed nothing, what it does not take on: an
// archive that it could not write again byte for byte, keywords to expand, a new branch, an option it does not know.
// The stock program then does the work, as it does every rarer write.
namespace orvane::rcs {

/// A check-in as the runner has worked it out.
struct CheckInPlan {
    std::string archive;
    std::string suffix;
    /// Whose mode, without write, a new archive takes.
    std::string work;
    std::string user;
    /// The revision's bytes, exactly as they are to be stored.
    std::string text;
    /// The line, or the revision, that the check-in is meant for.
    std::string target;
    bool keepLock = false;
    /// Even when the text is the same as its predecessor's.
    bool force = false;
    /// As `StockDate` writes it.
    std::string date;
    /// What else the caller gave: "-q", "-m", "-N", "-s", "-w", "-z", "-t-" and "-M".
    std::vector<std::string> options;
};

/// The largest text, and archive, that the writer takes on: it holds both in memory, several times over.
inline constexpr std::uint64_t LargestText = 8 * 1024 * 1024;

/// Stores the revision and gives its date, or declines. Before the new archive replaces the old one it is read back,
/// and the new revision and its predecessor must come out of it as they went in. Throws `CommandError` when the
/// archive is damaged, is in use for longer than a writer waits, or cannot be written; the old one is then left as it
/// was.
std::optional<std::time_t> CheckInWithoutStock(const CheckInPlan& plan);

/// "rcs -i": an archive without revisions, binary or not, with the mode of `work` without write where it exists. False
/// when it declines.
bool CreateWithoutStock(const std::string& archive, const std::string& suffix, const std::string& work,
                        const std::vector<std::string>& options);

}  // namespace orvane::rcs
