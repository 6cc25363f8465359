/*
 * Moves a file aside on construction and, unless discarded, moves it back on destruction.
 * `cleared_` steers both: it is set once the path is free and reset by a successful Restore, so
 * the destructor does not repeat that.
 */
#include "orvcore/core/file/SetAside.h"

#include <utility>

#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {

SetAside::SetAside(std::string path) : path_(std::move(path)), aside_(UnusedPath(NameFor(path_))) {
    existed_ = files::Exists(path_);
    if (!existed_) {
        cleared_ = true;
        return;
    }
    held_ = File::Open(path_);
    // The lock comes before the move, so the file is never seen unlocked under its new name.
    cleared_ = held_ && held_->Lock(false) && files::Move(path_, aside_);
}

SetAside::~SetAside() {
    if (!cleared_) return;
    if (discarded_) {
        ForceDeleteFile(aside_);
    } else {
        Verify(Restore());
    }
}

std::string SetAside::NameFor(std::string_view path) {
    return Concat(path, Suffix);
}

std::string SetAside::LatestFor(std::string_view path) {
    // Numbered as `UnusedPath` numbers them.
    const std::string first = NameFor(path);
    std::string latest, candidate = first;
    // With "a.~orvane" and "a.~orvane.1" present, the result is the latter; the first gap ends the
    // search.
    for (int number = 1; files::ExistsAsSpelled(candidate); ++number) {
        latest = std::exchange(candidate, Concat(first, ".", std::to_string(number)));
    }
    return latest;
}

bool SetAside::Restore() {
    if (!cleared_) return true;
    const bool restored =
        existed_ ? files::Move(aside_, path_, files::Existing::ReplaceReadOnly) : ForceDeleteFile(path_);
    cleared_ = !restored;
    return restored;
}

}  // namespace orvane
