#pragma once

#include <string>

#include "orvcore/ui/kit/HistoryCombo.h"
#include "orvcore/ui/kit/MDialog.h"
#include "orvcore/ui/projects/ConnectionDialogs.h"

namespace orvane {

class IisUtils;

/// "IIS Project Options": OK logs in and, with `projectRequired`, finds the project on the server or has the user's
/// word that the caller is to create it.
class IisOption : public MDialog, public InternetOptionFields {
public:
    explicit IisOption(const InternetOptionFields& fields = {});

    bool ssl = false;
    bool projectExists = false;

private:
    enum Choice { Demo, UserDefined, Predefined };

    void OnLoad() override;
    bool OnSave() override;

    void OnChoice();
    void LoadPredefined();
    void ShowUrl(const std::string& url);
    void PickProject();
    bool LogIn(IisUtils& server);
    bool AcceptMissingProject() const;

    bool forceLogin_ = true;  ///< The first login asks even when a password is remembered.
    QButtonGroup* choice_ =
        RadioGroup(this, {"Varnholt demo", "User defined", "Load predefined"}, [this] { OnChoice(); });
    COXHistoryCombo* url_ = Make<COXHistoryCombo>("IisLastHosts");
    QLineEdit* project_ = Make<QLineEdit>();
    QAbstractButton* pick_ = BrowseButton("Select Project", [this] { PickProject(); });
    QCheckBox* ssl_ = CheckBox("Use secured protocol (SSL)");
};

}  // namespace orvane
