#include "runners/rcs/Archive.h"

#include <algorithm>
#include <array>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/ContentStamp.h"
#include "platform/Dates.h"
#include "platform/File.h"
#include "runners/CommandError.h"
#include "runners/rcs/Lexer.h"

namespace orvane::rcs {

using namespace runners;

namespace {

using Kind = Lexer::Kind;

/// Enough for the head of most archives, which is all that a status needs.
constexpr std::size_t FirstPieceSize = 4096;

void Require(bool condition, std::string_view problem) {
    if (!condition) throw CommandError(Concat("damaged archive: ", problem));
}

/// As `Require`, for what `token` was to be: an archive that ends before it is cut short.
void RequireToken(bool condition, const Lexer::Token& token, std::string_view problem) {
    Require(condition || token.kind == Kind::End, problem);
    Require(condition, "it is cut short");
}

std::time_t ParseDate(std::string_view text) {
    constexpr int TwoDigitYears = 100, TheirCentury = 1900, LastSecond = 59;
    CivilTime civil;
    const std::array parts{&civil.year, &civil.month, &civil.day, &civil.hour, &civil.minute, &civil.second};
    const std::vector<std::string_view> fields = Split(text, '.');
    Require(IsNumber(text) && fields.size() == parts.size(), "a date is malformed");
    for (std::size_t i = 0; i < parts.size(); ++i) *parts[i] = LeadingInt(fields[i]);
    if (civil.year < TwoDigitYears) civil.year += TheirCentury;
    civil.second = std::min(civil.second, LastSecond);
    return FromCivil(civil, Zone::Utc).value_or(0);
}

/// What a phrase may hold, as the stock program reads it.
enum class Shape {
    Nothing,
    AtMostOneNumber,
    OneWord,
    AtMostOneString,
    Numbers,
};

/// The phrases that the format knows, each in its part of the file.
constexpr std::array KnownPhrases{"head",      "branch",  "access",   "symbols", "locks",  "strict",
                                  "integrity", "comment", "expand",   "date",    "author", "state",
                                  "branches",  "next",    "commitid", "desc",    "log",    "text"};

/// A keyword and its values, up to the ";".
struct Phrase {
    std::string keyword;
    std::vector<std::string> values;
    std::vector<Kind> kinds;  ///< One for each of `values`.
    std::uint64_t begin = 0;
    std::uint64_t end = 0;

    /// Itself, if its values have that shape.
    Phrase&& Holding(Shape shape) && {
        const auto all = [&](Kind kind) { return std::ranges::all_of(kinds, [&](Kind each) { return each == kind; }); };
        const auto numbers = [&] { return all(Kind::Word) && std::ranges::all_of(values, IsNumber); };
        bool fits = true;
        switch (shape) {
        case Shape::Nothing: fits = values.empty(); break;
        case Shape::AtMostOneNumber: fits = values.size() <= 1 && numbers(); break;
        case Shape::OneWord: fits = values.size() == 1 && all(Kind::Word); break;
        case Shape::AtMostOneString: fits = values.size() <= 1 && all(Kind::String); break;
        case Shape::Numbers: fits = numbers(); break;
        }
        Require(fits, Concat("the phrase \"", keyword, "\" is malformed"));
        return std::move(*this);
    }

    std::string Value() const { return Join(values, " "); }

    /// The values of "symbols" and "locks", which are written as name:number.
    template <class Pair>
    std::vector<Pair> Pairs() const {
        Require(values.size() % 2 == 0, "a name lacks its number");
        std::vector<Pair> pairs;
        for (std::size_t i = 0; i < values.size(); i += 2) {
            Require(IsNumber(values[i + 1]), "a name lacks its number");
            pairs.push_back({values[i], values[i + 1]});
        }
        return pairs;
    }
};

/// A revision as the file lists it, before it has its place in the tree.
struct Node {
    Revision revision;
    std::string next;
    std::vector<std::string> branches;
    std::optional<std::size_t> index;
    bool hasText = false;
};

class Parser {
public:
    explicit Parser(Lexer::Source source, std::uint64_t size = 0)
        : lexer_(std::move(source), size), token_(lexer_.Next()) {}

    Archive Parse(Extent extent, const Archive::TextChoice& choice = {}) && {
        ReadHeader();
        if (extent == Extent::Header) return std::move(archive_);

        while (AtNumber()) ReadNode();
        RequireToken(token_.Is("desc"), token_, "the description is missing");
        archive_.history.description = ReadString(true);
        PlaceNodes();
        if (extent < Extent::Logs) return std::move(archive_);
        ReadLogsAndTexts(choice ? choice(archive_)
                                : std::vector<bool>(archive_.deltas.size(), extent == Extent::Texts));
        return std::move(archive_);
    }

private:
    /// A line of revisions still to be placed: its first in the file's order, and the revision it grows from.
    struct Branch {
        std::string first;
        std::size_t point;
    };

