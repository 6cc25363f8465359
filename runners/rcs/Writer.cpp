#include "runners/rcs/Writer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <ctime>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/Access.h"
#include "platform/Dates.h"
#include "platform/File.h"
#include "platform/Trace.h"
#include "runners/CommandError.h"
#include "runners/rcs/Archive.h"
#include "runners/rcs/EditScript.h"
#include "runners/rcs/LockFile.h"
#include "runners/rcs/RevisionText.h"
#include "runners/rcs/StockArchive.h"

namespace orvane::rcs {

using namespace runners;

namespace {

constexpr std::string_view DefaultState = "Exp";

/// A new archive's file, made on a sync's helper thread, one at a time: files made at once in one folder have the file
/// system look for their places at once, and those looks wait for each other in the kernel far longer than they take
/// one after another, while the syncs that follow still overlap.
std::optional<StagedFile> MadeInTurn(StagedFile::Place place) {
    static std::mutex making;
    const std::lock_guard lock(making);
    return StagedFile::InFolder(std::move(place));
}

/// The stock program expands these between two "$" signs, or after "$NAME:".
constexpr std::array<std::string_view, 11> KeywordNames{"Author", "Date",    "Header",   "Id",     "Locker", "Log",
                                                        "Name",   "RCSfile", "Revision", "Source", "State"};

/// Extensions for which the stock program begins an archive with the comment leader "# ", which a writer has to give
/// each new archive. It gives others, such as " * " for ".c", and those archives are left to it.
constexpr std::array<std::string_view, 72> PlainCommentExtensions{
    "",     "txt", "text", "doc",  "docx", "docm",  "dot",  "dotx", "dotm", "xls",  "xlsx", "xlsm",
    "xlsb", "xlt", "xltx", "xltm", "xlam", "ppt",   "pptx", "pptm", "pps",  "ppsx", "pot",  "potx",
    "odt",  "ott", "oth",  "odm",  "ods",  "ots",   "odp",  "otp",  "odg",  "otg",  "odc",  "odf",
    "odb",  "odi", "sxw",  "stw",  "sxc",  "stc",   "sxd",  "std",  "sxi",  "sti",  "sxg",  "sxm",
    "rtf",  "pdf", "xml",  "html", "htm",  "xhtml", "csv",  "json", "md",   "log",  "ini",  "cfg",
    "dat",  "bin", "png",  "jpg",  "jpeg", "gif",   "bmp",  "tif",  "tiff", "svg",  "zip",  "vsd"};

bool HasKeyword(std::string_view text) {
    for (std::size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at + 1)) {
        const std::string_view rest = text.substr(at + 1);
        for (const std::string_view name : KeywordNames) {
            if (rest.size() > name.size() && rest.starts_with(name) &&
                (rest[name.size()] == '$' || rest[name.size()] == ':')) {
                return true;
            }
        }
    }
    return false;
}

bool GetsPlainComment(std::string_view archive, std::string_view suffix) {
    std::string_view name = archive.substr(archive.find_last_of("\\/") + 1);
    name.remove_suffix(std::min(suffix.size(), name.size()));
    const std::size_t dot = name.rfind('.');
    const std::string extension = ToLower(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
    return std::ranges::find(PlainCommentExtensions, extension) != PlainCommentExtensions.end();
}

/// Names that the stock program stores as they are: no blank, no character that the file's syntax gives a meaning.
bool IsPlainName(std::string_view name, bool symbol) {
    const auto plain = [&](char c) {
        return IsLetter(c) || IsDigit(c) || c == '_' || c == '-' || (!symbol && c == '.');
    };
    return !name.empty() && std::ranges::all_of(name, plain) && (!symbol || !IsDigit(name.front()));
}

std::optional<std::time_t> ParseStockDate(std::string_view text) {
    // "2004-03-05 12:00:00 +0000"
    CivilTime civil;
    const std::array fields{&civil.year, &civil.month, &civil.day, &civil.hour, &civil.minute, &civil.second};
    constexpr std::array<std::size_t, 6> At{0, 5, 8, 11, 14, 17};
    constexpr std::array<std::size_t, 6> Width{4, 2, 2, 2, 2, 2};
    constexpr std::string_view Shape = "0000-00-00 00:00:00 +0000";
    if (text.size() != Shape.size() || !text.ends_with(" +0000")) return std::nullopt;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::optional<int> value = ParseNumber<int>(text.substr(At[i], Width[i]));
        if (!value) return std::nullopt;
        *fields[i] = *value;
    }
    return FromCivil(civil, Zone::Utc);
}

std::string ArchiveDate(std::time_t time) {
    constexpr int TwoDigitYearsEnd = 2000;
    const std::string full = FormatTime(time, "%Y.%m.%d.%H.%M.%S", Zone::Utc);
    return LeadingInt(full) < TwoDigitYearsEnd ? full.substr(2) : full;
}

std::string Quoted(std::string_view text) {
    return Concat("@", ReplaceAll(text, "@", "@@"), "@");
}

/// "1.4" gives "1.5".
std::string NextOf(std::string_view number) {
    const std::size_t dot = number.rfind('.');
    return Concat(number.substr(0, dot + 1), std::to_string(LeadingInt64(number.substr(dot + 1)) + 1));
}

/// What the options other than those of the runner ask for.
struct Options {
    std::string message;
    std::string symbol;
    std::string state = std::string(DefaultState);
    std::string author;
    bool emptyDescription = false;
};

std::optional<Options> Understand(const std::vector<std::string>& given, const std::string& user) {
    Options options{.author = user};
    bool hasMessage = false;
    for (const std::string& option : given) {
        const std::string value = option.substr(2);
        switch (option[1]) {
        case 'q':
        case 'M':  // the caller gives the work file its time
            if (!value.empty()) return std::nullopt;
            break;
        case 'z': break;  // only keywords show the zone
        case 'm':
            options.message = Trim(value, " \t\n");
            hasMessage = true;
            break;
        case 'N': options.symbol = value; break;
        case 's': options.state = value; break;
        case 'w': options.author = value; break;
        case 't':
            if (value != "-") return std::nullopt;
            options.emptyDescription = true;
            break;
        default: return std::nullopt;
        }
    }
    if (!hasMessage || options.message.empty()) return std::nullopt;
    if (!IsPlainName(options.author, false) || !IsPlainName(options.state, false)) return std::nullopt;
    if (!options.symbol.empty() && !IsPlainName(options.symbol, true)) return std::nullopt;
    return options;
}

/// An archive as it is written: each revision with the links of the file, and the bytes that the reader passes over.
struct Layout {
    struct Node {
        Revision revision;
        std::string text;
        std::string next;
        std::vector<std::string> branches;
    };

