#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace orvane {

class CArchive;
class RCSFile;

/// Whether the path begins with the setup's cache folder.
bool IsInCacheDir(std::string_view path);

/// A file's copy of its head revision in the cache folder, and the conditions under which the copy may be used.
///
/// The copy holds exactly the text of the revision that `GetHeadNum` names, never that of a later one: whoever reads
/// it may record that number as what the text came from. It may lag behind the archive, whose head can move at any
/// moment; `GetHeadFile` looks again. The copy outlives the record, so that a saved record finds it again; only
/// `Invalidate` deletes it.
class CachedRev {
public:
    /// The path of a copy that held the head when it was last looked at, fetched if need be; empty on failure.
    /// `locked` tells how keywords are to be expanded.
    std::string GetHeadFile(RCSFile& file, bool locked);

    /// Makes the copy anew for the head as the file reads it now. From the archive, it is fetched by that revision's
    /// number. `fromWork` copies the work file instead, which the caller knows to hold that very revision, as after
    /// its own check-in while it holds the lock. Empty on failure.
    std::string Refresh(RCSFile& file, bool locked, bool fromWork);

    /// Keeps the copy if it holds this head, and drops it otherwise.
    bool Revalidate(std::string_view revision, std::time_t time, bool binary, std::time_t archiveTime);

    /// The archive may have changed: the next use looks at it.
    void Doubt() { fresh_ = false; }
    /// Deletes the copy.
    void Invalidate();

    /// Lets a copy of `oldRevision` stand for a revision with the same content. False when it holds another.
    bool Rename(std::string_view oldRevision, std::string_view newRevision, std::time_t newTime);

    /// The path of the copy; empty when there is none.
    std::string GetHeadName() const { return state_ == State::NoCopy ? std::string() : path_; }
    const std::string& GetHeadNum() const { return revision_; }
    std::time_t GetHeadTime() const { return revisionTime_; }
    /// Whether there is a copy, and it has not been changed or deleted behind the record's back, as far as its time
    /// tells: enough where nothing is decided from its bytes.
    bool IsIntact() const;
    /// Whether the copy, beyond that, has the length and the digest that it had when it was made. A crash or a full
    /// disk can cut a copy short and keep its time; its bytes are read.
    bool IsSound() const;

    void Serialize(CArchive& archive, std::uint32_t version);

private:
    enum class State {
        NoCopy = 0,
        Locked = 1,    ///< Keywords are expanded as for a file that the user holds.
        Unlocked = 2,  ///< Keywords are expanded as for any other.
        Either = 3,    ///< The project does not expand keywords.
    };

    /// The path of a new file in the cache folder that `make` has created; empty when it fails but for a taken name.
    static std::string MakeCacheFile(std::string_view extension, const std::function<bool(const std::string&)>& make);
    bool IsValid(RCSFile& file, bool locked);
    bool SuitsLockState(RCSFile& file, bool locked) const;
    bool Matches(std::string_view revision, std::time_t time, bool binary, std::time_t archiveTime);

    State state_ = State::NoCopy;
    std::time_t archiveTime_ = 0;  ///< When the copy was last found valid; 0 when that time proves nothing.
    std::time_t copyTime_ = 0;
    std::string path_;
    std::string revision_;
    std::time_t revisionTime_ = 0;
    bool binary_ = false;
    std::uint64_t length_ = 0;
    /// The start of the copy's `ContentDigest`, which tells damage; empty for a copy whose record did not keep it.
    std::string digest_;
    bool fresh_ = false;  ///< Just made or confirmed: the next check passes without a look at the archive.
};

}  // namespace orvane
