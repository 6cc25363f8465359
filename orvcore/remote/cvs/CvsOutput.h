#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/core/backend/HeadInfo.h"

// Readers of what CVS prints. Whatever they do not understand they pass over; a missing file reads as an empty one.
namespace orvane {

/// "2004-03-05 12:34:56 +0100", in UTC when it names no zone; 0 when it is no date.
std::time_t ParseStandardCvsDate(std::string_view text);
/// The same for the form of an Entries file: "Fri Mar  5 12:34:56 2004".
std::time_t ParseCvsDate(std::string_view text);

/// The revision that a tag stands on: for a branch, which CVS writes as 1.2.0.4, its branch point.
std::string ParseCvsLogRev(std::string_view text);

/// The first holder of a lock in a log.
std::string ParseLockLog(std::string_view file);
/// The first user in the output of "editors" or a refused "edit", and whether that output names a user at all.
std::string ParsEditOutput(std::string_view file);
bool LockedByUser(std::string_view file, std::string_view user);

struct TagCounts {
    int warnings = 0;
    int tagged = 0;
};
TagCounts ParseTagOp(std::string_view file, bool showWarnings);

/// Turns the output of "ls -R" into one line for each entry, with its folder, leaving out what belongs to CVS and to
/// the project's data files.
bool GetFilteredLsFromFile(std::string_view input, std::string_view output);

/// Reads the output of "log", one file's record with each call. Each call gives nothing at the end of the log.
class CvsLogReader {
public:
    explicit CvsLogReader(std::string_view file);
    CvsLogReader(const CvsLogReader&) = delete;
    CvsLogReader& operator=(const CvsLogReader&) = delete;

    struct LogData {
        /// The first revision listed. With none: the branch point and `branchTime`, or else empty.
        HeadInfo head;
        bool binary = false;
        std::string description;
        std::string folder;
        std::string name;
    };
    /// `folder` is where the command ran.
    std::optional<LogData> GetLogData(std::string_view branch, std::time_t branchTime, std::string_view folder);

    struct ArchiveRevision {
        std::string archive;
        std::string revision;  ///< Empty when the file lacks it.
    };
    /// The revision that carries a tag, and the first revision listed.
    std::optional<ArchiveRevision> ParseRevisionByName(std::string_view tag);
    std::optional<ArchiveRevision> ParseRevisionByDate();
    /// As `ParseRevisionByName`, but nothing for an empty tag.
    std::optional<HeadInfo> GetBranchAnchorRevInfo(std::string_view branch);

private:
    /// The next line that is not empty.
    std::optional<std::string_view> NextLine();
    std::string ReadDescription();
    void SkipRestOfRecord();
    std::optional<ArchiveRevision> ReadRevisionAfter(std::string_view heading, std::string_view prefix);

    std::string text_;
    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
};

}  // namespace orvane