    std::string head;
    std::vector<Symbol> symbols;
    /// What stands between "locks" and its ";".
    std::string locks;
    std::string keywordMode;
    std::string description;
    std::vector<Node> nodes;
    /// Indices into `nodes`, in the order of the texts in the file.
    std::vector<std::size_t> textOrder;

    std::size_t IndexOf(std::string_view number) const {
        return static_cast<std::size_t>(
            std::ranges::find(nodes, number, [](const Node& node) { return std::string_view(node.revision.number); }) -
            nodes.begin());
    }

    /// The order in which the file lists revisions: each, then all that its next one leads to, then its branches.
    std::vector<std::size_t> ListingOrder() const {
        std::vector<std::size_t> order;
        std::vector<std::string_view> pending;
        if (!head.empty()) pending.push_back(head);
        while (!pending.empty()) {
            const Node& node = nodes[IndexOf(pending.back())];
            pending.pop_back();
            order.push_back(static_cast<std::size_t>(&node - nodes.data()));
            for (auto branch = node.branches.rbegin(); branch != node.branches.rend(); ++branch)
                pending.push_back(*branch);
            if (!node.next.empty()) pending.push_back(node.next);
        }
        return order;
    }

    std::string Format() const {
        std::string out = Concat("head\t", head, ";\naccess;\nsymbols");
        for (const Symbol& symbol : symbols) out += Concat("\n\t", symbol.name, ":", symbol.number);
        out += Concat(";\nlocks", locks, "; strict;\ncomment\t@# @;\n");
        if (!keywordMode.empty()) out += Concat("expand\t", Quoted(keywordMode), ";\n");
        out += "\n\n";
        for (const std::size_t index : ListingOrder()) {
            const Node& node = nodes[index];
            const Revision& revision = node.revision;
            out += Concat(revision.number, "\ndate\t", ArchiveDate(revision.date), ";\tauthor ", revision.author,
                          ";\tstate ", revision.state, ";\nbranches");
            for (const std::string& branch : node.branches) out += Concat("\n\t", branch);
            out += Concat(";\nnext\t", node.next, ";\n\n");
        }
        out += Concat("\ndesc\n", Quoted(description), "\n");
        for (const std::size_t index : textOrder) {
            const Node& node = nodes[index];
            out += Concat("\n\n", node.revision.number, "\nlog\n", Quoted(node.revision.log), "\ntext\n",
                          Quoted(node.text), "\n");
        }
        return out;
    }
};

Layout LayoutOf(Archive&& archive, std::string_view content) {
    History& history = archive.history;
    Layout layout{.head = history.revisions.empty() ? std::string() : history.revisions.front().number,
                  .symbols = std::move(history.symbols),
                  .locks = std::string(content.substr(archive.locksBegin, archive.locksEnd - archive.locksBegin)),
                  .keywordMode = std::move(history.keywordMode),
                  .description = std::move(history.description),
                  .textOrder = std::move(archive.textOrder)};
    const std::size_t count = history.revisions.size();
    for (std::size_t index = 0; index < count; ++index) {
        layout.nodes.push_back(
            {.revision = std::move(history.revisions[index]), .text = std::move(archive.deltas[index].text)});
    }
    for (std::size_t index = 0; index < count; ++index) {
        Layout::Node& node = layout.nodes[index];
        if (IsOnTrunk(node.revision.number)) {
            if (index + 1 < count && IsOnTrunk(layout.nodes[index + 1].revision.number)) {
                node.next = layout.nodes[index + 1].revision.number;
            }
            continue;
        }
        Layout::Node& base = layout.nodes[archive.deltas[index].base];
        if (Stem(base.revision.number) == Stem(node.revision.number)) {
            base.next = node.revision.number;
        } else {
            base.branches.push_back(node.revision.number);
        }
    }
    for (Layout::Node& node : layout.nodes) std::ranges::sort(node.branches, IsOlder);
    return layout;
}

/// Where the new revision goes: after the tip of its line, which is its predecessor.
struct Placement {
    std::string number;
    /// Empty for the first revision.
    std::string predecessor;
};

std::optional<Placement> PlaceIn(const History& history, const CheckInPlan& plan) {
    if (!history.defaultBranch.empty()) return std::nullopt;
    const std::optional<std::string> named = history.NumberOf(plan.target);
    if (!named || !IsNumber(*named)) return std::nullopt;
    if (history.revisions.empty()) {
        if (!IsOnTrunk(*named) || IsLine(*named)) return std::nullopt;
        return Placement{.number = *named};
    }
    // A new branch, or a number far beyond the tip, is left to the stock program.
    const Revision* const tip = history.Tip(IsLine(*named) ? *named : Stem(*named));
    if (tip == nullptr || (IsOnTrunk(*named) && tip != &history.revisions.front())) return std::nullopt;
    std::string number = NextOf(tip->number);
    if (!IsLine(*named) && *named != number) return std::nullopt;
    return Placement{.number = std::move(number), .predecessor = tip->number};
}

/// A new archive, ready to replace the old one.
struct Change {
    std::string content;
    Placement place;
    std::size_t revisionCount = 0;
    std::string predecessorText;
};

void Grow(Layout& layout, std::vector<Archive::Lock> locks, Change& change, const CheckInPlan& plan,
          const Options& options, std::time_t date, const std::string& text) {
    const Placement& place = change.place;
    // The stock program lists the other locks in the reverse order of the file that it read, after the new one.
    std::erase_if(locks, [&](const Archive::Lock& lock) { return lock.number == place.predecessor; });
    std::ranges::reverse(locks);
    if (plan.keepLock) locks.insert(locks.begin(), {plan.user, place.number});
    layout.locks = LocksWithSlots(locks);
    if (!options.symbol.empty()) layout.symbols.insert(layout.symbols.begin(), {options.symbol, place.number});

    Layout::Node node{.revision = {.number = place.number,
                                   .date = date,
                                   .author = options.author,
                                   .state = options.state,
                                   .log = options.message + "\n"}};
    const std::size_t index = layout.nodes.size();
    const std::size_t predecessor = layout.IndexOf(place.predecessor);
    auto textPlace = layout.textOrder.begin();
    if (IsOnTrunk(place.number)) {
        node.text = text;
        node.next = place.predecessor;
        if (!place.predecessor.empty()) layout.nodes[predecessor].text = EditScript(text, change.predecessorText);
        layout.head = place.number;
    } else {
        node.text = EditScript(change.predecessorText, text);
        layout.nodes[predecessor].next = place.number;
        textPlace = std::ranges::find(layout.textOrder, predecessor) + 1;
    }
    layout.textOrder.insert(textPlace, index);
    layout.nodes.push_back(std::move(node));
    change.revisionCount = layout.nodes.size();
    change.content = layout.Format();
}

bool Expands(std::string_view keywordMode) {
    return keywordMode != "b" && keywordMode != "o";
}

std::optional<Change> Begin(const CheckInPlan& plan, const Options& options, std::time_t date,
                            const std::string& text) {
    if (!options.emptyDescription || !GetsPlainComment(plan.archive, plan.suffix) || HasKeyword(text)) {
        return std::nullopt;
    }
    std::optional<Placement> place = PlaceIn(History(), plan);
    if (!place) return std::nullopt;
    Layout layout;
    Change change{.place = std::move(*place)};
    Grow(layout, {}, change, plan, options, date, text);
    return change;
}

std::optional<Change> Revise(const std::string& content, const CheckInPlan& plan, const Options& options,
                             std::time_t date, const std::string& text) {
    Archive archive = Archive::Parse(content, Extent::Texts);
    const History& history = archive.history;
    // An existing archive keeps its description, whatever "-t" says.
    if (Expands(history.keywordMode) && HasKeyword(text)) return std::nullopt;
    std::optional<Placement> place = PlaceIn(history, plan);
    if (!place) return std::nullopt;
    if (!options.symbol.empty() &&
        std::ranges::find(history.symbols, options.symbol, &Symbol::name) != history.symbols.end()) {
        return std::nullopt;
    }
    Change change{.place = std::move(*place)};
    if (const Revision* const predecessor = history.Find(change.place.predecessor)) {
        // Strict locking: the user checks in over a lock of their own.
        const Archive::Lock held{plan.user, predecessor->number};
        const bool locked = std::ranges::any_of(archive.locks, [&](const Archive::Lock& lock) {
            return lock.user == held.user && lock.number == held.number;
        });
        if (!locked || date < predecessor->date) return std::nullopt;
        change.predecessorText = TextOf(archive, *predecessor);
        if (!plan.force && change.predecessorText == text) return std::nullopt;
    }
    std::vector<Archive::Lock> locks = archive.locks;
    Layout layout = LayoutOf(std::move(archive), content);
    // Whatever the layout does not hold, or holds otherwise than it is written here, stays the stock program's.
    if (layout.Format() != content) return std::nullopt;
    Grow(layout, std::move(locks), change, plan, options, date, text);
    return change;
}

/// Reads the new archive as a reader would, and takes the stored edit back to the predecessor.
bool ReadsBack(const Change& change, const std::string& text) {
    try {
        const Archive archive = Archive::Parse(change.content, Extent::Texts);
        const Revision* const made = archive.history.Find(change.place.number);
        const Revision* const predecessor = archive.history.Find(change.place.predecessor);
        return archive.history.revisions.size() == change.revisionCount && made != nullptr &&
               TextOf(archive, *made) == text &&
               (change.place.predecessor.empty() ||
                (predecessor != nullptr && TextOf(archive, *predecessor) == change.predecessorText));
    } catch (const CommandError& error) {
        TraceAssertion(error.what());
        return false;
    }
}

/// Takes the archive's lock file, in which the new archive is then written, as the stock program does. Empty when
/// the folder cannot take it, which the stock program then reports in its own words.
std::optional<StagedFile> TakeArchive(const std::string& archive, const std::string& suffix) {
    const std::string lockFile = LockFileName(archive, suffix);
    std::optional<StagedFile> staged;
    bool inUse = false;
    RetryWhileInUse(lockFile, [&] {
        staged.reset();
        if (std::optional<StagedFile> taken = StagedFile::At(archive, lockFile)) staged.emplace(std::move(*taken));
        inUse = !staged && files::LastError() == files::Error::AlreadyExists;
        return !inUse;
    });
    if (inUse) throw CommandError(InUse(archive, suffix));
    return staged;
}

NewArchives* openBatch = nullptr;

}  // namespace

