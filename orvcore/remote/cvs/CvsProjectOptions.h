#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/projects/CvsUtils.h"
#include "orvcore/remote/cvs/CvsServerDef.h"

namespace orvane {

/// What the dialog "CVS Project Parameters" holds and decides, without its window.
class CvsProjectOptions {
public:
    /// Where the server's settings come from. The first three are also kinds of definitions.
    enum class ServerKind { UserDefined = 0, OpenSource = 1, HostingProvider = 2, LoadPredefined = 3 };
    enum class Field { Host, Root, Module };

    static constexpr std::size_t MaxModules = 5000;

    /// The fields begin as the connection's, which is changed only by a `Save` that succeeds.
    explicit CvsProjectOptions(CvsUtils& connection);

    /// Fills the fields from a definition, and stores its preset login.
    void ApplyServerDef(const CvsServerDef& definition);
    /// Empties the fields, and forgets the definition and the modules.
    void ResetServerFields();
    const CvsServerDef& ServerDefinition() const { return definition_; }

    /// Checks the fields, logs in, makes sure of the module, and fills the connection. Gives the field at fault, once
    /// the user has been told what is wrong with it.
    std::optional<Field> Save();
    /// Whether the last `Save` made the module on the server.
    bool CreatedModule() const { return draft_.CreatedModule(); }
    /// Whether the server said, during the last `Save`, that the module is not there.
    bool ModuleWasMissing() const { return draft_.ModuleWasMissing(); }

    /// Offers to ask the server that the fields name for its modules.
    void OfferModuleList();

    CvsUtils::ServerMode mode;
    std::string host;
    std::string root;  ///< For a local repository, a Windows path.
    std::string module;
    std::string options;
    ServerKind serverKind = ServerKind::UserDefined;
    /// Without it the connection's module stays as it is.
    bool moduleRequired = true;
    /// Empty while the server has not been asked.
    std::vector<std::string> modules;

private:
    std::optional<Field> FillServer(CvsUtils& connection) const;
    std::optional<Field> Connect();
    bool LogIn(CvsUtils& connection);

    /// `AlreadyDone` when the server cannot list them.
    OperationReturnState LoadModuleList(CvsUtils& connection, bool interactive);
    OperationReturnState BrowseModules(CvsUtils& connection, bool interactive);
    /// Gives the reason for a failure.
    std::optional<std::string> LoadModulesFromViewCvs(const std::string& address);
    void LoadModulesFromLs(std::string_view listing);
    /// False when the list is full.
    bool AddModule(std::string_view name);
    OperationReturnState ModuleExists();
    bool CheckModule();

    CvsUtils& connection_;
    CvsUtils draft_;
    CvsServerDef definition_;
    bool loginPrompt_ = true;
};

}  // namespace orvane
