/*
 * Compares a revision with the work file, or two revisions with each other, and prints the
 * differences or writes them to a report. Compare picks the two sides; it takes the texts from
 * memory when it can, and otherwise retrieves scratch copies and passes their paths to Show.
 * Printing from either way goes through PrintDifferences. Whether a difference was found is kept
 * in differ_, which gives the exit status once Run has succeeded.
 */
#include <optional>

#include "orvcore/compare/lines/TextDifference.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Unicode.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

/// Asked for a number that does not exist, RCS would answer with the nearest one below it.
bool IsMissingNumber(RCSFile& file, std::string_view revision) {
    // Of 1.4 nothing is left once digits and dots are trimmed, so it is looked up; a name such as
    // beta keeps its letters and passes. A branch number passes too, since RCS takes it to mean
    // the latest revision on that branch.
    const bool isNumber = TrimLeft(revision, "0123456789.").empty() && !AnalyzeRev(revision).isBranch;
    return isNumber && !file.GetRevisionByNum(revision);
}

/// A copy of a revision, or of the head. Empty after a failure, which it has reported.
Scratch Retrieve(const Document& document, std::string_view revision, bool expandKeywords) {
    std::string copy;
    const bool retrieved = !IsMissingNumber(document.file, revision) &&
                           Succeeded(document.file.RetrieveTmpRevision(revision, copy, expandKeywords));
    Scratch owner(copy);
    if (retrieved) return owner;
    const std::string why = TakeUnsaidRefusal();
    // With a reason at hand the message carries it. Without one, SaysWhereRevisionIsMissing is
    // asked first, and Fail follows only if that returns false.
    if (document.IsReadable() && (!why.empty() || !document.SaysWhereRevisionIsMissing(revision))) {
        document.Fail(Concat("cannot retrieve ", revision.empty() ? "the head" : "revision ", revision,
                             why.empty() ? "" : ": ", why));
    }
    return {};
}

/// Pages and XML are filed as plain text, but read better through the engines that know their structure.
ExtensionData ReportSettings(const RCSFile& file) {
    // A copy, so that the engine chosen here does not change the file's own settings.
    ExtensionData type = file.GetExtensionData();
    if (type.diffTool != DiffToolType::Text) return type;
    const std::string key = ExtensionData::getExtension(file.WorkFileName());
    if (key == "htm" || key == "html") type.diffTool = DiffToolType::Html;
    if (key == "xml") type.diffTool = DiffToolType::Xml;
    return type;
}

/// The engines that write a report; other kinds of file have none here.
bool CanReport(DiffToolType tool) {
    return tool == DiffToolType::Text || tool == DiffToolType::Word || tool == DiffToolType::Html ||
           tool == DiffToolType::Xml;
}

/// `differ` becomes true when the two differ.
bool PrintDifferences(const Document& document, std::string before, std::string after, bool& differ) {
    // Taken before the texts are moved away below. For binary contents it is the only measure of a
    // difference, as they get no hunks.
    const bool same = before == after;
    const TextDifference difference(ToByteText(std::move(before)), ToByteText(std::move(after)));
    if (difference.IsBinary() || document.file.IsBinary()) {
        differ = differ || !same;
        if (same) return true;
        return document.Tell(CanReport(ReportSettings(document.file).diffTool) ? "binary contents differ; try --html"
                                                                               : "binary contents differ");
    }
    // For text the hunks decide, not the bytes: two texts that are unequal but give no hunks leave
    // differ as it was, and nothing is printed.
    const std::string hunks = difference.NormalFormat();
    differ = differ || !hunks.empty();
    for (const std::string_view line : Lines(hunks)) Print(line);
    return true;
}

/// What is compared: a revision, and another revision or the work file.
struct Texts {
    std::string base;
    std::string modified;
};

// The number of -r options settles the sides: none compares the head with the work file, one that
// revision with the work file, two the first with the second. Compare makes an exception for edits
// to a removed or renamed document.
class Diff : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Option("-r,--revision", "REV", revisions_,
                      "Compare the work file with this revision and not with the head; given twice, compare the two");
        syntax.Option("--html", "OUT", report_, "Write a report for a browser to this file");
        syntax.Operand("FILE", file_, "The file. Changes in the amount of white space do not count");
        syntax.Footer("Without --html the differences are printed as diff(1) prints them.\n\n"
                      "Exit status: 0 when there are no differences, 1 when there are, 2 after a failure or for wrong "
                      "usage.");
    }

    // Compare and Sides rely on this limit, as they look only at the front and back of revisions_.
    std::string_view Misuse() const override { return revisions_.size() > 2 ? "-r is given at most twice" : ""; }
    int SucceededWith() const override { return differ_ ? 1 : 0; }
    int FailedWith() const override { return 2; }

    bool Run(Workspace& workspace) override {
        // A comparison holds each text several times over, in buffers that come and go.
        KeepFreedMemory();
        return MayWriteReport(workspace) &&
               workspace.ForEachFile({file_}, [this](const Document& document) { return Compare(document); });
    }

