#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runners/rcs/Archive.h"

// The texts of revisions, rebuilt from an archive that was read with `Extent::Texts`. A revision is one of that
// archive's own. An edit script that does not fit its text throws `CommandError`.
namespace orvane::rcs {

/// The text as it is stored: no keyword is expanded.
std::string TextOf(const Archive& archive, const runners::Revision& revision);

struct AnnotatedLine {
    /// With its line end, which only the last line may lack. Points into the archive.
    std::string_view text;
    const runners::Revision* origin;
};

/// Each line of the revision, with the revision that brought it in.
std::vector<AnnotatedLine> Annotate(const Archive& archive, const runners::Revision& revision);

/// Fills in how many lines each revision added to and deleted from its predecessor.
void CountChangedLines(Archive& archive);

}  // namespace orvane::rcs
