// The commands that leave work files alone.

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "runners/DateOption.h"
#include "runners/cvs/Commands.h"

namespace orvane::cvs {

using namespace runners;

namespace {

using Tip = std::pair<std::string_view, std::string_view>;

// Shared by methods that are known but cannot be used, so asking about them gives an explanation
// instead of an error.
constexpr std::string_view NotAvailable = "This method is not available on this system. Use pserver or ssh.\n";
constexpr std::string_view ThroughSsh =
    "Runs cvs on the host through ssh, or through the program that the environment variable CVS_RSH names.\n"
    "No password is passed on: log in with a key, or have an ssh agent running.\n";

// The methods that get real advice here are those that `StockRoot` accepts, and the two should
// stay in step. "ssh", "server" and "ext" share one text because they all become "ext" there.
constexpr std::array Tips{
    Tip{"pserver",
        "Connects to a CVS password server, on port 2401 unless the host is given as host:port.\n"
        "The password and the documents cross the network unencrypted: prefer ssh outside a network you trust.\n"
        "Options, separated by \";\": port=NUMBER, proxy=HOST, proxyport=NUMBER.\n"},
    Tip{"sspi", NotAvailable},
    Tip{"sserver", NotAvailable},
    Tip{"ssh", ThroughSsh},
    Tip{"server", ThroughSsh},
    Tip{"ext", ThroughSsh},
    Tip{"local", "Works on a repository folder of this computer, without a server or a login.\n"
                 "Create the folder with \"cvs -d FOLDER init\".\n"},
};

// `Take` removes every option with this prefix and gives the last one's value, so of several dates
// only the last is translated and put back, at the end of the options. Without a date the words
// pass through unchanged.
StockCommand WithStockDates(Arguments arguments, std::string_view verb, std::string_view dateOption) {
    if (const std::optional<std::string> date = arguments.Take(dateOption)) {
        arguments.options.push_back(Concat(dateOption, TranslateDate(*date)));
    }
    return arguments.For(verb);
}

// Both members are views, so the captured listing must outlive the lines. The comparison includes
// the folder, which keeps equal entries of two folders apart.
struct ListedLine {
    std::string_view folder;  ///< Empty in a listing of one folder.
    std::string_view text;    ///< Empty for the heading of a folder.

    auto operator<=>(const ListedLine&) const = default;
};

/// In a recursive listing each folder has a heading, "mod/sub:", at the beginning or after an empty line.
std::vector<ListedLine> ReadListing(std::string_view listing, bool recursive) {
    // Only the first line of a block can be a heading. From "mod:", "/a.c/1.1///", an empty line
    // and "mod/sub:", the entry gets the folder "mod", and "mod/sub" applies from then on. When
    // the listing is not recursive, a line that ends in a colon is ordinary text.
    std::vector<ListedLine> lines;
    std::string_view folder;
    bool atHeading = recursive;
    for (const std::string_view line : Lines(listing)) {
        if (line.empty()) {
            atHeading = recursive;
        } else if (std::exchange(atHeading, false) && line.ends_with(':')) {
            folder = line.substr(0, line.size() - 1);
            lines.push_back({folder, {}});
        } else {
            lines.push_back({folder, line});
        }
    }
    return lines;
}

void PrintLine(Client& client, const ListedLine& line, std::string_view mark = {}) {
    client.Print(line.text.empty() ? Concat("Directory ", line.folder, "\n") : Concat(line.text, mark, "\n"));
}

/// Deleted files are listed too, or they would look as if they never had an archive. They end in the word "dead".
void ListEntries(Client& client, StockCommand command, bool recursive) {
    // The server is asked twice, first without and then with deleted files; whatever appears only
    // in the second answer is dead. Both answers stay in named strings because the lines point
    // into them.
    const std::string living = client.Capture(command);
    const std::vector<ListedLine> livingLines = ReadListing(living, recursive);
    const std::set<ListedLine> isLiving(livingLines.begin(), livingLines.end());
    command.options.emplace_back("-d");
    const std::string all = client.Capture(command);
    for (ListedLine line : ReadListing(all, recursive)) {
        // A sub-folder's line would be taken for a heading.
        if (line.text.starts_with("D/")) continue;
        // Decided before the text is cut, since the set holds whole lines.
        const bool dead = !isLiving.contains(line);
        // Replaces what follows the last slash: "/old.c/1.3/time//" is printed as
        // "/old.c/1.3/time//dead". A heading has no text, so it stays empty and is still printed
        // as a heading.
        if (dead) line.text = line.text.substr(0, line.text.rfind('/') + 1);
        PrintLine(client, line, dead ? "dead" : "");
    }
}

}  // namespace

void Login(Client& client, const Words&) {
    client.LogIn();
}

void Version(Client& client, const Words&) {
    client.Run({"version"});
}

// Answers from the table without asking the server. Names must match exactly, and an unknown one
// throws.
void Describe(Client& client, const Words& words) {
    const std::string& method = WordAt(words, 0);
    const auto* const tip = std::ranges::find(Tips, method, &Tip::first);
    if (tip == Tips.end()) throw CommandError(Concat("unknown access method ", method));
    client.Print(Concat("Access method: ", method, "\n\n", tip->second));
}

void List(Client& client, const Words& words) {
    StockCommand command = Arguments(words).For("rls");
    // The repository separates folders with slashes, so "mod\sub" is asked for as "mod/sub".
    for (std::string& module : command.names) std::ranges::replace(module, '\\', '/');
    // Compares whole words, so "-e" and "-R" must come separately; a combined "-eR" would match
    // neither.
    const auto has = [&](std::string_view option) { return std::ranges::count(command.options, option) > 0; };
    if (has("-e")) return ListEntries(client, command, has("-R"));

    // Captured before anything is printed, so a failure leaves no module names in the output.
    const std::string listing = client.Capture(command);
    // The library looks for the module's own name among the lines.
    for (const std::string& module : command.names) client.Print(module + "\n");
    for (const ListedLine& line : ReadListing(listing, has("-R"))) PrintLine(client, line);
}

void Log(Client& client, const Words& words) {
    client.Run(WithStockDates(Arguments(words), "log", "-d"));
}

void RemoteLog(Client& client, const Words& words) {
    client.Run(WithStockDates(Arguments(words), "rlog", "-d"));
}

// The date option is "-D" here because the stock "tag" command deletes a tag with "-d".
void Tag(Client& client, const Words& words) {
    client.Run(WithStockDates(Arguments(words), "tag", "-D"));
}

// `Name` insists on a single name, and only that one is passed on, together with the options as
// they came.
void Administer(Client& client, const Words& words) {
    const Arguments arguments(words);
    // Without a name it would change every archive of the folder.
    client.Run({"admin", arguments.options, {arguments.Name()}});
}

void Editors(Client& client, const Words& words) {
    client.Run(Arguments(words).For("editors"));
}

void ShowHistory(Client& client, const Words& words) {
    client.Run(Arguments(words).For("history"));
}

}  // namespace orvane::cvs