    bool AtNumber() const { return token_.kind == Kind::Word && IsNumber(token_.text); }
    bool AtPhrase() const { return token_.kind == Kind::Word && !AtNumber() && !token_.Is("desc"); }

    Phrase ReadPhrase() {
        Phrase phrase{.keyword = std::move(token_.text), .begin = lexer_.Offset()};
        for (token_ = lexer_.Next(); token_.kind != Kind::Semicolon; token_ = lexer_.Next()) {
            Require(token_.kind != Kind::End, "it ends inside a phrase");
            if (token_.kind == Kind::Colon) continue;
            phrase.values.push_back(std::move(token_.text));
            phrase.kinds.push_back(token_.kind);
        }
        phrase.end = lexer_.Offset() - 1;
        token_ = lexer_.Next();
        return phrase;
    }

    /// The phrase that must come next; `missing` says what lacks it.
    Phrase Expect(std::string_view keyword, std::string_view missing) {
        RequireToken(token_.Is(keyword), token_, missing);
        return ReadPhrase();
    }

    /// The phrase that may come next.
    std::optional<Phrase> Maybe(std::string_view keyword) {
        if (!token_.Is(keyword)) return std::nullopt;
        return ReadPhrase();
    }

    /// Where the phrases of a part of the file end, one that is not among them. The stock program has read no phrase
    /// of another's making since its version 5.8, and so cannot change an archive that holds one.
    void EndOfPhrases() const {
        if (!AtPhrase()) return;
        const bool known = std::ranges::find(KnownPhrases, token_.text) != KnownPhrases.end();
        Require(false, Concat("the phrase \"", token_.text, known ? "\" is out of place" : "\" is unknown"));
    }

    /// The string after the current keyword. What follows it is not looked at.
    std::string ReadString(bool keep) {
        Lexer::Token string = keep ? lexer_.Next() : lexer_.Skip();
        RequireToken(string.kind == Kind::String, string, "a string is missing");
        return std::move(string.text);
    }

    void ReadHeader() {
        Require(token_.kind != Kind::End, "it is empty");
        RequireToken(token_.Is("head"), token_, "it does not begin with \"head\"");
        head_ = ReadPhrase().Holding(Shape::AtMostOneNumber).Value();
        if (std::optional<Phrase> branch = Maybe("branch")) {
            archive_.history.defaultBranch = std::move(*branch).Holding(Shape::AtMostOneNumber).Value();
        }
        Expect("access", "the access list is missing");
        archive_.history.symbols = Expect("symbols", "the symbolic names are missing").Pairs<Symbol>();
        const Phrase locks = Expect("locks", "the locks are missing");
        archive_.locks = locks.Pairs<Archive::Lock>();
        archive_.locksBegin = locks.begin;
        archive_.locksEnd = locks.end;
        if (std::optional<Phrase> strict = Maybe("strict")) std::move(*strict).Holding(Shape::Nothing);
        for (const char* keyword : {"integrity", "comment"}) {
            if (std::optional<Phrase> phrase = Maybe(keyword)) std::move(*phrase).Holding(Shape::AtMostOneString);
        }
        if (std::optional<Phrase> expand = Maybe("expand")) {
            archive_.history.keywordMode = std::move(*expand).Holding(Shape::AtMostOneString).Value();
        }
        EndOfPhrases();
    }

    void ReadNode() {
        const auto [entry, isNew] = nodes_.try_emplace(token_.text);
        Require(isNew && !IsLine(token_.text), "a revision number is wrong or repeated");
        Node& node = entry->second;
        node.revision.number = std::exchange(token_, lexer_.Next()).text;
        node.revision.date = ParseDate(Expect("date", "a revision lacks its date").Value());
        node.revision.author = Expect("author", "a revision lacks its author").Holding(Shape::OneWord).Value();
        node.revision.state = Expect("state", "a revision lacks its state").Holding(Shape::OneWord).Value();
        node.branches = Expect("branches", "a revision lacks its branches").Holding(Shape::Numbers).values;
        node.next = Expect("next", "a revision lacks its \"next\"").Holding(Shape::AtMostOneNumber).Value();
        if (std::optional<Phrase> id = Maybe("commitid")) std::move(*id).Holding(Shape::OneWord);
        EndOfPhrases();
    }

    Node& NodeOf(const std::string& number) {
        const auto found = nodes_.find(number);
        Require(found != nodes_.end(), "it refers to a revision that it does not hold");
        return found->second;
    }

    std::vector<Node*> FollowLine(const std::string& first) {
        std::vector<Node*> line;
        for (const std::string* number = &first; !number->empty(); number = &line.back()->next) {
            Node& node = NodeOf(*number);
            Require(!node.index, "its revisions do not form a tree");
            node.index = 0;
            line.push_back(&node);
        }
        return line;
    }

