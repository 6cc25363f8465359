#pragma once

#include <string>
#include <string_view>
#include <vector>

// Internet mail as text. No input can end a header line early or begin another.
namespace orvane::net {

struct Mailbox {
    std::string address;
    std::string name;  ///< Shown beside the address, unless it is empty.
};

struct MailAttachment {
    std::string name;
    std::string contentType;
    std::string content;
};

/// All texts are UTF-8.
struct Mail {
    Mailbox from;
    std::vector<Mailbox> to;
    std::string subject;
    std::string body;  ///< With any line ends.
    std::vector<MailAttachment> attachments;
};

/// Whether the address can stand between angle brackets, in a command or a header.
bool IsMailAddress(std::string_view address);

/// "From", "To", "Subject" and "Date", each without its final line end. The addresses must pass `IsMailAddress`.
std::vector<std::string> MailHeaders(const Mail& mail);

/// The whole message, without attachments, in short seven-bit lines that end in CR LF.
std::string PlainMailText(const Mail& mail);

inline constexpr const char* MailBodyType = "text/plain; charset=utf-8";

}  // namespace orvane::net
