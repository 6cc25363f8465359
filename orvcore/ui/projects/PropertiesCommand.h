#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvane {

/// What `vhprop` does: open the system-level sheet, or the sheet of the project in a folder.
class PropertiesCommand {
public:
    static PropertiesCommand ForSystem() { return PropertiesCommand(std::nullopt); }
    /// A folder that is no project's work root, shared or this user's own, gets a new project.
    static PropertiesCommand ForFolder(std::string_view folder) { return PropertiesCommand(std::string(folder)); }

    /// False, after a message, when no repository is loaded or the user may not change these properties.
    bool IsAllowed() const;
    /// Runs the sheet, if that is allowed. True when the user confirmed it and it was stored.
    bool Run() const;

private:
    explicit PropertiesCommand(std::optional<std::string> folder) : folder_(std::move(folder)) {}

    /// Empty when the folder has none.
    std::string ProjectName() const;

    std::optional<std::string> folder_;
};

}  // namespace orvane
