#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orvane::rcs {

/// Cuts an archive into the tokens of rcsfile(5), reading no further than the piece in which a token ends.
/// Throws `CommandError` when a string or a word has no end: a whole archive ends with a string.
class Lexer {
public:
    /// Gives the next piece of the archive, which stays valid until the next call; an empty one at the end.
    using Source = std::function<std::string_view()>;

    enum class Kind { Word, String, Colon, Semicolon, End };

    struct Token {
        Kind kind = Kind::End;
        std::string text;

        bool Is(std::string_view word) const { return kind == Kind::Word && text == word; }
    };

    /// `size` is that of the whole archive where it is known. A string that runs on past a piece then takes the room
    /// it may need at once, and does not grow piece by piece.
    explicit Lexer(Source source, std::uint64_t size = 0) : source_(std::move(source)), size_(size) {}

    Token Next() { return Read(true); }
    /// As `Next`, but a string comes without its text, which may be larger than memory.
    Token Skip() { return Read(false); }

    /// The number of bytes up to the end of the last token.
    std::uint64_t Offset() const { return delivered_ - rest_.size(); }

private:
    Token Read(bool keepString);
    bool Fill();
    std::string ReadWord();
    std::string ReadString(bool keep);

    Source source_;
    std::string_view rest_;
    std::uint64_t delivered_ = 0;
    std::uint64_t size_;
};

}  // namespace orvane::rcs
