/*
 * Loads up to ten earlier entries from numbered registry values and writes them back with the
 * present text in front.
 */
#include "orvcore/ui/kit/HistoryCombo.h"

#include <string>

#include "orvcore/ui/kit/QtText.h"

namespace orvane {

COXHistoryCombo::COXHistoryCombo(std::string_view section) : key_(ProductKey(Hive::User).SubKey(section)) {
    setEditable(true);
    setInsertPolicy(NoInsert);
    // Completion would turn a typed host into a remembered one that differs in case.
    setCompleter(nullptr);
    for (int i = 0; i < MaxEntries; ++i) {
        if (const auto entry = key_.FindString(std::to_string(i))) addItem(ToQt(*entry));
    }
    // The first item added became current, which would fill the edit.
    setCurrentIndex(-1);
}

void COXHistoryCombo::SaveContents() {
    if (currentText().isEmpty()) return;
    QStringList entries{currentText()};
    for (int i = 0; i < count(); ++i) entries.append(itemText(i));
    // Keeps the first of equal texts: b entered over the history a, b, c gives b, a, c.
    entries.removeDuplicates();
    for (int i = 0; i < entries.size() && i < MaxEntries; ++i) key_.SetString(std::to_string(i), FromQt(entries[i]));
}

}  // namespace orvane