std::optional<std::time_t> CheckInWithoutStock(const CheckInPlan& plan) {
    const std::optional<Options> options = Understand(plan.options, plan.user);
    const std::optional<std::time_t> date = ParseStockDate(plan.date);
    // The stock program takes the lock file beside the archive that a link leads to, where ours would not look.
    if (!options || !date || plan.text.size() > LargestText || files::IsLink(plan.archive)) return std::nullopt;
    if (openBatch != nullptr) {
        if (const std::optional<std::time_t> staged = openBatch->Commit(plan)) return staged;
    }

    std::optional<StagedFile> staged = TakeArchive(plan.archive, plan.suffix);
    if (!staged) return std::nullopt;
    const std::optional<files::Info> existing = files::Examine(plan.archive);
    if (!existing && files::LastError() != files::Error::NotFound) Checked(existing, plan.archive);
    if (existing && existing->size > LargestText) return std::nullopt;
    const std::optional<std::string> content =
        existing ? std::optional(*Checked(files::Read(plan.archive), plan.archive)) : std::nullopt;
    const std::optional<Change> change =
        content ? Revise(*content, plan, *options, *date, plan.text) : Begin(plan, *options, *date, plan.text);
    if (!change) return std::nullopt;
    if (!ReadsBack(*change, plan.text)) {
        TraceAssertion(Concat(DisplayPath(plan.archive), ": a revision written here did not read back"));
        return std::nullopt;
    }
    // A new archive is as open as the work file was, as the stock program makes it: an existing one keeps its mode.
    if (!content) TakeModeOf(staged->Content(), plan.work);
    const std::optional<bool> readOnly = content ? std::nullopt : std::optional<bool>(true);
    Checked(staged->Content().Write(change->content) && staged->Commit(readOnly), plan.archive);
    return date;
}

