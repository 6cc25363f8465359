/*
 * Supplies what the back-ends share: access to the owner's names and project, the reading of
 * status and history, and a paired move. Both readers first call a virtual request that the
 * derived class fills in, then give `ReplyReader` what it left in a reply slot or a scratch file.
 * A failed request or a standard exception becomes an empty or false result.
 */
#include "orvcore/core/backend/GnuRcsFileActions.h"

#include <algorithm>
#include <exception>

#include "orvcore/core/backend/ReplyReader.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "platform/Ascii.h"
#include "platform/Files.h"
#include "platform/ReplySlot.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"

namespace orvane {

std::string StatusMailslotName(std::string_view archive) {
    constexpr std::string_view Stem = R"(\\.\mailslot\orvane\st)";
    constexpr std::size_t MaxLetters = 3;

    archive.remove_suffix(std::min(archive.size(), RCSSetup::SuffixLength()));
    std::string name(Stem);
    // Letters are taken from the end backwards, skipping other characters: with a two-character
    // suffix, `C:\r\main.c,v` adds "cni". The first character is never looked at, and different
    // archives can get the same name.
    for (; archive.size() > 1 && name.size() < Stem.size() + MaxLetters; archive.remove_suffix(1)) {
        if (IsLetter(archive.back())) name += archive.back();
    }
    return name;
}

// The user's name is copied here, so a later change of `currentUser` does not reach this back-end.
GnuRcsFileActions::GnuRcsFileActions(RCSFile& owner) : owner_(owner), user_(RCSSetup::TheSetup().currentUser) {
    Verify(owner_.IsValid());
    Verify(!user_.empty());
}

GnuRcsFileActions::~GnuRcsFileActions() = default;

const std::string& GnuRcsFileActions::GetArchiveName() const {
    Verify(owner_.IsValid());
    return owner_.RcsFileName();
}

const std::string& GnuRcsFileActions::GetWorkName() const {
    Verify(owner_.IsValid());
    return owner_.WorkFileName();
}

const std::string& GnuRcsFileActions::GetBranch() const {
    return owner_.BranchNum();
}

ProjectData& GnuRcsFileActions::GetProjectData() const {
    return owner_.GetProjectData();
}

LsFileCache& GnuRcsFileActions::GetFileCache() const {
    return GetProjectData().GetFileCache();
}

std::optional<HeadInfo> GnuRcsFileActions::GetHeadInfo(ArchiveFacts& facts) {
    try {
        // The slot must exist before the request, which posts its answer there.
        const ReplySlot slot(StatusMailslotName(GetArchiveName()));
        if (Succeeded(RequestStatus(slot.Name()))) return ReplyReader(slot.Reply()).ReadStatus(facts);
    } catch (const std::exception& error) {
        TraceAssertion(error.what());
    }
    return std::nullopt;
}

bool GnuRcsFileActions::GetRevisionInfo(const RevisionCallback& onRevision, const SymbolCallback& onSymbol,
                                        ArchiveFacts& facts, bool detailed) {
    try {
        const Scratch file(RCSFile::GetScratchName("mbx", {}));
        if (!Succeeded(CreateRevisionInfoFile(file.Path(), detailed))) return false;
        const std::optional<std::string> records = files::Read(file.Path());
        return records && ReplyReader(*records).ReadLog(onRevision, onSymbol, facts);
    } catch (const std::exception& error) {
        TraceAssertion(error.what());
        return false;
    }
}

bool GnuRcsFileActions::MoveArchiveAndWork(std::string_view newWork, std::string_view newArchive) {
    if (!files::Move(GetArchiveName(), newArchive)) return false;
    // A missing work file is no failure, as the archive alone then has to move.
    if (!files::Exists(GetWorkName()) || files::Move(GetWorkName(), newWork)) return true;
    // The owner still has its old names here, so `GetArchiveName` gives the path to go back to.
    Verify(files::Move(newArchive, GetArchiveName()));
    return false;
}

}  // namespace orvane
