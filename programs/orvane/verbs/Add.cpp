#include "orvcore/projects/ProjectPrm.h"
#include "platform/Files.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

class Add : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Option("-m,--message", "TEXT", message_, "The log message");
        syntax.Operands("PATH", paths_, "Files, or folders to add all new files from. A deleted file is restored");
    }

    bool Run(Workspace& workspace) override {
        return workspace.ForEachBelow(paths_, [this](const Document& document) {
            RCSFile& file = document.file;
            if (file.Status() == RCSStatus::NotInArchive) return Create(document);
            if (!document.IsArchived()) return false;
            if (!document.target.named) return true;
            return file.Status() == RCSStatus::Deleted ? Restore(document) : document.Fail("has been added already");
        });
    }

private:
    bool Create(const Document& document) const {
        RCSFile& file = document.file;
        if (!files::IsFile(file.WorkFileName())) return !document.target.named || document.Fail("no such file");
        if (file.GetExtensionData().IgnoreType()) {
            return !document.target.named || document.Fail("files of this type are ignored");
        }
        if (!document.Permits(Right::Create)) return false;

        const bool useFileTime = file.GetPrm().ciTimeMode == TimeMode::ArchiveTime;
        if (!Succeeded(file.Create({.message = message_, .useFileTime = useFileTime}))) {
            const bool elsewhere = !file.IsTrunk() && file.GetArchiveTime() > 0;
            return elsewhere ? document.Fail("cannot be added: another line has a document of this name")
                             : document.CannotBe("added");
        }
        document.Announce(Event::Create, message_);
        return document.Tell("added as " + file.GetHeadRevNum());
    }

    /// With what the work file holds, or else with what it held when it was deleted.
    bool Restore(const Document& document) const {
        RCSFile& file = document.file;
        if (!document.Permits(Right::Create)) return false;
        if (!file.WorkFileHasEdits()) {
            if (!Succeeded(file.SoftDelete(false, message_))) return document.CannotBe("restored");
        } else if (file.IsCvsRepository()) {
            return Create(document);
        } else if (!Succeeded(file.SetLock(true, false))) {
            return document.CannotBe("locked");
        } else if (!Succeeded(file.CheckIn({.message = message_}))) {
            file.SetLock(false, false);
            return document.CannotBe("restored");
        }
        document.Announce(Event::Create, message_);
        return document.Tell("restored as " + file.GetHeadRevNum());
    }

    std::string message_;
    std::vector<std::string> paths_;
};

}  // namespace

std::unique_ptr<Verb> MakeAdd() {
    return std::make_unique<Add>();
}

}  // namespace orvane::cli
