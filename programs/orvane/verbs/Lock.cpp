/*
 * Locks the files named, handing each to LockForEditing through the workspace's walk over files;
 * the message with the head revision number follows only a lock that succeeded, and a failed one
 * yields false.
 */
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

class Lock : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Operands("FILE", files_, "The files. One that is out of date is replaced by the head");
    }

    bool Run(Workspace& workspace) override {
        return workspace.ForEachFile(files_, [](const Document& document) {
            return document.LockForEditing() && document.Tell("locked " + document.file.GetHeadRevNum());
        });
    }

private:
    std::vector<std::string> files_;
};

}  // namespace

std::unique_ptr<Verb> MakeLock() {
    return std::make_unique<Lock>();
}

}  // namespace orvane::cli
