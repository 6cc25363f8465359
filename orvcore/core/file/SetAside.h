#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/File.h"

namespace orvane {

/// Moves a work file out of the way, as "NAME.~orvane", and puts it back over whatever has taken its place unless it
/// is discarded. A path that held no file is cleared again instead.
///
/// The file is held under its advisory lock while it is away. A process that dies leaves it unlocked, and the next
/// status of the document puts it back (`RCSFile::TakeBackSetAsideWork`).
class SetAside {
public:
    explicit SetAside(std::string path);
    ~SetAside();
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;

    /// What follows the name of a file set aside.
    static constexpr std::string_view Suffix = ".~orvane";
    /// The name under which the file at `path` is set aside, unless it is taken.
    static std::string NameFor(std::string_view path);
    /// The file set aside last for `path`, which holds its latest content; empty when there is none. While one is
    /// still there, the next is set aside under the same name with the next number.
    static std::string LatestFor(std::string_view path);

    /// Whether the path is free now.
    bool Cleared() const { return cleared_; }
    /// The file will not come back.
    void Discard() { discarded_ = true; }
    /// Puts things back at once instead of at the end. False when that failed.
    bool Restore();

private:
    std::string path_;
    std::string aside_;
    std::optional<File> held_;
    bool existed_ = false;
    bool cleared_ = false;
    bool discarded_ = false;
};

}  // namespace orvane
