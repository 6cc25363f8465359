#pragma once

#include "platform/UserInterface.h"

namespace orvane {

/// Message boxes, progress windows and the wait cursor. On any thread but the application's it stands for nobody.
class QtUserInterface : public UserInterface {
public:
    Message::Reply Present(const Message& message) override;
    std::unique_ptr<ProgressDisplay> BeginProgress(std::string_view title) override;
    void BeginWait() override;
    void EndWait() override;
};

}  // namespace orvane