    /// Adds one line, newest first, and notes the branches that grow from it.
    void PlaceLine(const std::string& first, std::optional<std::size_t> point, std::vector<Branch>& branches) {
        std::vector<Node*> line = FollowLine(first);
        if (point) std::ranges::reverse(line);
        for (Node* node : line) {
            const std::size_t index = archive_.deltas.size();
            Require(IsOnTrunk(node->revision.number) == !point, "a revision lies on the wrong line");
            node->index = index;
            const std::size_t onTrunk = index == 0 ? 0 : index - 1;
            archive_.deltas.push_back({.base = !point ? onTrunk : node == line.back() ? *point : index + 1});
            archive_.history.revisions.push_back(std::move(node->revision));
            for (const std::string& branch : node->branches) branches.push_back({branch, index});
        }
    }

    void PlaceNodes() {
        std::vector<Branch> branches;
        PlaceLine(head_, std::nullopt, branches);
        while (!branches.empty()) {
            const Branch branch = std::move(branches.back());
            branches.pop_back();
            PlaceLine(branch.first, branch.point, branches);
        }
        // Old imports leave a default branch that no revision has reached yet; until one does, the trunk stands in.
        runners::History& history = archive_.history;
        if (!history.defaultBranch.empty() && history.Tip(history.defaultBranch) == nullptr) {
            history.defaultBranch.clear();
        }
        for (const Archive::Lock& lock : archive_.locks) {
            const auto node = nodes_.find(lock.number);
            if (node != nodes_.end() && node->second.index) {
                archive_.history.revisions[*node->second.index].locker = lock.user;
            }
        }
    }

    void ReadLogsAndTexts(const std::vector<bool>& keepText) {
        std::size_t count = 0;
        for (token_ = lexer_.Next(); token_.kind != Kind::End; token_ = lexer_.Next(), ++count) {
            Require(AtNumber(), "a text lacks its revision number");
            Node& node = NodeOf(token_.text);
            Require(!std::exchange(node.hasText, true), "a revision has two texts");
            const Lexer::Token log = lexer_.Next();
            RequireToken(log.Is("log"), log, "a revision lacks its log message");
            std::string message = ReadString(true);
            token_ = lexer_.Next();
            if (!token_.Is("text")) EndOfPhrases();
            RequireToken(token_.Is("text"), token_, "a revision lacks its text");
            std::string text = ReadString(node.index && *node.index < keepText.size() && keepText[*node.index]);
            if (!node.index) continue;
            archive_.textOrder.push_back(*node.index);
            archive_.history.revisions[*node.index].log = std::move(message);
            archive_.deltas[*node.index].text = std::move(text);
        }
        // The texts end the file: one that ends before it has them all was cut.
        Require(count == nodes_.size(), "it is cut short");
    }

    Lexer lexer_;
    Lexer::Token token_;
    std::string head_;
    std::unordered_map<std::string, Node> nodes_;
    Archive archive_;
};

/// The archives read last, while their files prove them unchanged. One operation on a document reads its archive
/// several times: for its type, for the status before, for the text, and for the status after. A command on many
/// documents looks at a batch of them before it acts on the first, so that many heads are kept; whole texts take more
/// memory, and only a few are.
class RecentlyRead {
public:
    std::optional<Archive> Find(std::string_view path, Extent extent) {
        const std::lock_guard lock(mutex_);
        const auto kept = byKey_.find(Key(path, extent));
        if (kept == byKey_.end()) return std::nullopt;
        if (kept->second->stamp.Holds(path)) return kept->second->archive;
        Erase(kept);
        return std::nullopt;
    }

    void Keep(std::string_view path, Extent extent, const ContentStamp& stamp, const Archive& archive) {
        constexpr std::uint64_t LargestKept = 1 << 20;
        if (stamp.size > LargestKept) return;
        const std::lock_guard lock(mutex_);
        std::string key = Key(path, extent);
        if (const auto kept = byKey_.find(key); kept != byKey_.end()) Erase(kept);
        const bool whole = IsWhole(extent);
        // The files' sizes stand for what their readings take.
        while (kept_[whole].count == (whole ? MostWholeKept : MostKept) ||
               kept_[whole].bytes + stamp.size > MostBytesKept) {
            const auto oldest = std::find_if(order_.rbegin(), order_.rend(),
                                             [&](const Kept& each) { return IsWhole(each.extent) == whole; });
            if (oldest == order_.rend()) break;
            Erase(byKey_.find(oldest->key));
        }
        order_.push_front({key, extent, stamp, archive});
        byKey_.emplace(std::move(key), order_.begin());
        ++kept_[whole].count;
        kept_[whole].bytes += stamp.size;
    }

private:
    static constexpr std::size_t MostKept = 512;
    static constexpr std::size_t MostWholeKept = 4;
    static constexpr std::uint64_t MostBytesKept = 32 << 20;

