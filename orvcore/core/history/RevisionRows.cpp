// A file's revisions as the rows of a list, and its reports.

#include <utility>

#include <fmt/format.h>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/history/FileRevisionInfo.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/text/HistoryTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/Seam.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

// Each registry value name is tied to the member it stands for. InitList reads through this table
// and ConfigureReports writes through it, so a link that gets no row here is neither loaded nor
// stored.
constexpr std::pair<std::string_view, bool RevisionLinks::*> StoredLinks[] = {
    {"LinkFile", &RevisionLinks::sourceFile},
    {"LinkModReport", &RevisionLinks::modificationReport},
    {"LinkDescription", &RevisionLinks::description},
};

bool BranchMatch(std::string_view revision, std::string_view branch) {
    if (branch == ProjectData::GetTrunkName()) return IsTrunk(revision);
    const auto number = AfterPrefix(revision, Concat(branch, branch.ends_with('.') ? "" : "."));
    return number && !number->empty() && !Contains(*number, ".");
}

/// The output's path does not count: it may be on drive H.
bool MentionsHyperlinks(std::string_view command) {
    // A command that cannot be parsed counts as having an empty output. Then just the bare "O:" is
    // taken out, and the rest is still searched.
    const std::string output = ParseReportCommand(command).value_or(ReportRequest()).output;
    return Contains(ReplaceAll(command, "O:" + output, ""), "H:");
}

/// A description of one line is all there in the report, and gets no file.
bool GetDescription(std::string_view description, std::string_view file) {
    const std::size_t lineEnd = description.find('\n');
    // A line end that closes the text does not start a second line: in "Fixed\n" it is at 5, and 5
    // + 1 is not below the size of 6, so no file is written.
    const bool severalLines = lineEnd != std::string_view::npos && lineEnd + 1 < description.size();
    return severalLines && files::WriteText(file, ToLf(description) + '\n');
}

}  // namespace

// InitList and Display both ask this, one to add the state column and the other to add its cell.
// The answer has to be the same for both, or rows and columns would not fit together.
bool CFileRevisionInfo::HasWorkflow() const {
    return file_ && !file_->GetProjectData().IsNull() && file_->GetProjectData().IsWorkflowEnabled();
}

void CFileRevisionInfo::InitList() {
    std::vector<ListColumn> columns{
        ListColumn::Text(Text::RevisionNumberColumn.text, {SymbolicNames, Author}),
        ListColumn::Text(Text::SymbolicNameColumn.text),
        ListColumn::Time(Text::CheckInDateColumn.text),
        ListColumn::Text(Text::AuthorNameColumn.text, {Date}),
    };
    // As plain text, 1.10 would sort before 1.9.
    columns[Number].compareTexts = CompareRevNum;
    columns[Author].shown = false;
    // The state column comes last because it is optional. The enumerators that index the other
    // columns stay right without it.
    if (HasWorkflow()) columns.push_back(ListColumn::Choice(Text::StateColumn.text, file_->GetPrm().GetStateEnumStr()));
    SetColumns(std::move(columns));
    SortBy(Number);
    showTooltips = ProductKey(Hive::User).GetBool("RevMngTooltip", true);

    // Both callbacks hold `this`, so the object must stay where it is while they can be called.
    // The columns named here are the ones that GenerateHlReport has an answer for.
    hyperlinks = {
        .columns = {Number, Date, Hyperlinks::Tooltip},
        .generate = [this](ItemId item, std::string& file, int column) { return GenerateHlReport(item, file, column); },
        .configure = [this] { ConfigureReports(); }};
    // Without the key, the links keep the values they already have.
    if (const std::optional<RegKey> key = GetRegistry()) {
        for (const auto& [name, link] : StoredLinks) links.*link = key->GetBool(name);
    }
    Display();
}

