#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// One notification, or one entry of an event log.
struct EmailMsg {
    std::string projectName;
    std::vector<std::string> fileNames;  ///< Each as `AddFile` words it.
    std::string action;                  ///< An action's word, or the name of a workflow state.
    std::string description;
    std::time_t time = 0;
    std::vector<std::string> attachments;  ///< Paths.
    std::string userName;
    int sendRetry = 0;  ///< Failed attempts since the user was last asked.
    bool isTest = false;

    /// Adds the item `C:\work\a.txt (1.3)`. A name without extension gets a bare point: `C:\work\make. (1.3)`.
    void AddFile(std::string_view path, std::string_view revision);

    bool operator==(const EmailMsg&) const = default;
};

}  // namespace orvane
