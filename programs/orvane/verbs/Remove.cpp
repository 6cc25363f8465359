#include "orvcore/util/PathUtils.h"
#include "platform/Strings.h"
#include "programs/orvane/Renames.h"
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
            if (document.IsGone()) return RemoveCopy(document);
            // Its removal would delete a file of the user's own with it, or edits made to another document.
            if (!document.IsAlive()) return false;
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
    /// Of a document deleted already, here or elsewhere, only the copy here is left to remove; and of one renamed,
    /// nothing: it lives under its new name.
    bool RemoveCopy(const Document& document) const {
        RCSFile& file = document.file;
        // Of a chain of renames, who gave it the name it has now.
        std::string renamer;
        if (const std::optional<std::string> renamed = RenamedTo(file, &renamer)) {
            const std::string shown = ShownBeside(document.target, *renamed);
            const std::string by = renamer.empty() ? std::string() : " by " + renamer;
            if (!document.HoldsHiddenEdits()) {
                return document.Fail(
                    Concat("renamed to ", shown, by, ", so it is not removed; 'orvane remove ", shown, "' removes it"));
            }
            // The document lives on under its new name; what the user discards is the copy of its old self.
            if (!force_) return document.Fail(document.Fate());
            return DeleteCopy(document, Concat("renamed to ", shown, by,
                                               "; the copy here went, with the changes that "
                                               "it held"));
        }
        const std::string by = HeadAuthor(file);
        const std::string byWhom = by.empty() ? std::string() : " by " + by;
        const std::string already = Concat("removed already", by.empty() ? "" : ",", byWhom);
        if (!force_ && document.HoldsHiddenEdits()) return document.Fail(document.Fate());
        if (!files::Exists(file.WorkFileName())) return document.Tell(already);
        return DeleteCopy(document, already + "; the copy here went with it");
    }

    static bool DeleteCopy(const Document& document, std::string_view told) {
        RCSFile& file = document.file;
        file.InvalidateCache();
        if (!ForceDeleteFile(file.WorkFileName())) return document.Fail("its work file cannot be deleted");
        return document.Tell(told);
    }

    bool force_ = false;
    std::vector<std::string> files_;
};

}  // namespace

std::unique_ptr<Verb> MakeRemove() {
    return std::make_unique<Remove>();
}

}  // namespace orvane::cli