void CFileRevisionInfo::Display() {
    // Emptying the list first lets Display run again without doubling the rows.
    DeleteAllItems();
    const bool withState = HasWorkflow();
    for (std::size_t index = 0; index < GetRevNum(); ++index) {
        const RevisionInfo& revision = GetRevInfo(index);
        std::vector<ListCell> cells{revision.revision, revision.symbolicNames, revision.time, revision.author};
        if (withState) cells.emplace_back(file_->GetPrm().StateToVisualEnum(revision.state));
        // The tooltip is also the store from which GenerateHlReport takes the description later.
        SetTooltip(AddItem(std::move(cells), index), revision.description);
    }
}

void CFileRevisionInfo::ClearAll() {
    ForgetRevisions();
    DeleteAllItems();
}

bool CFileRevisionInfo::FilterMatch(ItemId item) const {
    const Filter& filter = GetFilter();
    if (filter.text.empty()) return filter.type != FilterType::NoRows;
    return BranchMatch(GetCell(item, filter.column).text, filter.text) != filter.invert;
}

bool CFileRevisionInfo::DoReport(std::string_view command) {
    if (file_) reportTitle = Format(Text::RevisionHistoryTitle, file_->WorkFileName());
    if (command.empty() || MentionsHyperlinks(command) || !ProductKey(Hive::User).GetBool("HlReportHistory")) {
        return DoReport(ReportTopic, HyperlinksTopic, command);
    }
    // These choices replace the current ones and must be in place before the report runs, because
    // GenerateHlReport looks at them for each link. The added "Q:" is the same mark that
    // ReportHistory uses for a quiet report.
    links = {.modificationReport = true, .sourceFile = true, .description = true};
    return DoReport(ReportTopic, HyperlinksTopic, Concat(command, "H:1Q:"));
}

std::string CFileRevisionInfo::HtmlReportTitle() const {
    if (Description().empty()) return {};
    // Escaping comes first. The other way round, the "<br>" tags would be escaped too and show up
    // as text.
    return fmt::format("<i><b>{} </b>{}</i>", Text::DocumentTitleLabel.text,
                       ReplaceAll(EscapeMarkup(Description()), "\r", "<br>"));
}

void CFileRevisionInfo::ConfigureReports() {
    const std::optional<RevisionLinks> chosen = Installed<HistoryWindows>().AskRevisionLinks(links);
    // No answer leaves both the links and the registry as they were.
    if (!chosen) return;
    links = *chosen;
    if (const std::optional<RegKey> key = GetRegistry()) {
        for (const auto& [name, link] : StoredLinks) key->SetBool(name, links.*link);
    }
}

// `file` comes in as a proposed path and may go out with another extension, so the caller has to
// use the changed value. False means that there is no file to link to from this cell.
bool CFileRevisionInfo::GenerateHlReport(ItemId item, std::string& file, int column) {
    if (!file_) return false;
    const std::string revision = GetItemText(item, Number);
    if (column == Number && links.sourceFile) {
        file = ReplaceExtension(file, GetFileExtension(file_->WorkFileName()));
        return Succeeded(file_->RetrieveRevision(revision, file));
    }
    if (column == Date && links.modificationReport) return file_->CreateDiffReportToPrev(revision, file, false, -1);
    if (column == Hyperlinks::Tooltip && links.description) {
        file = ReplaceExtension(file, "txt");
        return GetDescription(GetTooltip(item), file);
    }
    return false;
}

bool RCSFile::ReportHistory(const HistoryReport& report) {
    CFileRevisionInfo history;
    if (!history.InitRevisionInfo(*this, false)) return false;
    history.InitList();
    history.reportNote = report.note;
    // The sort direction follows the column without a separator: column 2, descending, becomes
    // "S:2D". InitList has to run before this, since it sets up the columns and rows that are
    // reported.
    return history.DoReport(fmt::format("O:{}R:{}C:{}S:{}{}{}", report.output, static_cast<char>(report.format),
                                        report.columns, report.sortColumn, report.ascending ? 'A' : 'D',
                                        report.quiet ? "Q:" : ""));
}

std::string RCSFile::GetRevisionDescription(std::string_view revision) {
    // An unknown revision gives an empty text, just like a revision without a description.
    return GetRevisionByNum(revision).value_or(RevisionInfo()).description;
}

}  // namespace orvane
