#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "orvcore/core/backend/HeadInfo.h"
#include "orvcore/core/file/RcsStatus.h"
#include "platform/Files.h"

namespace orvane {

class ProjectData;

/// A file's modification time as it was seen before the file was read, and its size where that was seen with it.
///
/// Times are whole seconds, so a file that is read in the second of its last change can change again and keep its time.
/// Only a time that was already past is therefore taken as proof that what was read still holds. A file can also be
/// given back an old time, as a copy or a cut keeps it; one of another size is then another file all the same.
class SeenTime {
public:
    using Size = std::optional<std::uint64_t>;

    /// Call just before reading the file. `changed` is `files::Info::changed` where that look gave it, else 0.
    void Note(std::time_t time, Size size = std::nullopt, std::uint64_t changed = 0);
    /// Keeps the time, but not as proof.
    void Doubt() { settled_ = false; }
    void Forget() { *this = {}; }

    /// Whether a file that has this time, and this size where that is known, now is the file that was read.
    bool Proves(std::time_t time, Size size = std::nullopt) const { return settled_ && time == time_ && size == size_; }
    std::time_t Time() const { return time_; }
    const Size& SeenSize() const { return size_; }
    /// When the file itself had last changed at that look, in nanoseconds since 1970; 0 where not seen.
    std::uint64_t SeenChange() const { return changed_; }

    /// The stored form: 0, which no file has, unless the time is proof.
    std::time_t Stored() const { return settled_ ? time_ : 0; }
    void Restore(std::time_t stored, Size size = std::nullopt, std::uint64_t changed = 0) {
        time_ = stored;
        settled_ = stored > 0;
        size_ = size;
        changed_ = changed;
    }

private:
    std::time_t time_ = 0;
    bool settled_ = false;
    Size size_;
    std::uint64_t changed_ = 0;
};

/// What one look at a work file saw: its time, and its stamp (`files::Stamp`) where the look gave one. A file given
/// back its old time after an edit has the same time and another stamp.
struct WorkLook {
    std::time_t time = 0;
    SeenTime::Size stamp;
    /// `files::Info::changed`, where the look gave it apart from the stamp (a listing does not); else 0.
    std::uint64_t changed = 0;

    static WorkLook Of(const files::Info& info) { return {info.modified, files::Stamp(info), info.changed}; }
    /// Time and stamp tell one file from another; the change time is folded into the stamp.
    bool operator==(const WorkLook& other) const { return time == other.time && stamp == other.stamp; }
};

/// A revision that the work file was found to hold here, by the size and the digest of the bytes that it had then:
/// a copy of it put back later from a backup has them, and is known for what it is without the revision read back.
struct SeenCopy {
    std::string revision;
    std::uint64_t size = 0;
    std::string digest;  ///< The first `Digits` hexadecimal digits of its `ContentDigest`.

    static constexpr std::size_t Digits = 32;
};

/// What an `RCSFile` knows, apart from what it owns. A copy of the file copies this.
class RcsFileState {
protected:
    enum class CacheCheck { None = 0, Names = 1, ProjectAndNames = 2 };

    std::string workFile_;
    std::string archive_;
    ProjectData* project_ = nullptr;
    std::string branch_;  ///< A symbolic name; empty on the trunk.
    CacheCheck cacheCheck_ = CacheCheck::None;

    // The archive.
    SeenTime archiveTime_;
    RCSStatus archiveStatus_ = RCSStatus::Unknown;  ///< What the archive alone says.
    HeadInfo head_;
    std::time_t headReadAt_ = 0;  ///< 0 when `head_` is not to be trusted.
    std::string locker_;          ///< The head's author while nobody holds the lock.
    std::string description_;
    std::optional<bool> binary_;

    // The work file. Its time alone proves nothing: a copy put back from a backup, or an editor told to, keeps it.
    SeenTime workTime_;         ///< With the work file's stamp.
    bool same_ = false;         ///< It was equal to the checked-out revision at `workTime_`.
    std::time_t sameTime_ = 0;  ///< Its time when it was last found so.
    SeenTime::Size sameStamp_;  ///< Its stamp then; none, which proves nothing, where it was not seen.
    std::string checkedOutRevision_;
    std::optional<bool> hasKeywords_;
    bool bypassListing_ = false;  ///< This object has had reason to think a listing of the work folder out of date.
    bool restarted_ = false;      ///< The record was saved before the system last started.
    bool standIn_ = false;        ///< `workFile_` names a scratch file for the length of one check-in.
    std::vector<SeenCopy> seenCopies_;  ///< The latest last, each revision in each size once.
    std::uint32_t seenCopiesOf_ = 0;    ///< The `Checksum` of the archive's name that they are revisions of.

    // Both together.
    RCSStatus status_ = RCSStatus::Unknown;
    std::time_t statusTime_ = 0;
};

}  // namespace orvane
