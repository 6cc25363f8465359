#include "platform/Automation.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/Ascii.h"

namespace orvane {

namespace {

struct Offer {
    const AutomationServer* server;
    std::string_view programId;
    const AutomationServer::Factory* factory;
};

std::mutex offersMutex;
std::vector<Offer> offers;

/// A copy, so that it runs outside the lock: a factory may create other objects.
AutomationServer::Factory LatestFactory(std::string_view programId) {
    const std::lock_guard lock(offersMutex);
    const auto found = std::find_if(offers.rbegin(), offers.rend(),
                                    [&](const Offer& offer) { return EqualsNoCase(offer.programId, programId); });
    return found == offers.rend() ? nullptr : *found->factory;
}

}  // namespace

AutomationServer::AutomationServer(std::string_view programId, Factory factory)
    : programId_(programId), factory_(std::move(factory)) {
    const std::lock_guard lock(offersMutex);
    offers.push_back({this, programId_, &factory_});
}

AutomationServer::AutomationServer(std::string_view programId, std::shared_ptr<AutomationObject> running)
    : AutomationServer(programId, [running = std::move(running)] { return running; }) {}

AutomationServer::~AutomationServer() {
    const std::lock_guard lock(offersMutex);
    std::erase_if(offers, [this](const Offer& offer) { return offer.server == this; });
}

bool AutomationServer::IsRegistered(std::string_view programId) {
    return LatestFactory(programId) != nullptr;
}

std::shared_ptr<AutomationObject> AutomationServer::Create(std::string_view programId) {
    const Factory factory = LatestFactory(programId);
    return factory ? factory() : nullptr;
}

}  // namespace orvane