bool CreateWithoutStock(const std::string& archive, const std::string& suffix, const std::string& work,
                        const std::vector<std::string>& options) {
    const auto known = [](const std::string& option) {
        return option == "-q" || option == "-i" || option == "-t-" || option == "-kb";
    };
    if (!std::ranges::all_of(options, known) || std::ranges::count(options, "-i") == 0 ||
        std::ranges::count(options, "-t-") == 0 || !GetsPlainComment(archive, suffix) || files::Exists(archive)) {
        return false;
    }
    std::optional<StagedFile> staged = TakeArchive(archive, suffix);
    if (!staged || files::Exists(archive)) return false;
    const Layout layout{.locks = LocksWithSlots({}), .keywordMode = std::ranges::count(options, "-kb") != 0 ? "b" : ""};
    TakeModeOf(staged->Content(), work);
    Checked(staged->Content().Write(layout.Format()) && staged->Commit(true), archive);
    return true;
}

NewArchives::NewArchives() {
    Verify(openBatch == nullptr);
    openBatch = this;
}

NewArchives::~NewArchives() {
    Drop([](const Staged&) { return true; });
    openBatch = nullptr;
}

void NewArchives::Drop(const std::function<bool(const Staged&)>& condition) {
    for (auto each = staged_.begin(); each != staged_.end();) {
        if (!condition(each->second)) {
            ++each;
            continue;
        }
        each->second.Synced();
        each = staged_.erase(each);
    }
}

