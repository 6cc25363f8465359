#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace orvane {

class CArchive;

/// The newest revision of one line of an archive.
struct HeadInfo {
    std::string revision;
    std::time_t time = 0;
    std::string author;
    std::string locker;  ///< Empty when nobody holds the lock.
    std::string state;

    bool operator==(const HeadInfo&) const = default;

    void InitHeadInfo() { *this = {}; }

    /// The five fields, each followed by "|". A field cannot carry that character.
    std::string Pack() const;
    /// Fields that the text lacks stay empty.
    static HeadInfo Unpack(std::string_view text);

    void Serialize(CArchive& archive);
};

/// What a merge of a branch into the line it grows from has to go on.
struct BranchHeads {
    HeadInfo branchHead;
    HeadInfo parentHead;
    std::string mergeBase;   ///< The base of the three-way comparison.
    std::string parentBase;  ///< The parent line's revision that goes with it.
};

/// What an archive says about itself as a whole.
struct ArchiveFacts {
    bool binary = false;
    std::string description;
};

}  // namespace orvane
