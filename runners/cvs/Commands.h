#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "runners/cvs/Client.h"

// The add-on's commands. Each gets the words after its name, and throws `CommandError` when it fails.
namespace orvane::cvs {

/// A command's words, sorted into options and names in whatever order they came.
struct Arguments {
    /// An option whose letter is among `takeValues`, and which stands alone, takes the next word as its value.
    explicit Arguments(const Words& words, std::string_view takeValues = {});

    /// Removes the options that begin so, and gives the rest of the last of them.
    std::optional<std::string> Take(std::string_view prefix);
    /// The only name.
    const std::string& Name() const;
    StockCommand For(std::string_view verb) const { return {std::string(verb), options, names}; }

    Words options;
    Words names;
};

/// A name without the "./" that keeps it from looking like an option.
std::string PlainName(std::string_view word);
/// For commands whose words have fixed places.
const std::string& WordAt(const Words& words, std::size_t place);

// ServerCommands.cpp: these leave work files alone.
void Login(Client& client, const Words& words);
void Version(Client& client, const Words& words);
void Describe(Client& client, const Words& words);
void List(Client& client, const Words& words);
void Log(Client& client, const Words& words);
/// The same for archives named by their paths in the repository, checked out here or not.
void RemoteLog(Client& client, const Words& words);
void Tag(Client& client, const Words& words);
void Administer(Client& client, const Words& words);
void Editors(Client& client, const Words& words);
/// The records of the repository's history file that the options choose.
void ShowHistory(Client& client, const Words& words);

// WorkCommands.cpp
void CheckOutModule(Client& client, const Words& words);
void UpdateFolder(Client& client, const Words& words);
void UpdateFile(Client& client, const Words& words);
void Add(Client& client, const Words& words);
void Remove(Client& client, const Words& words);
void Commit(Client& client, const Words& words);
void Edit(Client& client, const Words& words);
void Unedit(Client& client, const Words& words);

// Import.cpp
void CreateModule(Client& client, const Words& words);
void ImportFolder(Client& client, const Words& words);

// FileQueries.cpp: these answer as the RCS runner's commands of the same names do.
void WriteReport(Client& client, const Words& words);
void WriteLog(Client& client, const Words& words);
void PostStatus(Client& client, const Words& words);
void PostBranchStatus(Client& client, const Words& words);

}  // namespace orvane::cvs
