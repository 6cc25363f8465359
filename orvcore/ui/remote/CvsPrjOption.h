/*
 * Declares a dialog that edits its own options_ and holds the caller's connection and fields by
 * reference, so both must outlive it.
 */
#pragma once

#include <string_view>

#include "orvcore/remote/cvs/CvsProjectOptions.h"
#include "orvcore/ui/kit/HistoryCombo.h"
#include "orvcore/ui/kit/MDialog.h"
#include "orvcore/ui/projects/ConnectionDialogs.h"

namespace orvane {

/// "CVS Project Parameters". OK logs in and makes sure of the module; only then does the connection change.
class CvsPrjOption : public MDialog {
public:
    CvsPrjOption(CvsUtils& connection, CvsOptionFields& fields);

private:
    void LayOut();
    void OnLoad() override;
    bool OnSave() override;

    void ReadFields();
    // Relies on options_.mode, so the controls have to be read first.
    void UpdateModeControls();
    void OnServerKindChosen();
    void OnServerSelected();
    void OnServerChanged();
    void OnModuleDropDown();
    void OnDetails();
    void OnTips();
    void ApplyServerDef(const CvsServerDef& definition);

    CvsUtils& connection_;
    CvsOptionFields& fields_;
    CvsProjectOptions options_;

    QButtonGroup* serverKinds_;
    QComboBox* servers_;
    QPushButton* details_;
    QButtonGroup* modes_;
    COXHistoryCombo* host_;
    COXHistoryCombo* root_;
    // Made as a LazyCombo, which is local to the source file, hence the base type here.
    QComboBox* module_;
    QLineEdit* extraOptions_;
};

}  // namespace orvane
