#pragma once

#include "orvcore/ui/kit/MDialog.h"
#include "orvcore/ui/projects/ConnectionDialogs.h"

namespace orvane {

/// "Visual SourceSafe Project Parameters": OK proves the login and, in `projectMode`, that the project exists.
class ImportDlg : public MDialog, public SourceSafeOptionFields {
public:
    explicit ImportDlg(const SourceSafeOptionFields& fields = {});

private:
    void OnLoad() override;
    bool OnSave() override;
    void OnBrowseDatabase();
    void OnBrowseProject();

    QLineEdit* path_ = Make<QLineEdit>();
    QAbstractButton* browsePath_ = BrowseButton("Choose the database", [this] { OnBrowseDatabase(); });
    QLineEdit* user_ = Make<QLineEdit>();
    QLineEdit* password_ = Make<QLineEdit>();
    QLineEdit* project_ = Make<QLineEdit>();
    QAbstractButton* browseProject_ = BrowseButton("Choose the project", [this] { OnBrowseProject(); });
};

}  // namespace orvane
