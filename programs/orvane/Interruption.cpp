#include "programs/orvane/Interruption.h"

#include <atomic>
#include <csignal>

namespace orvane::cli {
namespace {

constexpr int HeldSignals[] = {SIGINT, SIGHUP, SIGTERM, SIGPIPE};

std::atomic<int> received = 0;

void Note(int number) {
    received = number;
}

/// A signal that the caller has us ignore, as `nohup` does, stays ignored.
void Handle(int number, void (*handler)(int)) {
    struct sigaction action {};
    if (sigaction(number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) return;
    action.sa_handler = handler;
    // Every write to a closed pipe raises its signal anew, which is not the user insisting.
    action.sa_flags = number == SIGPIPE ? SA_RESTART : static_cast<int>(SA_RESTART | SA_RESETHAND);
    sigaction(number, &action, nullptr);
}

}  // namespace

Interruption::Interruption() {
    for (const int number : HeldSignals) Handle(number, Note);
}

Interruption::~Interruption() {
    for (const int number : HeldSignals) Handle(number, SIG_DFL);
}

bool Interruption::Requested() {
    return received != 0;
}

void Interruption::EndProcessIfRequested() {
    if (Requested()) std::raise(received);
}

}  // namespace orvane::cli
