#pragma once

#include <functional>
#include <optional>
#include <string>

#include "orvcore/projects/ProjectWindows.h"
#include "orvcore/setup/RepData.h"
#include "orvcore/ui/kit/MPropertySheet.h"
#include "orvcore/ui/projects/ConnectionDialogs.h"
#include "orvcore/ui/projects/RepositoryKinds.h"

namespace orvane {

/// The General page: a project's name, kind of repository, folders and work mode.
///
/// The kind and the connection go straight into the parameters; the rest is for the sheet's owner to take from
/// `Fields`. Saving the page may create folders, the import's staging project and the project on an Internet server.
class ProjectGeneral : public MPropertyPage {
public:
    /// The description, the work mode and `includeSubFolders` start as `prm` has them.
    ProjectGeneral(const GeneralPageFields& fields, ProjectPrm& prm);

    GeneralPageFields Fields() const;
    bool IsCentralRepository() const { return kind_ == RepositoryKind::Central; }
    int HelpTopic() const override;

private:
    void ChooseInitialKind();
    void LayOut();
    void OnInitDialog() override;
    void OnLoad() override;
    void FillWorkModes();
    /// Runs a command between reading the controls and loading them again.
    std::function<void()> Command(void (ProjectGeneral::*command)());
    void OnKindChanged();
    void OnWorkModeChanged();
    void BrowseRepositoryRoot();
    void BrowseWorkRoot();

    // The "Options ..." of each kind.
    void OnOptions();
    void AskCvsOptions();
    void AskFtpOptions();
    void AskInternetOptions();
    void AskSourceSafeOptions();
    void AskImportOptions();

    // The steps of saving; each is false after a refusal.
    bool OnSave() override;
    bool CheckLengths();
    bool CheckName();
    bool StoreKind();
    bool CheckRoots();
    bool StageImport();
    bool CheckWorkMode();
    bool ConnectToRepository();
    /// The root by which the repository knows the project.
    const std::string& IdentifyingRoot() const;

    GeneralPageFields fields_;
    ProjectPrm& prm_;
    const bool isNew_;  ///< Not stored yet, though the caller may have proposed a name.
    const std::string initialName_;
    const bool wasNetworkProject_;
    std::optional<RepData> repository_;
    RepositoryKind kind_ = RepositoryKind::Central;
    int workMode_;  ///< A `WorkingMode`, or -1 while the list does not offer the one in force.
    std::string initialRoot_;
    std::string initialWorkRoot_;
    bool optionsConfigured_ = false;

    bool importFromSourceSafe_ = false;
    SourceSafeOptionFields import_;
    bool importConfigured_ = false;

    QLineEdit* name_ = Make<QLineEdit>();
    QPlainTextEdit* description_ = Make<QPlainTextEdit>();
    QComboBox* kinds_ = Make<QComboBox>();
    QPushButton* options_ = Button("Options ...", Command(&ProjectGeneral::OnOptions));
    QLineEdit* repositoryRoot_ = Make<QLineEdit>();
    QAbstractButton* browseRepositoryRoot_ =
        BrowseButton("Choose the repository folder", Command(&ProjectGeneral::BrowseRepositoryRoot));
    QLineEdit* workRoot_ = Make<QLineEdit>();
    QAbstractButton* browseWorkRoot_ = BrowseButton("Choose the work folder", Command(&ProjectGeneral::BrowseWorkRoot));
    QCheckBox* includeSubFolders_ = CheckBox("Include sub-folders");
    QComboBox* workModes_ = Make<QComboBox>();
    QCheckBox* importBox_ = CheckBox("Import from VSS ", Command(&ProjectGeneral::OnLoad));
    QAbstractButton* importOptions_ =
        BrowseButton("Set the import options", Command(&ProjectGeneral::AskImportOptions));
};

}  // namespace orvane
