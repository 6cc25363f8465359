#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QComboBox>
#include <QFormLayout>
#include <QScrollArea>

namespace orvane {

/// A scrolling list of labelled choices under titles.
class CPropertyListCtrl : public QScrollArea {
public:
    CPropertyListCtrl();

    void AddTitle(std::string_view title);
    /// The row's combo box, which belongs to the list. Its first entry is selected.
    QComboBox& AddChoice(std::string_view label, const std::vector<std::string>& entries, bool enabled);
    /// A row that holds nothing, so that the last choice need not sit on the list's lower edge.
    void AddEmptyRow();

private:
    QFormLayout* rows_;
};

}  // namespace orvane
