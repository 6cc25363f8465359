#include "orvcore/util/PathUtils.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

class Remove : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Flag("-f,--force", force_, "Discard changes that are not checked in");
        syntax.Operands("FILE", files_, "The files. Their work files are deleted; 'orvane add' restores one");
    }

    bool Run(Workspace& workspace) override {
        return workspace.ForEachFile(files_, [this](const Document& document) {
            RCSFile& file = document.file;
            if (!document.Permits(Right::Delete) || !document.IsArchived() || !document.IsNotBlocked()) return false;
            // Of a document deleted already, only the copy here is left to remove.
            if (document.IsGone() && !force_ && document.HoldsHiddenEdits()) {
                return document.Fail(document.Fate() + "; -f discards them");
            }
            if (!document.MayDiscardWorkFile(force_)) return false;
            if (file.Status() != RCSStatus::Deleted) {
                if (!Succeeded(file.SoftDelete(true, {}))) return document.CannotBe("removed");
                document.Announce(Event::Delete);
            }
            file.InvalidateCache();
            return ForceDeleteFile(file.WorkFileName()) ? document.Tell("removed")
                                                        : document.Fail("its work file cannot be deleted");
        });
    }

private:
    bool force_ = false;
    std::vector<std::string> files_;
};

}  // namespace

std::unique_ptr<Verb> MakeRemove() {
    return std::make_unique<Remove>();
}

}  // namespace orvane::cli
