#include "runners/rcs/Lexer.h"

#include <algorithm>

#include "runners/CommandError.h"

namespace orvane::rcs {
namespace {

/// Beyond this a string that is not yet at its end grows as it goes, so that a huge archive cannot ask for more memory
/// than there is.
constexpr std::uint64_t MostRoomTakenAtOnce = 64 << 20;

bool IsWhiteSpace(char c) {
    return IsSpace(c) || c == '\b';
}

bool EndsWord(char c) {
    return IsWhiteSpace(c) || c == ':' || c == ';' || c == '@';
}

}  // namespace

Lexer::Token Lexer::Read(bool keepString) {
    while (Fill() && IsWhiteSpace(rest_.front())) rest_.remove_prefix(1);
    if (rest_.empty()) return {};
    const char first = rest_.front();
    if (!EndsWord(first)) return {Kind::Word, ReadWord()};
    rest_.remove_prefix(1);
    if (first == '@') return {Kind::String, ReadString(keepString)};
    return {first == ':' ? Kind::Colon : Kind::Semicolon, {}};
}

bool Lexer::Fill() {
    if (rest_.empty()) {
        rest_ = source_();
        delivered_ += rest_.size();
    }
    return !rest_.empty();
}

std::string Lexer::ReadWord() {
    std::string word;
    while (Fill()) {
        const std::size_t length = std::ranges::find_if(rest_, EndsWord) - rest_.begin();
        word += rest_.substr(0, length);
        rest_.remove_prefix(length);
        if (!rest_.empty()) return word;
    }
    // A whole archive ends with a string, so a word that runs to its end was cut.
    throw runners::CommandError("damaged archive: it ends inside a phrase");
}

std::string Lexer::ReadString(bool keep) {
    std::string text;
    bool roomTaken = false;
    while (Fill()) {
        const std::size_t length = std::min(rest_.find('@'), rest_.size());
        if (keep && length == rest_.size() && !roomTaken && size_ > Offset()) {
            text.reserve(text.size() + std::min(size_ - Offset(), MostRoomTakenAtOnce));
            roomTaken = true;
        }
        if (keep) text += rest_.substr(0, length);
        rest_.remove_prefix(length);
        if (rest_.empty()) continue;

        rest_.remove_prefix(1);
        if (!Fill() || rest_.front() != '@') {
            // What the rest of the archive held besides the string is given back.
            if (roomTaken && text.capacity() - text.size() > text.size()) text.shrink_to_fit();
            return text;
        }
        if (keep) text += '@';
        rest_.remove_prefix(1);
    }
    throw runners::CommandError("damaged archive: it ends inside a string");
}

}  // namespace orvane::rcs
