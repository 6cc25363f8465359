// The commands that read or write work files.

#include <algorithm>
#include <optional>

#include "platform/File.h"
#include "runners/DateOption.h"
#include "runners/LineEnds.h"
#include "runners/cvs/Commands.h"
#include "runners/cvs/Entries.h"
#include "runners/cvs/FileQueries.h"
#include "runners/cvs/WorkFiles.h"

namespace orvane::cvs {

using namespace runners;

namespace {

constexpr std::string_view Absent = "*";
/// Lets go of whatever branch or revision a work file is held to.
constexpr std::string_view ToTheTrunk = "-A";

/// The copy that "edit" keeps, which also tells that this work folder has the edit.
std::string BaseCopy(std::string_view folder, std::string_view name) {
    return Concat(folder, "\\CVS\\Base\\", name);
}

std::string StockRevisionOption(const std::string& option) {
    if (option == Absent || option == ToTheTrunk) return std::string(ToTheTrunk);
    if (option.size() > 2 && option.starts_with("-r")) return option;
    if (option.size() > 2 && StartsWithNoCase(option, "-d")) return "-D" + TranslateDate(option.substr(2));
    throw CommandError(Concat(option, " does not name a revision"));
}

/// False when the repository has no text for that revision, which the stock program does not count as a failure.
bool Download(Client& client, const std::string& name, const std::string& revisionOption, const std::string& to) {
    File file = *Checked(File::Open(to, File::Mode::Create), to);
    // Unlike "update -p", this neither heeds nor changes what the work file is held to.
    StockCommand command{"checkout", {"-p"}, {Concat(ReadAdminFile(client.Folder(), "Repository"), "/", name)}};
    if (revisionOption != ToTheTrunk) command.options.push_back(revisionOption);
    command.onOutput = [&](std::string_view piece) { return file.Write(piece); };
    const ProcessResult result = client.Try(command);
    if (!result.Succeeded()) throw StockFailure();
    Checked(file.Close(), to);
    return Contains(result.errors, "\nVERS: ");
}

/// A deleted file has the text that it had last, as in an RCS archive.
std::string LastLivingRevision(Client& client, const std::string& name, const std::string& revisionOption) {
    if (revisionOption.starts_with("-D")) throw CommandError(Concat(name, " did not exist at that date"));
    const History history = FetchHistory(client, name);
    const Revision* revision = &SelectRevision(history, revisionOption.substr(2));
    while (revision != nullptr && revision->state == "dead") {
        const std::string_view number = revision->number;
        const bool hasOlder = revision != &history.revisions.back() && Stem(revision[1].number) == Stem(number);
        revision = hasOlder ? revision + 1 : history.Find(BranchPoint(number));
    }
    if (revision == nullptr) throw CommandError(Concat(name, " has no text in that revision"));
    return revision->number;
}

void Retrieve(Client& client, const std::string& name, const std::string& revisionOption, const std::string& output,
              bool binary) {
    const Scratch text = Checked(Scratch::NewFile("cvs"), GetSystemTempFolder());
    if (!Download(client, name, revisionOption, text.Path()) &&
        !Download(client, name, "-r" + LastLivingRevision(client, name, revisionOption), text.Path())) {
        throw CommandError(Concat("the server sent no text for ", name));
    }
    Destination{output, false}.ReceiveFile(text.Path(), binary ? LineEnds::Unchanged : LineEnds::Working);
}

/// Edits are merged with the new revision. Conflicts are marked in the file and are no failure.
void UpdateWorkFile(Client& client, const std::string& name, const std::string& revisionOption) {
    const Entries before(client.Folder());
    const Entry* const entry = before.Find(name);
    const std::string backup = client.PathOf(Concat(".#", name, ".", entry != nullptr ? entry->revision : ""));
    const bool hadBackup = files::Exists(backup);

    WithStoredLineEnds(client.Folder(), {name}, false, [&] {
        const ProcessResult result = client.Try({"update", {revisionOption}, {name}});
        const bool conflicts = Contains(result.errors, "conflicts during merge");
        const bool unknown = Contains(result.errors, "nothing known about") || Contains(result.errors, "in the way");
        if (unknown || (!result.Succeeded() && !conflicts)) throw StockFailure();
        // After a clean merge the work file has all that the backup has.
        if (!hadBackup && Contains(result.output, Concat("M ", name, "\n"))) files::Delete(backup);
    });
}

/// Stock "unedit" takes the user's changes back. So it gets a work folder of its own, with an unchanged dummy.
bool EndEdit(Client& client, const std::string& name) {
    const Scratch folder = Checked(Scratch::NewFolder("cvs"), GetSystemTempFolder());
    const auto put = [&](std::string_view file, std::string_view text) { Destination{folder / file}.Receive(text); };
    put("CVS\\Root", ReadAdminFile(client.Folder(), "Root") + "\n");
    put("CVS\\Repository", ReadAdminFile(client.Folder(), "Repository") + "\n");
    put("CVS\\Entries", Concat("/", name, "/1.1/dummy timestamp//\n"));
    put("CVS\\Baserev", Concat("B", name, "/1.1/\n"));
    put(BaseCopy(".", name), "");
    put(name, "");
    if (!client.Try({"unedit", {}, {name}, folder.Path()}).Succeeded()) return false;

    const std::string base = BaseCopy(client.Folder(), name);
    if (files::SetReadOnly(base, false)) files::Delete(base);
    return true;
}

/// Has the stock program take a work folder for one of another line for as long as it lives.
class FolderOnLine {
public:
    /// `sticky` is "T" and a branch, or empty for the trunk.
    FolderOnLine(const Client& client, std::string_view sticky)
        : path_(client.PathOf("CVS\\Tag")), before_(ReadAdminFile(client.Folder(), "Tag")) {
        Checked(Set(sticky), path_);
    }
    ~FolderOnLine() { Set(before_); }
    FolderOnLine(const FolderOnLine&) = delete;
    FolderOnLine& operator=(const FolderOnLine&) = delete;

private:
    bool Set(std::string_view sticky) const {
        return sticky.empty() ? !files::Exists(path_) || files::Delete(path_)
                              : files::Write(path_, Concat(sticky, "\n"));
    }

