/*
 * Shows the project options as rows of choices, where entry 0 means "inherit" and the others set a
 * value at this level. `OnInitDialog` works out the current values and those they would inherit,
 * and `AddRows` makes a row of each option. `ReadRows` is the way back: it turns the choices into
 * values and marks of what is set locally. `OnSave` and `OnOK` first read into a scratch copy, and
 * compare it with `shown_`, the state that the page began with.
 */
#include "orvcore/ui/projects/ProjectAdvanced.h"

#include <algorithm>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/ui/projects/EditedProject.h"
#include "orvcore/util/text/PageTexts.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

using Fields = ProjectPrm::Fields;

constexpr int AdvancedTopic = 1390;

/// The values that a row offers, and what it calls them.
struct Choices {
    std::vector<int> values;
    std::vector<std::string_view> names;  ///< Empty for plain numbers.

    // A value that has no name is shown as its number, so a stored value outside the list can
    // still be displayed as the inherited one.
    std::string Name(int value) const {
        const auto found = std::ranges::find(values, value);
        return names.empty() || found == values.end() ? std::to_string(value)
                                                      : std::string(names[found - values.begin()]);
    }
};

/// What keeps a row from being changed.
enum class Unless { Workstation, Cvs, ConcurrentChanges };

struct RowDefinition {
    std::string_view label;
    Fields field;
    Choices choices;
    // Any one of these locks the row; a row with none can always be changed.
    FlagField<Unless> unless;
};

struct Section {
    std::string_view title;
    std::vector<RowDefinition> rows;
};

std::vector<Section> Sections() {
    using enum Unless;
    const Choices yesNo{{true, false}, {Text::OptionTrue.text, Text::OptionFalse.text}};
    const Choices time{{0, 1}, {Text::OptionCurrentTime.text, Text::OptionArchiveTime.text}};
    const Choices sharing{{0, 1, 2}, {"None", "NTFS permissions", "Windows permissions"}};
    return {
        {"Document Explorer",
         {{"Calculate status on open", Fields::CalcOnExpStartup, yesNo},
          {"Project select threshold", Fields::PrjSelectMaxFiles, {{2500, 5000, 7500, 10000, 15000, 20000, 50000}}},
          {"Update status automatically", Fields::UpdateStatusOnDocExpActivation, yesNo},
          {"Recalculate status on scan", Fields::RecalcStatusOnScan, yesNo},
          {"Check-in scans for new file", Fields::ScanInCi, yesNo}}},
        {"File Handling",
         {{"Use shared workfolder", Fields::SharedWorkFolderMode, sharing, {Workstation, Cvs, ConcurrentChanges}},
          {"Define new file parameters", Fields::AskCreateParams, yesNo},
          {"Specify symbolic name on check-in", Fields::SymbNameOnCI, yesNo, {Cvs}},
          {"Use Unix line break", Fields::UnixWorkFiles, yesNo},
          {"Exclusive locks on binary files", Fields::ExBinaryLock, yesNo, {Workstation}},
          {"Check-Out Time Mode", Fields::CoTimeMode, time, {Cvs}},
          {"Check-In Time Mode", Fields::CiTimeMode, time, {Cvs}},
          {"Create backup files", Fields::CreateBackupFiles, yesNo}}},
        {"Keyword Handling",
         {{"Keyword expansion", Fields::KeyExpand, yesNo, {Cvs}},
          {"Scan keywords", Fields::KeywordScanLines, {{5, 10, 20, 50, 100, 500, 1000}}, {Workstation}},
          {"Local Time Keyword expansion", Fields::KeyExpandLT, yesNo, {Cvs}},
          {"Update MS-Office tags", Fields::ExpandMsWordKeywords, yesNo},
          {"Update OpenOffice Writer tags", Fields::ExpandOOWriterKeywords, yesNo}}},
        {"Optimization",
         {{"Use local cache", Fields::CacheHeadRevision, yesNo},
          {"Refresh file status", Fields::InfoCacheTimeout, {{1, 5, 10, 25, 50, 100}}},
          {"Windows Explorer integration", Fields::WinExpIntegration, yesNo},
          {"Use global directory", Fields::UseGlobalPrjList, yesNo},
          {"Optimized lock/unlock", Fields::DoQuickLock, yesNo, {Workstation, Cvs}}}},
        {"Advanced", {{"Get file name from title", Fields::DisplayFnameFromTitle, yesNo, {Workstation}}}},
    };
}

}  // namespace

// The entries are one ahead of `values`, because entry 0 is "inherit". With the values 2500, 5000
// and 7500, selecting 5000 finds index 1 and sets entry 2. A value that is not offered selects
// entry 0.
void ProjectAdvanced::OptionRow::Select(int value) const {
    const auto found = std::ranges::find(values, value);
    choice.setCurrentIndex(found == values.end() ? 0 : static_cast<int>(found - values.begin()) + 1);
}

ProjectAdvanced::ProjectAdvanced(ProjectPrm& prm, std::string_view projectName, bool global)
    : MPropertyPage("Advanced", AdvancedTopic),
      target_(prm),
      project_(EditedProject(projectName, prm)),
      global_(global) {
    QPushButton* defaults = Button("Default", [this] { OnDefault(); });
    QPushButton* inheritAll = Button("Inherit All", [this] { OnInheritAll(); });
    defaults->setEnabled(global);
    inheritAll->setEnabled(!project_.IsMasterPrj());
    QLabel* note = Label(global ? Text::ChangesAreGlobal.text : Text::ChangesAreLocal.text);
    SetBody(Column({list_, Row({note, Stretch, defaults, inheritAll})}));
}

