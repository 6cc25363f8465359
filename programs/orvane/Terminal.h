#pragma once

#include <memory>
#include <string_view>

#include "platform/Seam.h"
#include "platform/UserInterface.h"

namespace orvane::cli {

/// Writes a line to standard output.
void Print(std::string_view line);
/// Writes a message to standard error. Always false, so that a verb can `return Fail(...)`.
bool Fail(std::string_view message);
/// False, with a message, when standard output could not be written.
bool FlushOutput();

/// The library's user for as long as it lives. Messages and progress go to standard error. Questions are asked only on
/// a terminal; anywhere else they get their safe answer.
class Terminal : public UserInterface {
public:
    Message::Reply Present(const Message& message) override;
    std::unique_ptr<ProgressDisplay> BeginProgress(std::string_view title) override;

private:
    Installation<UserInterface> installation_{*this};
};

}  // namespace orvane::cli