    std::string path_;
    std::string before_;
};

void SaveEntries(const Entries& entries, const Client& client) {
    Checked(entries.Save(), client.PathOf("CVS\\Entries"));
}

}  // namespace

void CheckOutModule(Client& client, const Words& words) {
    Arguments arguments(words, "r");
    const bool unixLineEnds = arguments.Take(UnixLineEndsOption).has_value();
    WithStoredLineEnds(client.PathOf(arguments.Name()), {}, unixLineEnds,
                       [&] { client.Run(arguments.For("checkout")); });
}

void UpdateFolder(Client& client, const Words& words) {
    Arguments arguments(words);
    const bool unixLineEnds = arguments.Take(UnixLineEndsOption).has_value();
    WithStoredLineEnds(client.Folder(), {}, unixLineEnds, [&] { client.Run(arguments.For("update")); });
}

void UpdateFile(Client& client, const Words& words) {
    const bool binary = WordAt(words, 3) == "Y";
    const std::string name = PlainName(words[0]);
    const std::string revisionOption = StockRevisionOption(words[1]);
    if (words[2] == Absent) return UpdateWorkFile(client, name, revisionOption);
    Retrieve(client, name, revisionOption, words[2], binary);
}

void Add(Client& client, const Words& words) {
    Arguments arguments(words);
    const std::string name = arguments.Name();
    const bool onTrunk = arguments.Take(ToTheTrunk).has_value();
    const std::optional<std::string> branch = arguments.Take("-r");

    // What a failed first commit has left would make every further attempt fail.
    if (Entries entries(client.Folder()); entries.Find(name) != nullptr && entries.Find(name)->IsAdded()) {
        entries.Unschedule(name);
        SaveEntries(entries, client);
    }

    // Left to itself "add" judges by, and adds to, the line on which the folder was once checked out.
    std::optional<FolderOnLine> line;
    if (onTrunk || branch) line.emplace(client, branch ? "T" + *branch : "");
    client.Run(arguments.For("add"));
}

void Remove(Client& client, const Words& words) {
    const Arguments arguments(words);
    const std::string& name = arguments.Name();
    if (files::Exists(client.PathOf(name))) throw CommandError(Concat(name, " is still in the work folder"));

    // Only the head of a line can be removed, and only by a work folder that has it.
    const Scratch head(client.PathOf(name));
    client.Run(arguments.For("update"));
    if (Entries(client.Folder()).Find(name) == nullptr) throw CommandError(Concat(name, " is not in the repository"));
    client.Run({"remove", {"-f"}, {name}});
}

void Commit(Client& client, const Words& words) {
    const Arguments arguments(words, "mr");
    WithStoredLineEnds(client.Folder(), arguments.names, false, [&] { client.Run(arguments.For("commit")); });
    // A commit ends the edit, but the stock program skips a file that has not changed.
    for (const std::string& name : arguments.names) {
        if (files::Exists(BaseCopy(client.Folder(), name))) EndEdit(client, name);
    }
}

void Edit(Client& client, const Words& words) {
    const Arguments arguments(words);
    const std::string& name = arguments.Name();
    // The stock program would pass over such a file and report success.
    if (Entries(client.Folder()).Find(name) == nullptr || !files::Exists(client.PathOf(name))) {
        throw CommandError(Concat(name, " is not checked out"));
    }
    client.Run(arguments.For("edit"));
}

void Unedit(Client& client, const Words& words) {
    // "-u" names a user, but a server ends only the edits of the one who asks.
    if (!EndEdit(client, Arguments(words, "u").Name())) throw StockFailure();
}

}  // namespace orvane::cvs
