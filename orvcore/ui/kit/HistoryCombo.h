#pragma once

#include <string_view>

#include <QComboBox>

#include "platform/Registry.h"

namespace orvane {

/// An editable combo box that offers what this user entered before, the latest first.
class COXHistoryCombo : public QComboBox {
public:
    static constexpr int MaxEntries = 10;

    /// Restores the history kept under `section`, such as "LastHosts". The text starts empty.
    explicit COXHistoryCombo(std::string_view section);

    /// Puts the present text at the head of the kept history. For when the dialog is confirmed.
    void SaveContents();

private:
    RegKey key_;
};

}  // namespace orvane
