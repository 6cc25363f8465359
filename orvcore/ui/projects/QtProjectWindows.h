#pragma once

#include "orvcore/projects/ProjectWindows.h"

namespace orvane {

class QtProjectWindows : public ProjectWindows {
public:
    bool RunSheet(ProjectSheet& sheet) override;
    std::optional<std::string> SelectFromTree(const TreeSelection& selection) override;
    std::optional<std::string> AskProjectName(std::string_view oldName) override;
    bool EditRepository(const RepData* record) override;
};

}  // namespace orvane
