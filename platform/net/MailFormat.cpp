#include "platform/net/MailFormat.h"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>

#include "platform/Ascii.h"
#include "platform/Clock.h"
#include "platform/Dates.h"
#include "platform/Strings.h"

namespace orvane::net {
namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view Fold = "\r\n ";

bool IsControl(char byte) {
    return static_cast<unsigned char>(byte) < ' ' || byte == '\x7f';
}

bool IsPrintable(char byte) {
    return byte >= ' ' && byte <= '~';
}

bool ContinuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::string Escaped(char byte) {
    return fmt::format("={:02X}", static_cast<unsigned char>(byte));
}

std::string OnOneLine(std::string text) {
    std::ranges::replace_if(text, IsControl, ' ');
    return text;
}

/// RFC 2047. A word has at most 75 characters and ends only between two characters of the text.
std::string EncodedWords(std::string_view text) {
    constexpr std::size_t FullWord = 42;
    std::vector<std::string> words(1);
    for (const char byte : text) {
        if (words.back().size() >= FullWord && !ContinuesCharacter(byte)) words.emplace_back();
        words.back() += IsLetter(byte) || IsDigit(byte) ? std::string(1, byte) : Escaped(byte);
    }
    for (std::string& word : words) word = Concat("=?utf-8?Q?", word, "?=");
    return Join(words, Fold);
}

std::string Subject(const std::string& text) {
    const std::string line = OnOneLine(text);
    return std::ranges::all_of(line, IsPrintable) ? line : EncodedWords(line);
}

std::string Address(const Mailbox& mailbox) {
    if (mailbox.name.empty()) return mailbox.address;
    const std::string name = OnOneLine(mailbox.name);
    const std::string phrase = std::ranges::all_of(name, IsPrintable)
                                   ? Concat("\"", ReplaceAll(ReplaceAll(name, "\\", "\\\\"), "\"", "\\\""), "\"")
                                   : EncodedWords(name);
    return Concat(phrase, " <", mailbox.address, ">");
}

/// RFC 2045.
std::string QuotedPrintable(std::string_view text) {
    constexpr std::size_t FullLine = 73;
    std::string encoded;
    for (const std::string_view line : Lines(text)) {
        std::size_t start = encoded.size();
        for (const char& byte : line) {
            if (encoded.size() - start >= FullLine) start = encoded.append("=").append(LineEnd).size();
            const bool isFinalBlank = byte == ' ' && &byte == &line.back();
            encoded += IsPrintable(byte) && byte != '=' && !isFinalBlank ? std::string(1, byte) : Escaped(byte);
        }
        encoded += LineEnd;
    }
    return encoded;
}

}  // namespace

bool IsMailAddress(std::string_view address) {
    return !address.empty() && std::ranges::none_of(address, IsControl) &&
           address.find_first_of(" <>") == std::string_view::npos;
}

std::vector<std::string> MailHeaders(const Mail& mail) {
    std::vector<std::string> to;
    for (const Mailbox& mailbox : mail.to) to.push_back(Address(mailbox));
    return {"From: " + Address(mail.from), "To: " + Join(to, Concat(",", Fold)), "Subject: " + Subject(mail.subject),
            "Date: " + FormatTime(Now(), "%a, %d %b %Y %H:%M:%S %z")};
}

std::string PlainMailText(const Mail& mail) {
    std::vector<std::string> headers = MailHeaders(mail);
    headers.insert(headers.end(), {"MIME-Version: 1.0", Concat("Content-Type: ", MailBodyType),
                                   "Content-Transfer-Encoding: quoted-printable"});
    return Concat(Join(headers, LineEnd), LineEnd, LineEnd, QuotedPrintable(mail.body));
}

}  // namespace orvane::net