private:
    bool MayWriteReport(Workspace& workspace) const {
        if (report_.empty()) return true;
        const Target report{Resolve(report_), report_};
        if (!files::IsFile(report.work) || !IsInProject(report.work)) return true;
        return workspace.With(report, [](const Document& document) {
            return document.file.Status() == RCSStatus::NotInArchive ||
                   document.Fail("is under revision control; choose another name for the report");
        });
    }

    bool Compare(const Document& document) const {
        RCSFile& file = document.file;
        const bool withWorkFile = revisions_.size() < 2;
        // The edits to a copy of a document that has since been removed or renamed are to be carried over: they are
        // shown against the revision that the copy was made from.
        const bool editsOfGone = revisions_.empty() && document.IsGone() && document.HoldsHiddenEdits();
        // A plain comparison needs a live document. A revision given with -r, or the one that a
        // leftover copy was made from, needs only the archive, so a removed document can still be
        // compared.
        if (!(revisions_.empty() && !editsOfGone ? document.IsAlive() : document.IsArchived())) return false;
        if (withWorkFile && !files::IsFile(file.WorkFileName())) return document.Fail("has no work file to compare");
        const std::vector<std::string> asked =
            editsOfGone ? std::vector<std::string>{file.CheckedOutRevision()} : revisions_;
        // Only printing can use texts in memory, since the report engines are given paths. An
        // empty result is no failure: the scratch copies below take over.
        if (std::optional<Texts> texts = report_.empty() ? ReadInMemory(file, asked) : std::nullopt) {
            return PrintDifferences(document, std::move(texts->base), std::move(texts->modified), differ_);
        }

        // A work file carries expanded keywords if the project expands them, so the base must as
        // well. Between two revisions they stay unexpanded, or a keyword such as Revision would
        // itself show up as a difference.
        const bool expandKeywords = withWorkFile && file.GetPrm().keyExpand;
        const Scratch base = Retrieve(document, asked.empty() ? "" : asked.front(), expandKeywords);
        if (!base) return false;
        if (withWorkFile) return Show(document, base.Path(), file.WorkFileName());
        const Scratch modified = Retrieve(document, revisions_.back(), expandKeywords);
        return modified && Show(document, base.Path(), modified.Path());
    }

    /// Both sides, where the archive gives its revisions without a check-out.
    static std::optional<Texts> ReadInMemory(RCSFile& file, const std::vector<std::string>& revisions) {
        // A document of a binary type is compared as its check-out gives it, whatever its archive says.
        if (file.IsBinary()) return std::nullopt;
        // The empty string asks for the head. One revision gives one text, which is then paired
        // with the work file; two give both sides.
        std::optional<std::vector<std::string>> stored =
            file.StoredTexts(revisions.empty() ? std::vector<std::string>{""} : revisions);
        if (!stored) return std::nullopt;
        if (stored->size() == 2) return Texts{std::move(stored->front()), std::move(stored->back())};
        std::optional<std::string> work = files::Read(file.WorkFileName());
        // Compare then goes on with scratch copies, and Show reports the failure if the file still
        // cannot be read.
        if (!work) return std::nullopt;
        return Texts{std::move(stored->front()), std::move(*work)};
    }

    bool Show(const Document& document, std::string_view base, std::string_view modified) const {
        if (report_.empty()) {
            std::optional<std::string> before = files::Read(base);
            std::optional<std::string> after = files::Read(modified);
            if (!before || !after) return document.Fail("cannot be read: " + files::LastErrorText());
            return PrintDifferences(document, std::move(*before), std::move(*after), differ_);
        }

        if (!CanReport(ReportSettings(document.file).diffTool)) {
            const std::string type = ExtensionData::getExtension(document.file.WorkFileName());
            return document.Fail(Concat("no report can show the differences of a ", type.empty() ? "" : ".", type,
                                        type.empty() ? "file without an extension" : " file",
                                        "; take the revisions out with 'orvane checkout -r REV -o OUT ",
                                        document.target.shown, "' and compare them in a program that opens them"));
        }
        const std::string report = Resolve(report_);
        // Writing an empty file first shows that the path can be written before an engine runs,
        // and clears what an earlier report held.
        if (!files::Write(report, {})) return Fail(Concat(report_, ": cannot be written: ", files::LastErrorText()));
        const TextDifference difference(files::Read(base).value_or(""), files::Read(modified).value_or(""));
        // The exit status after a written report rests on this comparison of the texts, not on
        // what the engine returns.
        const bool same = difference.Result() == Comparison::Same;
        differ_ = differ_ || !same;
        if (ReportSettings(document.file).CreateDiffReport(base, modified, report, false, -1, Sides(document))) {
            return document.Tell("differences written to " + report_);
        }
        // The engines also decline, with a page that says so, when there is nothing to show.
        if (same) return document.Tell("no differences");
        return document.Fail(Concat("cannot be compared; ", report_, " tells why"));
    }

    ReportSides Sides(const Document& document) const {
        const auto revision = [](std::string_view number) { return Concat("revision ", number); };
        const std::string& madeFrom = document.file.CheckedOutRevision();
        // These labels repeat the choice of sides made in Compare and have to change along with
        // it. Without -r, the copy of a removed or renamed document is labelled with the revision
        // it was made from, if one is recorded.
        const std::string base = !revisions_.empty() ? revision(revisions_.front())
                                 : document.IsGone() && !madeFrom.empty()
                                     ? revision(madeFrom)
                                     : Concat("the head, ", revision(document.file.GetHeadRevNum()));
        const std::string modified = revisions_.size() < 2 ? "the work file" : revision(revisions_.back());
        return {document.target.shown, base, modified};
    }

    std::vector<std::string> revisions_;
    std::string report_;
    // Mutable because Compare and Show are const but record their result here. It goes from false
    // to true and not back.
    mutable bool differ_ = false;
    std::string file_;
};

}  // namespace

std::unique_ptr<Verb> MakeDiff() {
    return std::make_unique<Diff>();
}

}  // namespace orvane::cli