NewArchives* NewArchives::Open() {
    return openBatch;
}

void NewArchives::MakeDurable() {
    // The syncs of one round run while the check-ins of the round before go on.
    ++rounds_;
    Drop([&](const Staged& staged) { return staged.syncs && staged.round + 1 < rounds_; });
    // The check-ins come in the order of staging, and the first one waits for the first sync.
    std::vector<std::pair<const std::string*, Staged*>> coming;
    for (auto& [archive, staged] : staged_) {
        if (!staged.syncs) coming.emplace_back(&archive, &staged);
    }
    std::ranges::sort(coming, {}, [](const auto& each) { return each.second->number; });
    std::vector<Syncs::Maker> makers;
    makers.reserve(coming.size());
    for (const auto& [archive, each] : coming) {
        // Looked up here: the lookups of several threads would wait for each other. Unnamed, the file takes no lock on
        // the folder while the file system finds it a place, which in a large folder would hold up the check-ins there.
        const std::string_view path = *archive;
        auto place = StagedFile::PlaceInFolder(path, path.substr(0, path.find_last_of("\\/") + 1));
        // The node of the map stays where it is until the check-in or `Drop` has waited for this.
        makers.emplace_back([place = std::move(place), staged = each]() mutable -> File* {
            std::optional<StagedFile> file = place ? MadeInTurn(std::move(*place)) : std::nullopt;
            if (!file) return nullptr;
            TakeModeOf(file->Content(), staged->work);
            if (!file->Content().Write(staged->content)) return nullptr;
            file->Settle(true);
            staged->file.emplace(std::move(*file));
            return &staged->file->Content();
        });
    }
    const auto syncs = std::make_shared<Syncs>(std::move(makers));
    for (std::size_t place = 0; place < coming.size(); ++place) {
        coming[place].second->syncs = syncs;
        coming[place].second->place = place;
        coming[place].second->round = rounds_;
    }
}

