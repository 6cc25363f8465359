// The command "co".

#include <algorithm>
#include <cstdint>

#include "runners/CommandError.h"
#include "runners/DateOption.h"
#include "runners/LineEnds.h"
#include "runners/rcs/Archive.h"
#include "runners/rcs/Commands.h"
#include "runners/rcs/HeadsAhead.h"
#include "runners/rcs/RevisionText.h"
#include "runners/rcs/StockArchive.h"

namespace orvane::rcs {

using namespace runners;

namespace {

/// Larger archives are left to the stock program, which keeps them out of this process's memory.
constexpr std::uint64_t LargestArchiveInMemory = 8 << 20;

/// The revision that the options name. It is taken off them, so that the remaining ones name none.
std::string TakeRevision(Arguments& arguments) {
    std::string revision = arguments.Take('r').value_or("");
    for (std::string& option : arguments.options) {
        if (option.size() > 2 && Contains("flu", option.substr(1, 1))) {
            revision = option.substr(2);
            option.resize(2);
        }
    }
    return revision;
}

/// Whether the options ask for nothing but a stored text, in which case no process is needed.
bool OnlyRetrieve(const Arguments& arguments) {
    return std::ranges::all_of(arguments.options,
                               [](const std::string& option) { return Contains("fkMqz", option.substr(1, 1)); });
}

/// As the stock program takes it: a name longer than the suffix, ending in it.
bool IsArchiveName(std::string_view path, std::string_view suffix) {
    const std::string_view name = path.substr(path.find_last_of("\\/") + 1);
    return name.size() > suffix.size() && EndsWithNoCase(name, suffix);
}

}  // namespace

void CheckOut(const Call& call) {
    Arguments arguments(call);
    const FilePair paths(arguments.files, call.suffix);
    const std::optional<std::string> output = arguments.Take('O');
    // Text keeps the archive's LF.
    const bool keepLf = arguments.Take('-') == "lf";
    Destination target{output.value_or(paths.work), !arguments.Has('l')};
    target.datedBack = true;
    target.durability = files::Durability::Remakeable;
    const std::string name = TakeRevision(arguments);
    // A work file written ahead is put in place only where it is missing, so nothing stands in the way.
    const bool retrieveOnly =
        !output && OnlyRetrieve(arguments) && !arguments.Has('M') && IsArchiveName(paths.archive, call.suffix);
    if (HeadsAhead* const ahead = HeadsAhead::Open();
        ahead &&
        ahead->Commit(paths.work, paths.archive, name, keepLf, target.readOnly.value_or(false), retrieveOnly)) {
        return;
    }

    StockArchive stock(paths.archive, call);
    const bool mayOverwrite = output || arguments.Has('f') || stock.IsPartArchive();
    if (!mayOverwrite && files::Exists(target.path) && !files::IsReadOnly(target.path)) {
        throw CommandError(Concat("writable ", DisplayPath(target.path), " exists"));
    }
    const bool small = Checked(files::Examine(paths.archive), paths.archive)->size <= LargestArchiveInMemory;
    const bool inMemory = small && OnlyRetrieve(arguments);
    const Archive archive = Archive::Read(paths.archive, inMemory ? Extent::Texts : Extent::Revisions);
    // For a number that does not exist the stock program would quietly give the highest below it.
    const Revision* const revision = archive.history.Select(name);
    if (revision == nullptr) throw CommandError(Concat("no revision ", name));
    const bool binary = archive.history.IsBinary();
    const LineEnds lineEnds = binary || keepLf ? LineEnds::Unchanged : LineEnds::Working;

    if (inMemory) {
        const std::string text = TextOf(archive, *revision);
        if (binary || stock.IsPartArchive() || !MayHoldKeyword(text)) {
            if (arguments.Has('M')) target.modified = revision->date;
            return target.Receive(Convert(text, lineEnds));
        }
    }

    std::vector<std::string>& options = arguments.options;
    if (binary || stock.IsPartArchive()) {
        arguments.Take('k');
        options.emplace_back(binary ? "-kb" : "-ko");
    }
    if (const std::optional<std::string> date = arguments.Take('d')) options.push_back("-d" + TranslateDate(*date));
    // Without a revision "-u" would follow the user's lock, even onto a branch.
    options.push_back("-r" + (name.empty() ? archive.history.DefaultLine() : name));

    const std::string copy = stock.WorkCopy();
    if (arguments.Has('l') || arguments.Has('u')) {
        stock.Change("co", options);
    } else {
        stock.Run("co", options);
    }
    if (arguments.Has('M')) target.modified = files::ModifiedTime(copy);
    target.ReceiveFile(copy, lineEnds);
}

}  // namespace orvane::rcs
