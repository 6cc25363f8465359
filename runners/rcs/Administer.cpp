// The commands "rcs" and "rlog".

#include "runners/CommandError.h"
#include "runners/LineEnds.h"
#include "runners/rcs/Commands.h"
#include "runners/rcs/StockArchive.h"
#include "runners/rcs/Writer.h"

namespace orvane::rcs {

using namespace runners;

void Administer(const Call& call) {
    Arguments arguments(call);
    const FilePair paths(arguments.files, call.suffix);
    StockArchive archive(paths.archive, call);
    if (CreateWithoutStock(archive.Path(), call.suffix, paths.work, arguments.options)) return;

    // "-M" lets "-u" break another user's lock, which is a right that the library checks. With "-l" it would steal one.
    if (arguments.Has('l')) arguments.Take('M');
    for (std::string& option : arguments.options) {
        // Left bare, "-u" follows the user's lock, even onto a branch. A line is named, not its head, which may move.
        if (option == "-l" || option == "-u") option += archive.ReadHistory().DefaultLine();
    }
    archive.Change("frob", arguments.options);
}

void WriteReport(const Call& call) {
    const Arguments arguments(call);
    if (arguments.files.size() != 2) throw CommandError("an archive and an output file are needed");
    const std::string report = StockArchive(arguments.files[0], call).Run("log", arguments.options);
    Destination{arguments.files[1]}.Receive(Convert(report, LineEnds::Working));
}

}  // namespace orvane::rcs
