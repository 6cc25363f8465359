// The two commands called "import".

#include <algorithm>
#include <cstddef>
#include <utility>

#include "runners/cvs/Commands.h"
#include "runners/cvs/Entries.h"
#include "runners/cvs/WorkFiles.h"

namespace orvane::cvs {

using namespace runners;

namespace {

/// Keeps a command line far below what the system allows.
constexpr std::size_t NamesPerCommand = 500;

std::string ModulePath(std::string module) {
    std::ranges::replace(module, '\\', '/');
    return module;
}

void ImportNothing(Client& client, const std::string& module, const std::string& emptyFolder) {
    client.Run({"import", {"-mcreate"}, {module, "vendor", "start"}, emptyFolder});
}

/// Makes the client's folder a work folder of the module, without touching the files in it.
void Attach(Client& client, const std::string& module) {
    const Scratch scratch = Checked(Scratch::NewFolder("cvs"), GetSystemTempFolder());
    ImportNothing(client, module, scratch.Path());
    client.Run({"checkout", {"-l", "-d", "work"}, {module}, scratch.Path()});
    Checked(files::DirectoryCopy(scratch / "work\\CVS", client.PathOf("CVS")), client.PathOf("CVS"));
}

/// The stock "import" would put the files on a vendor branch and leave the folder as it was. The library expects
/// trunk revisions and a work folder, so each file is added and committed.
class Import {
public:
    Import(Client& client, const Words& options) : client_(client) {
        constexpr std::string_view Wrapper = "-W", Binary = " -k 'b'";
        for (const std::string_view option : options) {
            if (option.starts_with(Wrapper) && option.ends_with(Binary)) {
                binaryPatterns_.emplace_back(
                    option.substr(Wrapper.size(), option.size() - Wrapper.size() - Binary.size()));
            }
        }
    }

    /// `prefix` is the folder's path below the client's, with a final slash unless it is empty.
    void AddTree(const std::string& prefix) {
        const std::string folder = client_.PathOf(prefix);
        const Entries known(folder);
        Words subFolders, newFolders, texts, binaries;
        const std::vector<files::Entry> listing = *Checked(files::List(folder), folder);
        for (const files::Entry& entry : listing) {
            if (entry.isFolder && entry.name != "CVS" && !entry.isLink) {
                subFolders.push_back(entry.name);
                if (!IsWorkFolder(folder + entry.name)) newFolders.push_back(entry.name);
            } else if (!entry.isFolder && known.Find(entry.name) == nullptr) {
                (IsBinary(entry.name) ? binaries : texts).push_back(entry.name);
                added_.push_back(prefix + entry.name);
            }
        }
        RunInBatches({"add", {}, newFolders, folder});
        RunInBatches({"add", {}, texts, folder});
        RunInBatches({"add", {"-kb"}, binaries, folder});
        for (const std::string& name : subFolders) AddTree(Concat(prefix, name, "/"));
    }

    /// Only what was added: the folder may hold edits of files that CVS knew before.
    void Commit(const std::string& message) { RunInBatches({"commit", {"-m", message}, added_}); }

    void TakeBack() const {
        for (const std::string& path : added_) {
            const std::size_t name = path.rfind('/') + 1;
            Entries entries(client_.PathOf(path.substr(0, name)));
            if (entries.Unschedule(path.substr(name))) entries.Save();
        }
    }

private:
    bool IsBinary(std::string_view name) const {
        return std::ranges::any_of(binaryPatterns_,
                                   [&](const std::string& pattern) { return files::MatchesPattern(name, pattern); });
    }

    void RunInBatches(StockCommand command) {
        const Words names = std::move(command.names);
        for (auto next = names.begin(); next != names.end();) {
            const auto end = next + std::min<std::ptrdiff_t>(names.end() - next, NamesPerCommand);
            command.names.assign(std::exchange(next, end), end);
            client_.Run(command);
        }
    }

    Client& client_;
    Words binaryPatterns_;
    Words added_;
};

}  // namespace

void CreateModule(Client& client, const Words& words) {
    const Scratch empty = Checked(Scratch::NewFolder("cvs"), GetSystemTempFolder());
    ImportNothing(client, ModulePath(Arguments(words).Name()), empty.Path());
}

void ImportFolder(Client& client, const Words& words) {
    Arguments arguments(words, "mW");
    if (!IsWorkFolder(client.Folder())) Attach(client, ModulePath(WordAt(arguments.names, 0)));

    Import newFiles(client, arguments.options);
    try {
        newFiles.AddTree("");
        WithStoredLineEnds(client.Folder(), {}, arguments.Take(UnixLineEndsOption).has_value(),
                           [&] { newFiles.Commit(arguments.Take("-m").value_or("")); });
    } catch (const CommandError&) {
        newFiles.TakeBack();
        throw;
    }
}

}  // namespace orvane::cvs
