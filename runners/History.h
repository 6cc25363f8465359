#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::runners {

// A number with an even count of fields is a revision (1.5, 1.5.2.3). One with an odd count is a line of revisions:
// a branch (1.5.2) or one series of the trunk (1).

bool IsNumber(std::string_view text);
bool IsLine(std::string_view number);
bool IsOnTrunk(std::string_view number);
/// The number without its last field: a revision's line, or the revision that a branch grows from. Empty for "1".
std::string_view Stem(std::string_view number);
/// The revision from which the branch of a revision, or a branch itself, grows. Empty on the trunk.
std::string_view BranchPoint(std::string_view number);
/// Orders numbers so that every revision comes after all that it grew from.
bool IsOlder(std::string_view a, std::string_view b);

struct Revision {
    std::string number;
    std::time_t date = 0;
    std::string author;
    std::string locker;
    std::string state;
    std::string log;
    int linesAdded = 0;
    int linesDeleted = 0;
};

struct Symbol {
    std::string name;
    std::string number;
};

/// What an archive says about its revisions, without their texts.
struct History {
    /// The trunk first; within a line the newest first.
    std::vector<Revision> revisions;
    std::vector<Symbol> symbols;
    /// The line that stands in for the trunk, such as a vendor branch; usually empty.
    std::string defaultBranch;
    /// "kv", "b" and so on; empty for the default.
    std::string keywordMode;
    std::string description;

    bool IsBinary() const { return keywordMode == "b"; }

    const Revision* Find(std::string_view number) const;

    /// The newest revision of a line, optionally as it stood at a time. The empty line is the whole trunk.
    const Revision* Tip(std::string_view line, std::optional<std::time_t> time = std::nullopt) const;

    /// The line that commands work on when they name none. Empty without revisions.
    std::string DefaultLine() const;

    /// The number behind a symbolic name or a number; either may begin or end with a dot. The empty name stands for
    /// the default line. Empty when the name is unknown.
    std::optional<std::string> NumberOf(std::string_view name) const;

    /// The very revision that `name` stands for, or the newest of the line that it stands for. Null when there is none.
    const Revision* Select(std::string_view name) const;
};

}  // namespace orvane::runners
