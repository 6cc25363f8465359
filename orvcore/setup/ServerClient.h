#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Automation.h"

// The workstation's server process keeps state that the product's programs share. It need not be present.
namespace orvane {

inline constexpr std::string_view ServerProgramId = "Orvanesrv.Application";

/// A set of work files on which the server acts.
class IOrvanesrvFiles : public AutomationObject {
public:
    virtual int AddFile(std::string_view path) = 0;
    /// Takes the files under revision control.
    virtual bool Create(bool showDialog, bool showErrors) = 0;
};

/// The server's automation object. Any method may throw `AutomationError`.
class IOrvanesrv : public AutomationObject {
public:
    virtual bool ORVANEValid() = 0;
    virtual bool PrjSetChanged(bool reload) = 0;
    /// An empty name stands for all projects.
    virtual bool ClearCache(std::string_view project, bool headRevisions) = 0;
    virtual std::shared_ptr<IOrvanesrvFiles> CreateFileSet() = 0;
    /// Puts a project and its work files on a branch.
    virtual bool SwitchBranch(std::string_view /*project*/, std::string_view /*branch*/) { return false; }
};

struct ServerConnection {
    std::shared_ptr<IOrvanesrv> server;  ///< Null when there is no valid one.
    std::string failedStep;              ///< Why it is null.
};

/// Finds or starts the server and checks that it is valid. Never throws.
ServerConnection ConnectServer();

}  // namespace orvane
