#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "tests/orvcore/core/binary/BinaryDocuments.h"

namespace orvane::test {

/// Makes `to` hold what `from` holds, with the same permissions and file times.
void Mirror(const std::filesystem::path& from, const std::filesystem::path& to);

enum class Mishap {
    OneFailure,  ///< That change fails, and no other.
    FullDisk,    ///< That change fails, and so does every later one that needs room.
    Kill,        ///< The process dies just before that change.
};

/// What the user was told of an operation. One that was killed told nothing.
enum class Told { Success, Failure, Nothing };

/// Strikes each change that an operation makes to the file system in turn, every time from the same start.
///
/// The changes are dealt out to several test cases, so that none runs long.
class Sweep : public BinaryDocuments, public testing::WithParamInterface<std::tuple<Mishap, int, int>> {
public:
    /// For each mishap, `shares` cases.
    static auto Cases(int shares) {
        return testing::Combine(testing::Values(Mishap::OneFailure, Mishap::FullDisk, Mishap::Kill),
                                testing::Range(0, shares), testing::Values(shares));
    }
    static std::string CaseName(const testing::TestParamInfo<ParamType>& info);

protected:
    using Operation = std::function<bool()>;
    using Check = std::function<void(Told)>;

    /// Both run in child processes, and the repository and the homes are put back after each round.
    /// After a failure `check` goes on in the process that met it. After a kill it starts the library anew.
    /// After a failed deletion, enough time has passed for a lock file to be stale; after a kill, none has.
    void Strike(const Operation& operation, const Check& check);

private:
    /// Each is false when the operation ended before that change.
    bool FailAt(int victim, const Operation& operation, const Check& check);
    bool KillAt(int victim, const Operation& operation, const Check& check);

    /// Of this case: the kills, those of them that left an archive's lock file for the next process, and those after
    /// which one was still there when the next process was done.
    int kills_ = 0;
    int lockFilesLeft_ = 0;
    int lockFilesKept_ = 0;
};

}  // namespace orvane::test