    struct Kept {
        std::string key;
        Extent extent;
        ContentStamp stamp;
        Archive archive;
    };

    static bool IsWhole(Extent extent) { return extent >= Extent::Logs; }

    static std::string Key(std::string_view path, Extent extent) {
        return Concat(path, std::string_view("\0", 1), std::to_string(static_cast<int>(extent)));
    }

    void Erase(std::unordered_map<std::string, std::list<Kept>::iterator>::iterator kept) {
        Share& share = kept_[IsWhole(kept->second->extent)];
        --share.count;
        share.bytes -= kept->second->stamp.size;
        order_.erase(kept->second);
        byKey_.erase(kept);
    }

    std::mutex mutex_;
    std::list<Kept> order_;  ///< The latest first.
    std::unordered_map<std::string, std::list<Kept>::iterator> byKey_;
    struct Share {
        std::size_t count = 0;
        std::uint64_t bytes = 0;
    };
    std::array<Share, 2> kept_{};  ///< Of heads and of whole texts.
};

RecentlyRead& Recent() {
    // Never destroyed: an archive may be read from the destructor of another static object.
    static RecentlyRead& recent = *new RecentlyRead;
    return recent;
}

/// Whether `tail`, the last bytes of an archive, ends it as a whole one ends: with the "@" that closes a string, the
/// text of its last revision or, without revisions, its description. A file cut short mostly ends inside a string, or
/// after a pair of "@" that stands for one inside it, which a reading of the head alone would not see.
bool EndsWhole(std::string_view tail) {
    constexpr std::string_view Blanks = " \t\n\v\f\r\b";
    const std::size_t last = tail.find_last_not_of(Blanks);
    if (last == std::string_view::npos || tail[last] != '@') return false;
    const std::size_t first = tail.find_last_not_of('@', last);
    // Too many for this look to tell.
    if (first == std::string_view::npos) return true;
    // Odd: the pairs within the string, then the closing "@". Even: the string holds nothing else, and so its opening
    // "@" follows the word that it belongs to.
    if ((last - first) % 2 == 1) return true;
    const std::string_view before = TrimRight(tail.substr(0, first + 1), Blanks);
    return before.ends_with("text") || before.ends_with("desc");
}

/// `stamp`, where given, gets the file's stamp as it was opened, before a byte of it was read.
Archive ReadFile(std::string_view path, Extent extent, const Archive::TextChoice& choice,
                 std::optional<ContentStamp>* stamp) {
    File file = *Checked(File::Open(path), path);
    if (stamp) *stamp = ContentStamp::Of(file);
    // Its size as it was opened, taken once: a changed archive is written anew and renamed over this one, and a lock
    // written in place leaves its size as it was.
    const std::uint64_t size = stamp && *stamp ? (*stamp)->size : file.Size();
    std::string buffer;
    const auto nextPiece = [&] {
        buffer.resize(std::clamp(buffer.size() * 2, FirstPieceSize, File::ChunkSize));
        return std::string_view(buffer.data(), *Checked(file.Read(buffer), path));
    };
    Archive archive = Parser(nextPiece, size).Parse(extent, choice);
    // A reading of the whole archive meets its end; one that stops early looks at it.
    if (extent < Extent::Texts) {
        constexpr std::uint64_t TailSize = 256;
        std::string tail(static_cast<std::size_t>(std::min(TailSize, size)), '\0');
        Checked(file.Seek(size - tail.size()), path);
        tail.resize(*Checked(file.Read(tail), path));
        Require(EndsWhole(tail), "it is cut short");
    }
    return archive;
}

}  // namespace

Archive Archive::Read(std::string_view path, Extent extent) {
    if (std::optional<Archive> kept = Recent().Find(path, extent)) return std::move(*kept);
    std::optional<ContentStamp> stamp;
    Archive archive = ReadFile(path, extent, {}, &stamp);
    if (stamp) Recent().Keep(path, extent, *stamp, archive);
    return archive;
}

Archive Archive::Read(std::string_view path, const TextChoice& choice) {
    // Not kept: it holds only the texts that were chosen.
    return ReadFile(path, Extent::Texts, choice, nullptr);
}

Archive Archive::Read(std::string_view path, Extent extent, std::optional<ContentStamp>& stamp) {
    return ReadFile(path, extent, {}, &stamp);
}

Archive Archive::Parse(std::string_view content, Extent extent) {
    return Parser([&] { return std::exchange(content, {}); }).Parse(extent);
}

}  // namespace orvane::rcs
