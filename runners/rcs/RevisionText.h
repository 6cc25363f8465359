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

/// Which texts `TextOf` reads to rebuild these revisions, one flag for each of the archive's: a reading may skip the
/// others.
std::vector<bool> TextsNeeded(const Archive& archive, const std::vector<const runners::Revision*>& revisions);

/// Whether a check-out could expand or reduce a keyword in the text, which is then not the stored text.
bool MayHoldKeyword(std::string_view text);

/// Whether two texts are the same but for what a check-in or a check-out writes into them: the values of keywords
/// ("$Id: a,v 1.2 $" for "$Id$") and CR LF for LF.
bool SameButForKeywordValues(std::string_view one, std::string_view other);
/// The text without what `SameButForKeywordValues` passes over: LF for CR LF, and keywords without their values. Two
/// texts are the same but for those exactly when these forms of them are equal.
std::string WithoutItsForm(std::string_view text);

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
