#pragma once

#include <string>

#include "orvcore/ui/kit/MDialog.h"
#include "orvcore/ui/kit/MListCtrl.h"

namespace orvane {

/// Asks for one of the projects that the user may see, and shows where each one's folders are.
class SelectProject : public MDialog {
public:
    SelectProject();

    std::string selectedName;

private:
    void OnInitDialog() override;
    void OnSelect();
    bool OnSave() override;

    MListCtrl* projects_ = Make<MListCtrl>("Projects");
    QLabel* information_ = Note();
};

}  // namespace orvane
