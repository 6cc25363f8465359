#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// Objects of other programs, found by program identifier. Each caller declares the interface it expects.
namespace orvane {

class AutomationObject {
public:
    virtual ~AutomationObject() = default;
};

/// What a method of an automation object throws when it fails.
class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Offers objects under a program identifier (in any case) for as long as it lives. The latest offer holds.
class AutomationServer {
public:
    using Factory = std::function<std::shared_ptr<AutomationObject>()>;

    /// Each client gets what the factory makes.
    AutomationServer(std::string_view programId, Factory factory);
    /// A running object, which all clients share.
    AutomationServer(std::string_view programId, std::shared_ptr<AutomationObject> running);
    ~AutomationServer();
    AutomationServer(const AutomationServer&) = delete;
    AutomationServer& operator=(const AutomationServer&) = delete;

    static bool IsRegistered(std::string_view programId);
    /// Null when nothing is offered under that identifier.
    static std::shared_ptr<AutomationObject> Create(std::string_view programId);

private:
    std::string programId_;
    Factory factory_;
};

/// Null when no server is present or its object lacks the interface.
template <class Interface>
std::shared_ptr<Interface> CreateObject(std::string_view programId) {
    return std::dynamic_pointer_cast<Interface>(AutomationServer::Create(programId));
}

}  // namespace orvane
