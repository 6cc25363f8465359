/*
 * Asks what to do with a revision and with which viewer, and keeps the answers. The constructor
 * binds the controls to the inherited choice fields, OnInitDialog fills those fields from the
 * registry and the file type, and UpdateButtons greys out what does not apply, on loading and
 * after a click on a radio button. OnSave checks the fields before OnOK stores them, and
 * SaveViewer tells the program's windows of a changed file type.
 */
#include "orvcore/ui/history/ViewRevisionDlg.h"

#include <utility>

#include <QApplication>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/ui/kit/Pickers.h"
#include "platform/HostPath.h"
#include "platform/Registry.h"
#include "platform/Trace.h"
#include "platform/ViewFileButton.h"

namespace orvane {
namespace {

using Viewer = ViewRevisionChoice::Viewer;

constexpr int HelpTopic = 2670;
constexpr std::string_view UseView = "UseView";
// Loading and storing both walk this table, so a new column needs one entry here besides its check
// box.
constexpr std::pair<std::string_view, bool AnnotateColumns::*> StoredColumns[] = {
    {"ShowAuth", &AnnotateColumns::author},
    {"ShowDate", &AnnotateColumns::date},
    {"ShowRev", &AnnotateColumns::revision},
};

/// A long text loses its front, as `RCSFile::DisplayName` does.
QLineEdit* ReadOnlyEdit(std::string_view text) {
    // A text of 44 characters is shown whole; one of 60 becomes the ellipsis and its last 41, 45
    // in all.
    constexpr int Longest = 45;
    const QString ellipsis = QStringLiteral("... ");
    const QString whole = ToQt(text);
    auto* const edit =
        Make<QLineEdit>(whole.size() < Longest ? whole : ellipsis + whole.right(Longest - ellipsis.size()));
    edit->setReadOnly(true);
    return edit;
}

/// The file type's viewer if it can show this file, else the next best.
Viewer ProposeViewer(ViewerToolType tool, bool binary, bool associationValid) {
    // A user command wins even for a binary file. Where Association is set but not valid, a text
    // file falls to BuiltIn and a binary one to User.
    if (tool == ViewerToolType::UserCommand) return Viewer::User;
    if (associationValid && (binary || tool == ViewerToolType::Association)) return Viewer::Association;
    return binary ? Viewer::User : Viewer::BuiltIn;
}

}  // namespace

QEvent::Type MadeChangeEvent() {
    // Qt hands out the number at run time, so it is registered once and must be compared through
    // this function, never stored.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

CViewRevisionDlg::CViewRevisionDlg(RCSFile& file, std::string_view revision, bool editable)
    : MDialog("View Revision", HelpTopic),
      file_(file),
      binary_(file.IsBinary()),
      associationValid_(RCSFile::OpenEnabled(file.WorkFileName())) {
    // OnInitDialog reads this enabled state to decide whether a stored choice may be proposed, and
    // UpdateButtons leaves it alone.
    Radio(Action::Edit)
        ->setEnabled(editable && file.GetProjectData().HasPermission(UserGroup::GroupPermissions::Modify));
    Radio(Action::Breakdown)->setEnabled(file.AnnotateSupported());
    command_->setAccessibleName("Viewer command");

    Bind(actions_, action);
    Bind(viewers_, viewer);
    Bind(command_, userViewer);
    Bind(save_, saveViewer_);
    Bind(author_, columns.author);
    Bind(date_, columns.date);
    Bind(number_, columns.revision);

    constexpr int Columns = 72;
    SetBody(Column({Form({{"File:", ReadOnlyEdit(DisplayPath(file.WorkFileName()))},
                          {"Revision:", ReadOnlyEdit(revision)}}),
                    Radio(Action::Edit), Radio(Action::View),
                    Indented(Column({Radio(Viewer::Association), Radio(Viewer::BuiltIn),
                                     Row({Radio(Viewer::User), command_, browse_}), save_})),
                    Radio(Action::Breakdown), Indented(Row({author_, date_, number_, Stretch})), Stretch}),
            Columns);
}

void CViewRevisionDlg::OnInitDialog() {
    const RegKey key = ProductKey(Hive::User);
    // View is the fallback: it stays for a binary file and whenever the button of the stored
    // choice is disabled.
    action = Action::View;
    for (const Action other : {Action::Edit, Action::Breakdown}) {
        if (!binary_ && Radio(other)->isEnabled() && key.GetInt(UseView, 1) == static_cast<int>(other)) action = other;
    }
    for (const auto& [name, column] : StoredColumns) columns.*column = key.GetBool(name, true);

    const ExtensionData type = file_.GetExtensionData();
    userViewer = type.userViewer;
    viewer = ProposeViewer(type.viewerTool, binary_, associationValid_);
    Radio(action)->setFocus();
}

void CViewRevisionDlg::UpdateButtons() {
    // The fields still hold the state before the click.
    ReadControls();
    const bool view = action == Action::View;
    Radio(Viewer::Association)->setEnabled(view && associationValid_);
    Radio(Viewer::BuiltIn)->setEnabled(view && !binary_);
    Radio(Viewer::User)->setEnabled(view);
    save_->setEnabled(view);
    command_->setEnabled(view && viewer == Viewer::User);
    browse_->setEnabled(command_->isEnabled());
    for (QCheckBox* column : {author_, date_, number_}) column->setEnabled(action == Action::Breakdown);
}

void CViewRevisionDlg::OnBrowse() {
    if (const auto program = BrowseForFile("Choose the viewer")) command_->setText(ToQt(DisplayPath(*program)));
}

bool CViewRevisionDlg::OnSave() {
    // Refuse runs only when a user viewer is chosen without a command; the edit is enabled then
    // and can take the focus.
    return action != Action::View || viewer != Viewer::User || !userViewer.empty() || Refuse(command_);
}

void CViewRevisionDlg::OnOK() {
    const RegKey key = ProductKey(Hive::User);
    key.SetBool(UseView, action == Action::View);
    for (const auto& [name, column] : StoredColumns) key.SetBool(name, columns.*column);
    // The box keeps its tick while it is disabled, so the action is tested too.
    if (action == Action::View && saveViewer_) SaveViewer();
}

void CViewRevisionDlg::SaveViewer() const {
    ExtensionData type = file_.GetExtensionData();
    switch (viewer) {
    case Viewer::Association: type.viewerTool = ViewerToolType::Association; break;
    case Viewer::BuiltIn: type.viewerTool = ViewerToolType::RevisionViewer; break;
    case Viewer::User:
        type.viewerTool = ViewerToolType::UserCommand;
        // Only this case writes the command; the others leave the stored one as it was.
        type.userViewer = userViewer;
        break;
    }
    Verify(type.SaveLocalSettings(ExtensionData::getExtension(file_.WorkFileName())));

    RCSSetup::PrjSetChanged();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Qt deletes a posted event after delivery, so each window gets one of its own on the
        // heap.
        QApplication::postEvent(window, Make<QEvent>(MadeChangeEvent()));
    }
}

}  // namespace orvane
