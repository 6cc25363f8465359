#include "platform/Profile.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane {

bool WriteProfileString(std::string_view file, std::string_view section, std::string_view key, std::string_view value) {
    const auto content = files::Read(file);
    if (!content && files::LastError() != files::Error::NotFound) return false;
    std::vector<std::string> lines;
    if (content) {
        for (const std::string_view line : Lines(*content)) lines.emplace_back(line);
    }

    const std::string heading = Concat("[", section, "]");
    auto start = std::ranges::find_if(lines, [&](std::string_view line) { return EqualsNoCase(Trim(line), heading); });
    if (start == lines.end()) start = lines.insert(start, heading);
    const auto end = std::find_if(std::next(start), lines.end(),
                                  [](std::string_view line) { return TrimLeft(line).starts_with('['); });
    auto entry = std::find_if(std::next(start), end, [&](std::string_view line) {
        return EqualsNoCase(Trim(line.substr(0, line.find('='))), key);
    });
    if (entry == end) entry = lines.emplace(std::next(start));
    *entry = Concat(key, "=", value);

    return files::Replace(file, Join(lines, "\r\n") + "\r\n");
}

}  // namespace orvane
