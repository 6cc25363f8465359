#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/core/backend/HeadInfo.h"
#include "orvcore/core/backend/RevisionInfo.h"
#include "orvcore/core/history/HistoryWindows.h"
#include "orvcore/setup/VHListCtrl.h"
#include "orvcore/util/CStrMap.h"
#include "orvcore/util/list/Report.h"

namespace orvane {

class RCSFile;

/// What `RCSFile::ReportHistory` is to write.
struct HistoryReport {
    std::string_view output{};
    ReportFormat format = ReportFormat::Html;
    std::string_view columns{};  ///< A digit for each `CFileRevisionInfo::Column`; empty for the usual ones.
    int sortColumn = 0;
    bool ascending = true;
    bool quiet = false;       ///< No dialog before and no viewer after.
    std::string_view note{};  ///< A line under the title.
};

/// The history of one file: its revisions and symbolic names and, after `InitList`, a list with a row for each.
///
///     CFileRevisionInfo history;
///     history.InitRevisionInfo(file);
///     history.SortRev();
///     for (const RevisionInfo& revision : history.Revisions()) ...
///
/// The revisions and the lockers are those of this thread's last load, by whichever instance. The names, and rows that
/// were made, are the instance's own. The file must outlive the instance.
class CFileRevisionInfo : public VHListCtrl {
public:
    CFileRevisionInfo();

    // ---- Loading (FileRevisionInfo.cpp). The setters bear on the next load.

    void SetRCSFile(RCSFile& file) { file_ = &file; }
    void SetDescription(std::string_view description) { facts_.description = description; }
    /// A local file that has no archive has no revisions, and that is no error.
    void SetQuiet() { quiet_ = true; }
    /// Whether the anchors with which branches begin are listed. The user's "DisplayAnchor" is the default.
    void SetDisplayAnchor(bool display) { displayAnchor_ = display; }
    /// A revision that is delivered twice in a row is kept once.
    void SetAvoidDuplicate(bool avoid) { avoidDuplicate_ = avoid; }
    /// Keeps the revisions from `base` to `head`; an empty limit is none. Limits that share their branch point, as two
    /// on the trunk do, keep only revisions that share it too.
    void SetRepLimits(std::string_view base, std::string_view head);

    /// False, after a message, when the archive cannot be read; what was delivered until then stays.
    bool InitRevisionInfo(RCSFile& file, bool withSymbolicNames = true);
    /// Takes one revision or one name of a load.
    void revisionInfoHandler(const RevisionInfo& revision);
    void symnameInfoHandler(std::string_view name, std::string_view revision);

    /// In the order of delivery until `SortRev`.
    static const std::vector<RevisionInfo>& Revisions();
    static std::size_t GetRevNum() { return Revisions().size(); }
    /// Both throw `std::out_of_range` when there is none.
    static const RevisionInfo& GetRevInfo(std::size_t index) { return Revisions().at(index); }
    static const RevisionInfo& GetRevInfo(std::string_view revision);
    /// By number, ascending.
    static void SortRev();
    static int CompareByNum(std::size_t a, std::size_t b);
    /// Everyone who holds a lock, joined by " ; ".
    static std::string GetLocker();

    bool IsBinary() const { return facts_.binary; }
    const std::string& Description() const { return facts_.description; }
    /// The numbers of all anchors, listed or not.
    const std::vector<std::string>& GetBranchList() const { return anchors_; }
    /// These three are empty when there is none. Of several names, the last that was delivered.
    std::string GetSymName(std::string_view revision) const;
    std::string GetRevNum(std::string_view name) const;
    /// The name of the branch that holds `revision`. A first branch without one goes by that of its branch point.
    std::string GetBranchSymName(std::string_view revision) const;

    /// Hands each revision to `HandleRev`, and the first of a branch to `CreateBranch` before that. A branch without a
    /// name is left out, with a message. False when one of the two failed, which ends the walk.
    bool LoopAllRevisions();
    /// Brings that message back for a user who has silenced it.
    static void EnableLoopRevisionMessages();

    // ---- The list (RevisionRows.cpp)

    enum Column { Number, SymbolicNames, Date, Author, State };
    static constexpr int ReportTopic = 1850;
    static constexpr int HyperlinksTopic = 1860;

    /// Makes the columns, `State` only in a project with a workflow, and the rows.
    void InitList();
    /// Makes the rows anew from `Revisions`. A row's data is its position there, its tooltip the description.
    void Display();
    /// Drops the revisions and the rows.
    void ClearAll();

    /// The filter's text is a branch number or the name of the trunk, and keeps the revisions directly on that line.
    bool FilterMatch(ItemId item) const override;

    using VHListCtrl::DoReport;
    /// With the user's "HlReportHistory", a command that says nothing of hyperlinks runs quietly with all of them.
    bool DoReport(std::string_view command = {}) override;
    std::string HtmlReportTitle() const override;

    RevisionLinks links;

protected:
    /// A class that walks the revisions overrides both.
    virtual bool HandleRev(const RevisionInfo& revision);
    virtual bool CreateBranch(std::string_view revision, std::string_view name);

private:
    static void ForgetRevisions();
    bool IsWithinLimits(std::string_view revision) const;

    bool HasWorkflow() const;
    void ConfigureReports();
    bool GenerateHlReport(ItemId item, std::string& file, int column);

    RCSFile* file_ = nullptr;
    ArchiveFacts facts_;
    CStrMap<std::string> revisionOfName_;
    CStrMap<std::string> nameOfRevision_;
    std::vector<std::string> anchors_;

    bool displayAnchor_;
    bool avoidDuplicate_ = false;
    bool quiet_ = false;
    std::string baseLimit_;
    std::string headLimit_;
};

}  // namespace orvane
