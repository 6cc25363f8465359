#pragma once

#include <string>

#include "orvcore/util/CStrMap.h"

namespace orvane {

/// Prepares a table for being written whole over a file that others may have changed since it held `before`: each
/// entry that was left alone in `own` is added, changed or removed as `now`, the file's present content, has it.
template <class Record>
void TakeOthersChanges(CStrMap<Record>& own, const CStrMap<Record>& before, const CStrMap<Record>& now) {
    const auto leftAlone = [&](const std::string& key) {
        const Record* mine = Lookup(own, key);
        const Record* was = Lookup(before, key);
        return mine && was ? *mine == *was : !mine && !was;
    };
    for (const auto& [key, record] : now) {
        if (leftAlone(key)) own.insert_or_assign(key, record);
    }
    for (const auto& [key, record] : before) {
        if (!now.contains(key) && leftAlone(key)) own.erase(key);
    }
}

}  // namespace orvane