void ProjectAdvanced::OnInitDialog() {
    // The root project has no master, so the built-in defaults stand in for one.
    const ProjectPrm builtIn;
    const ProjectPrm& above = project_.IsMasterPrj() ? builtIn : project_.GetMasterProject().prm;
    ProjectPrm shared;
    shared.ReadSharedCopy(project_);
    shared.CopyInheritedFields(above);

    shown_ = shared;
    if (!global_) {
        // Clears the marks that came with the shared parameters, so that those left after loading
        // are the ones of the local file.
        shown_.SetNoneLocallyChanged();
        shown_.LoadXmlPrm(project_, project_.GetLocalPrmFile(), true);
    }
    // Shared parameters inherit from the master, but those of a workstation inherit from the
    // project's own shared ones.
    AddRows(global_ ? above : shared);
}

void ProjectAdvanced::AddRows(const ProjectPrm& reference) {
    FlagField<Unless> circumstances;
    circumstances.Set(Unless::Workstation, !global_);
    circumstances.Set(Unless::Cvs, target_.IsCvsRepository());
    circumstances.Set(Unless::ConcurrentChanges, target_.workingMode == WorkingMode::ConcurrentChanges);
    const TextEntry& inheritWord = project_.IsMasterPrj() ? Text::OptionDefault : Text::OptionInherit;

    for (const Section& section : Sections()) {
        list_->AddTitle(section.title);
        for (const auto& [label, field, choices, unless] : section.rows) {
            // The result is used without a test, so a field listed in `Sections` must also be
            // known to `FindProjectOption`.
            const ProjectOption& option = *FindProjectOption(field);
            const int inherited = option.get(reference);
            std::vector<std::string> entries{Concat(inheritWord.text, " (", choices.Name(inherited), ")")};
            for (const int value : choices.values) entries.push_back(choices.Name(value));

            // The row is open when its conditions and the present ones have nothing in common.
            // "Optimized lock/unlock", for example, is locked on a workstation page and also for a
            // CVS repository.
            QComboBox& choice = list_->AddChoice(label, entries, !(unless & circumstances).Any());
            rows_.push_back({option, choices.values, inherited, choice});
            // A field that is not set at this level stays on entry 0, even if its value equals one
            // of those offered.
            if (shown_.IsPrmLocallyChanged(field)) rows_.back().Select(option.get(shown_));
        }
    }
    constexpr int EmptyRows = 3;
    for (int row = 0; row < EmptyRows; ++row) list_->AddEmptyRow();
}

// Entry 0 writes the inherited value and clears the mark; entry 2 writes `values.at(1)` and sets
// it. Locked rows are read too, and give back what they show.
void ProjectAdvanced::ReadRows(ProjectPrm& into) const {
    for (const OptionRow& row : rows_) {
        if (const int entry = row.choice.currentIndex(); entry == 0) {
            row.option.set(into, row.inherited);
            into.ClearPrmLocallyChanged(row.option.field);
        } else {
            row.option.set(into, row.values.at(entry - 1));
            into.SetPrmLocallyChanged(row.option.field);
        }
    }
}

bool ProjectAdvanced::OnSave() {
    ProjectPrm result;
    ReadRows(result);
    // Any change to a mode other than None counts, so going from NTFS to Windows permissions is
    // judged as well, while turning sharing off is not.
    const bool beginsSharing = result.sharedWorkFolderMode != shown_.sharedWorkFolderMode &&
                               result.sharedWorkFolderMode != SharedWorkFolderMode::None;
    return !beginsSharing || ProjectData::SuggestUseSharedWorkFolder(project_.WorkRoot(false), false) ||
           Ask(Severity::Warning, Text::SharedFolderNotRecommended);
}

void ProjectAdvanced::OnOK() {
    // Starts from `shown_` so that parameters without a row compare as equal below.
    ProjectPrm result = shown_;
    ReadRows(result);
    // This needs the old setting of `target_`, so it must run before `ReadRows` writes to it.
    if (target_.cacheHeadRevision && !result.cacheHeadRevision) {
        RCSSetup::ClearCache(project_.IsMasterPrj() ? "" : project_.ProjectName());
    }

    const ProjectOptions& shownOptions = shown_;
    // The marks are compared as well as the values: setting an option to the very value that it
    // inherits changes nothing but its mark.
    if (shownOptions != result || shown_.GetLocalPrmMask() != result.GetLocalPrmMask()) SetChanged();
    if (IsChanged() || defaultsPressed_) ReadRows(target_);
    if (defaultsPressed_) {
        target_.DeletePrmParams(true, project_);
        target_.DeletePrmParams(false, project_);
    }
}

void ProjectAdvanced::OnInheritAll() {
    for (const OptionRow& row : rows_) {
        if (row.choice.isEnabled()) row.choice.setCurrentIndex(0);
    }
}

void ProjectAdvanced::OnDefault() {
    if (project_.IsMasterPrj()) {
        OnInheritAll();
    } else {
        // Below the root, inheriting could bring in a master's value, so the built-in default is
        // selected as a value of its own.
        for (const OptionRow& row : rows_) {
            if (row.choice.isEnabled()) row.Select(row.option.get(ProjectOptions()));
        }
    }
    // The defaults become the new basis for comparison, so `OnOK` may find no difference;
    // `defaultsPressed_` makes it write to `target_` all the same.
    ReadRows(shown_);
    defaultsPressed_ = true;
}

}  // namespace orvane
