#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The runner's commands. Each throws `CommandError` when it fails.
namespace orvane::rcs {

struct Call {
    /// All that stands between the command's name and the user.
    std::vector<std::string> arguments;
    std::string user;
    std::string suffix;
};

/// The arguments of a command in the style of RCS: an option is "-", a letter and, without a blank, its value.
struct Arguments {
    explicit Arguments(const Call& call);

    bool Has(char letter) const;
    /// The value of the last option with this letter.
    std::optional<std::string> Value(char letter) const;
    /// The same, and removes every option with this letter.
    std::optional<std::string> Take(char letter);

    std::vector<std::string> options;
    std::vector<std::string> files;
};

// These change an archive, or may, and run the stock program.
void CheckIn(const Call& call);
/// Takes the arguments of "ci" for a new archive, and writes ahead what it would store where a batch of new archives
/// is open (see `NewArchives`). Changes nothing else, and nothing at all without a batch.
void StageCheckIn(const Call& call);
void CheckOut(const Call& call);
void Administer(const Call& call);
void WriteReport(const Call& call);

// These only read, and start no process.
void PostStatus(const Call& call);
void PostBranchStatus(const Call& call);
void WriteLog(const Call& call);
void WriteAnnotated(const Call& call);

/// True when the two files hold the same bytes.
bool Compare(const Call& call);
/// True when the three files merge without a conflict.
bool Merge(const Call& call);

}  // namespace orvane::rcs
