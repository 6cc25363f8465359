#pragma once

#include <optional>
#include <string>

#include "orvcore/setup/RepData.h"
#include "orvcore/ui/kit/MDialog.h"
#include "orvcore/ui/projects/RepositoryKinds.h"

namespace orvane {

/// "Repository properties": adds a repository record or changes one. OK stores it in the setup and writes the
/// repositories file; when that cannot be done, both stay as they were and the dialog stays open.
class SelectRepDlg : public MDialog {
public:
    /// Without a record, for a new one.
    explicit SelectRepDlg(const RepData* record = nullptr);

private:
    void OnKindChanged();
    /// Runs the options dialog of the kind; when it is confirmed, its answers go into the record.
    void OnOptions();
    void AskCvsOptions();
    bool OnSave() override;
    bool Store();

    RepData repository_;
    std::optional<RepData> initial_;  ///< The record that is being edited.
    RepositoryKind kind_;
    CvsUtils connection_;

    QLineEdit* name_ = Make<QLineEdit>();
    QComboBox* kinds_ = Make<QComboBox>();
    QPushButton* options_ = Button("Options ...", [this] { OnOptions(); });
};

/// "Repository Root": the folder of an alternate repository.
class CRepositoryRootDlg : public MDialog {
public:
    CRepositoryRootDlg();

    std::string root;

private:
    bool OnSave() override;

    QLineEdit* edit_ = Make<QLineEdit>();
};

}  // namespace orvane
