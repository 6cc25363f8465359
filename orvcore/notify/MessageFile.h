#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "orvcore/notify/EmailMsg.h"
#include "platform/Xml.h"

namespace orvane {

/// A mail queue or an event log: an XML file of messages, oldest first (see docs/formats.md).
/// Whoever changes one holds its `MessageLock`.
class MessageFile {
public:
    enum class Kind { Queue, EventLog };

    static constexpr std::string_view MessageTag = "Message";

    MessageFile(std::string path, Kind kind) : path_(std::move(path)), kind_(kind) {}

    const std::string& Path() const { return path_; }

    /// Adds the message as the current user's, written now. The cost does not grow with the file.
    /// After a failure the file holds what it held.
    bool PutMessage(EmailMsg message) const;

    /// Of a file that an interrupted append has torn, all up to the last whole message.
    XmlResult Load() const;
    /// Replaces the file in one step.
    bool Save(const XmlElement& document) const;

    /// Reads a message in either of its stored forms.
    static EmailMsg GetMessageData(const XmlElement& element);
    static void SetSendRetry(XmlElement& element, int attempts);

private:
    bool AddMessage(const EmailMsg& message) const;
    bool AddNewMessage(const EmailMsg& message, XmlElement document) const;

    std::string path_;
    Kind kind_;
};

}  // namespace orvane
