#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

class Rename : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Operand("OLD", old_, "A file without changes that are not checked in");
        syntax.Operand("NEW", new_, "A path that no document has, or had");
    }

    bool Run(Workspace& workspace) override {
        // The name as typed: on disk it may be the old one, in another letter case.
        const Target target{JoinPath(GetFolderOfPath(Resolve(new_)), GetNameOfPath(TypedPath(new_))), new_};
        const bool caseOnly = Resolve(new_) == Resolve(old_);
        if (target.work == Resolve(old_)) return Fail(new_ + ": is the name that the file has");
        if (!caseOnly && !workspace.With(target, IsFree)) return false;

        const bool renamed = workspace.ForEachFile({old_}, [&](const Document& document) {
            RCSFile& file = document.file;
            if (!document.Permits(Right::Rename) || !document.IsAlive() || !document.IsNotBlocked()) return false;
            if (file.WorkFileHasEdits()) return document.Fail("has changes; check them in first");
            return Succeeded(file.Rename(target.work, true)) ? document.Tell("renamed to " + new_)
                                                             : document.Fail("cannot be renamed to " + new_);
        });
        return renamed && workspace.With(target, [this](const Document& document) {
            document.Announce(Event::Rename, "Renamed from " + GetNameOfPath(Resolve(old_)));
            return document.RetrieveHead();
        });
    }

private:
    /// Whether an archive may stay at the new name is for the library to say.
    static bool IsFree(const Document& document) {
        if (files::Exists(document.file.WorkFileName())) return document.Fail("exists already");
        return document.Permits(Right::Create);
    }

    std::string old_;
    std::string new_;
};

}  // namespace

std::unique_ptr<Verb> MakeRename() {
    return std::make_unique<Rename>();
}

}  // namespace orvane::cli
