#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

/// The status, and who holds the lock whenever that is somebody else: an out-of-date or edited copy may not be locked.
std::string StatusText(const Document& document) {
    RCSFile& file = document.file;
    const bool saysLocker = file.Status() == RCSStatus::Blocked || !file.IsBlocked() || !document.TracksLocks();
    return saysLocker ? file.GetStatus()
                      : Concat(file.GetStatus(), "; ", Format(Text::StatusBlocked, file.GetLocker()));
}

bool Show(const Document& document) {
    RCSFile& file = document.file;
    if (file.Status() == RCSStatus::NotInArchive) {
        // Without a work file it belongs to another branch, or was mistyped.
        if (!files::Exists(file.WorkFileName())) return !document.target.named || document.Fail("no such file");
        const bool hidden = file.GetExtensionData().IgnoreType() && !RCSSetup::TheSetup().sysParam.displayIgnoredExt;
        if (hidden && !document.target.named) return true;
    }
    const bool hasHead = file.Status() != RCSStatus::NotInArchive && file.Status() != RCSStatus::Unknown;
    Print({StatusText(document), "\t", hasHead ? file.GetHeadRevNum() : "", "\t", document.target.shown});
    return file.Status() != RCSStatus::Unknown || document.CannotReadArchive();
}

class Status : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Operands("PATH", paths_, "Files and folders; by default the current folder", Syntax::Presence::Optional);
        syntax.Footer("Prints a line for each file: its status (such as Archived, Modified, Locked, Blocked by USER, "
                      "Updated,\nNew or Not In Archive), its head revision and its path, separated by tabs. Whoever "
                      "else holds the "
                      "lock\nis named after any other status, as in \"Updated; Blocked by USER\".\n\n"
                      "Exit status: 0 when all went well, 1 after a failure, 2 for wrong usage.");
    }

    bool Run(Workspace& workspace) override {
        if (paths_.empty()) paths_ = {"."};
        return workspace.ForEachBelow(paths_, Show);
    }

private:
    std::vector<std::string> paths_;
};

}  // namespace

std::unique_ptr<Verb> MakeStatus() {
    return std::make_unique<Status>();
}

}  // namespace orvane::cli
