#include "programs/orvane/Interruption.h"

#include <atomic>
#include <csignal>

namespace orvane::cli {
namespace {

// A request to terminate is never held back: whoever sends it means the process to end now.
constexpr int HeldSignals[] = {SIGINT, SIGHUP, SIGPIPE};
constexpr int AskingSignals[] = {SIGINT, SIGHUP};

std::atomic<int> received = 0;

void Note(int number) {
    received = number;
}

/// A signal that the caller has us ignore, as `nohup` does, stays ignored. Without `restart`, the signal breaks off a
/// wait for input.
void Handle(int number, void (*handler)(int), bool restart = true) {
    struct sigaction action {};
    if (sigaction(number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) return;
    action.sa_handler = handler;
    // Every write to a closed pipe raises its signal anew, which is not the user insisting.
    const int restarting = restart ? SA_RESTART : 0;
    action.sa_flags = number == SIGPIPE ? SA_RESTART : static_cast<int>(restarting | SA_RESETHAND);
    sigaction(number, &action, nullptr);
}

bool installed = false;

}  // namespace

Interruption::Interruption() {
    for (const int number : HeldSignals) Handle(number, Note);
    installed = true;
}

Interruption::~Interruption() {
    installed = false;
    for (const int number : HeldSignals) Handle(number, SIG_DFL);
}

Interruption::Asking::Asking() {
    if (!installed || Requested()) return;
    for (const int number : AskingSignals) Handle(number, Note, false);
}

Interruption::Asking::~Asking() {
    if (!installed || Requested()) return;
    for (const int number : AskingSignals) Handle(number, Note);
}

bool Interruption::Requested() {
    return received != 0;
}

bool Interruption::ByUser() {
    return Requested() && received != SIGPIPE;
}

void Interruption::EndProcessIfRequested() {
    if (Requested()) std::raise(received);
}

}  // namespace orvane::cli
