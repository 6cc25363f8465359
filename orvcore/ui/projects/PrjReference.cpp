/*
 * Edits the shadow folder settings in members of its own and copies them to `prm_` in `OnSave`.
 * `folder_` holds either a Windows path or an FTP specification, and `useFtp_` tells which, so the
 * two must change together. Whatever changes them ends in `OnLoad` or `UpdateLinkChoice`, which
 * bring the controls back in line.
 */
#include "orvcore/ui/projects/PrjReference.h"

#include "orvcore/projects/ProjectData.h"
#include "orvcore/ui/kit/Pickers.h"
#include "orvcore/ui/projects/ConnectionDialogs.h"
#include "orvcore/util/text/PageTexts.h"
#include "platform/HostPath.h"
#include "platform/Seam.h"

namespace orvane {
namespace {

constexpr int ShadowTopic = 1370;

}  // namespace

PrjReference::PrjReference(std::string_view name, ProjectPrm& prm)
    : MPropertyPage("Shadow", ShadowTopic),
      name_(name),
      prm_(prm),
      folder_(prm.refFolder.RefFolder),
      useFtp_(prm.refFolder.RefFolderMode != RefFolderPrm::Mode::WindowsFolder),
      unixLineBreaks_(prm.refFolder.RefFolderUnixMode),
      archivedFiles_(prm.WorkFileMethod) {
    QCheckBox* unixBox = CheckBox("Use UNIX line-break sequence");
    QCheckBox* subProjects = CheckBox("Apply on sub projects");
    subProjects->setChecked(true);
    Bind(storage_, useFtp_);
    Bind(unixBox, unixLineBreaks_);
    Bind(handling_, archivedFiles_);
    // Qt sends `textEdited` for typing but not for `setText`, so the placeholder that `OnLoad`
    // puts in the field never ends up in `folder_`.
    connect(folderEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        folder_ = TypedPath(FromQt(text));
        UpdateLinkChoice();
    });

    QAbstractButton* browse = BrowseButton("Choose the shadow folder", [this] { OnBrowse(); });
    SetBody(Column(
        {Group("Shadow folder", Form({{Label("Save using:"), Row({storage_->button(0), storage_->button(1), Stretch})},
                                      {"Folder:", Row({folderEdit_, browse})},
                                      {"", unixBox},
                                      {"", subProjects}})),
         Group("Archived files", Column({handling_->button(0), handling_->button(1), handling_->button(2)})),
         Stretch}));
}

void PrjReference::OnLoad() {
    folderEdit_->setEnabled(!useFtp_);
    // An FTP specification is built with the password in it, so the field shows a fixed text
    // instead and can't be typed in.
    folderEdit_->setText(useFtp_ ? ToQt(Text::FtpShadowPlaceholder) : ToQt(DisplayPath(folder_)));
    UpdateLinkChoice();
}

void PrjReference::UpdateLinkChoice() {
    // The buttons are found by enum value, so their order in the header must follow
    // `WorkFileHandling`.
    QAbstractButton* link = handling_->button(static_cast<int>(WorkFileHandling::ShadowLink));
    link->setEnabled(!folder_.empty() && !useFtp_);
    // Without a folder there is nothing to link to, so a link choice falls back to read-only
    // copies.
    if (folder_.empty() && link->isChecked()) {
        handling_->button(static_cast<int>(WorkFileHandling::ReadOnlyCopy))->setChecked(true);
    }
}

bool PrjReference::OnSave() {
    // An empty folder is accepted as it is, and an FTP specification is not checked here.
    if (!useFtp_ && !folder_.empty() && !ProjectData::ValidWorkRoot(name_, folder_, true, true, false)) {
        return Refuse(folderEdit_);
    }
    const RefFolderPrm shadow{.RefFolderMode = useFtp_ ? RefFolderPrm::Mode::Ftp : RefFolderPrm::Mode::WindowsFolder,
                              .RefFolder = folder_,
                              .RefFolderUnixMode = unixLineBreaks_};
    // The comparison must come before the assignments, which would make both sides equal.
    if (shadow != prm_.refFolder || archivedFiles_ != prm_.WorkFileMethod) SetChanged();
    prm_.refFolder = shadow;
    prm_.WorkFileMethod = archivedFiles_;
    return true;
}

void PrjReference::OnStorageChanged() {
    // Taken before `ReadControls`, which overwrites `useFtp_` with the new choice.
    const bool usedFtp = useFtp_;
    ReadControls();
    // A path means nothing as an FTP specification, nor the reverse. Switching to FTP and back
    // therefore leaves the folder empty, while choosing the same kind again keeps it.
    if (useFtp_ != usedFtp) folder_.clear();
    OnLoad();
}

void PrjReference::OnBrowse() {
    if (useFtp_) {
        AskFtpFolder();
    } else if (const auto folder = BrowseForFolder(Text::SelectWorkRoot.text)) {
        folder_ = *folder;
    }
    OnLoad();
}

// The current specification is taken apart to fill the dialog, and put together again on OK;
// cancelling leaves `folder_` alone. The password becomes part of the specification, so
// remembering it is not left open as a choice.
void PrjReference::AskFtpFolder() {
    const RefFolderPrm::FtpParams server = RefFolderPrm::ParseRefFolderSpec(folder_);
    FtpOptionFields options{.host = server.host,
                            .user = server.user,
                            .password = server.password,
                            .remoteFolder = server.folder,
                            .rememberPassword = true,
                            .allowRemember = false};
    if (!Installed<ConnectionDialogs>().EditFtp(options)) return;
    folder_ = RefFolderPrm::MakeRefFolderSpec({options.host, options.user, options.password, options.remoteFolder});
}

}  // namespace orvane
