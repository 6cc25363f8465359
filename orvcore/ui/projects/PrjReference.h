#pragma once

#include <string>
#include <string_view>

#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/ui/kit/MPropertySheet.h"

namespace orvane {

/// The Shadow page: where reference copies go, and what becomes of a work file once it is archived.
/// It writes into the parameters each time it is left.
class PrjReference : public MPropertyPage {
public:
    PrjReference(std::string_view name, ProjectPrm& prm);

private:
    void OnLoad() override;
    bool OnSave() override;
    void UpdateLinkChoice();
    void OnStorageChanged();
    void OnBrowse();
    void AskFtpFolder();

    std::string name_;
    ProjectPrm& prm_;
    std::string folder_;  ///< As `RefFolderPrm::RefFolder`.
    bool useFtp_;
    bool unixLineBreaks_;
    WorkFileHandling archivedFiles_;

    QButtonGroup* storage_ = RadioGroup(this, {"Window file-system", "FTP"}, [this] { OnStorageChanged(); });
    QLineEdit* folderEdit_ = Make<QLineEdit>();
    QButtonGroup* handling_ =
        RadioGroup(this, {"Are read-only", "Are removed from the local folder", "Are linked to the shadow folder"});
};

}  // namespace orvane
