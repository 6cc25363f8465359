#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orvcore/core/file/RcsFile.h"
#include "programs/orvane/Targets.h"

namespace orvane::cli {

/// The work path that a deleted document lives under now: the name that the revision which ended it gives it, or,
/// where that was renamed in turn, the last name of the chain. Nothing for a document that lives, or that was removed,
/// or whose chain of renames ends in a removal. `by`, where given, gets who gave it that name (empty when unknown).
std::optional<std::string> RenamedTo(RCSFile& file, std::string* by = nullptr);

/// Of a document that lives: where the document that the copy here was made from lives now, where that one was
/// renamed and another document was added under its old name since. Nothing for a copy of the document that has the
/// name now, or a work file that was never checked out here.
std::optional<std::string> CopyRenamedTo(RCSFile& file);

/// Who checked in the head: of a deleted document, who deleted it, or who renamed it.
std::string HeadAuthor(RCSFile& file);

/// The work path that a log message of a rename names, in whichever form the file's kind of repository keeps it:
/// local archives name the new work file as seen from the old one's folder (earlier builds named the new archive, by
/// the path at which the renaming workstation saw the repository), an FTP server its name there, and CVS the new work
/// file below the work root. Nothing for any other message.
std::optional<std::string> RenameNamed(const RCSFile& file, std::string_view message);

/// A work path as the user would type it where `target` was typed.
std::string ShownBeside(const Target& target, const std::string& work);

/// A revision's log message in the user's terms: a rename names the new document as `ShownBeside` does, and not its
/// archive, nor another workstation's drive.
std::string InUsersTerms(const RCSFile& file, const Target& target, const RevisionInfo& revision);

}  // namespace orvane::cli