void NewArchives::Stage(const CheckInPlan& plan) {
    const std::optional<Options> options = Understand(plan.options, plan.user);
    const std::optional<std::time_t> date = ParseStockDate(plan.date);
    if (!options || !date || plan.text.size() > LargestText || staged_.contains(plan.archive) ||
        files::IsLink(plan.archive)) {
        return;
    }
    const std::optional<Change> change = Begin(plan, *options, *date, plan.text);
    if (!change || !ReadsBack(*change, plan.text)) return;
    staged_.emplace(plan.archive,
                    Staged{.content = change->content, .date = *date, .work = plan.work, .number = stagings_++});
}

std::optional<std::time_t> NewArchives::Commit(const CheckInPlan& plan) {
    const auto found = staged_.find(plan.archive);
    if (found == staged_.end()) return std::nullopt;
    const bool synced = found->second.Synced();
    Staged staged = std::move(found->second);
    staged_.erase(found);
    // Dated as it was staged, the check-in has to write exactly what was staged.
    const std::optional<Options> options = Understand(plan.options, plan.user);
    if (!synced || !options) return std::nullopt;
    const std::optional<Change> change = Begin(plan, *options, staged.date, plan.text);
    if (!change || change->content != staged.content) return std::nullopt;

    const std::string lockFile = LockFileName(plan.archive, plan.suffix);
    bool held = false;
    bool inUse = false;
    RetryWhileInUse(lockFile, [&] {
        held = staged.file->HoldAs(lockFile);
        inUse = !held && files::LastError() == files::Error::AlreadyExists;
        return !inUse;
    });
    if (inUse) throw CommandError(InUse(plan.archive, plan.suffix));
    // Another writer may have made the archive meanwhile: the check-in then goes on over that one.
    if (!held || files::Exists(plan.archive) || files::LastError() != files::Error::NotFound) return std::nullopt;
    Checked(staged.file->CommitHeld(), plan.archive);
    return staged.date;
}

}  // namespace orvane::rcs
