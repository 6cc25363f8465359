#pragma once

#include <span>
#include <string>
#include <string_view>

#include "orvcore/notify/EmailBase.h"

namespace orvane {

/// The queue of notifications about files that reached a workflow state.
class EmailState : public EmailBase {
public:
    EmailState() : EmailBase("stateMailLog.xml", MessageLock::stateMsgLock) {}

    /// For a host to call when files have reached the state with this storage index. Each file is "work path|revision".
    /// False when nothing was queued, as when no group wants mail about that state.
    bool Write(std::span<const std::string> files, int state, std::string_view description,
               std::string_view projectName);

private:
    bool Send(EmailMsg& message) override;

    bool DoWrite(std::span<const std::string> files, int state, std::string_view description,
                 std::string_view projectName) const;
    static void PrepareFileList(EmailMsg& message, std::span<const std::string> files);
};

}  // namespace orvane
