#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Ascii.h"
#include "programs/orvane/Document.h"
#include "programs/orvane/FolderRecords.h"
#include "programs/orvane/Targets.h"

namespace orvane::cli {

/// The user's work files, as one run of the program sees them.
///
/// Every file that a verb touches goes through here, because only its saved record knows which revision and branch the
/// work file came from.
class Workspace {
public:
    /// False after a failure, which it has reported.
    using Action = std::function<bool(const Document& document)>;
    /// Sees the files that come next before the action meets the first of them: a batch at a time, each of one folder,
    /// with their status, but before the checks that may refuse them; and each batch while the action is at the one
    /// before. It changes nothing that the action would see.
    using LookAhead = std::function<void(const std::vector<const Document*>& coming)>;

    /// Acts on each file that the user typed, going on after a failure. True when there was none.
    bool ForEachFile(const std::vector<std::string>& typed, const Action& action);
    /// The same, but a folder stands for all files in and below it.
    /// `foldersComing` hears of the work folders below as the walk comes to know them.
    bool ForEachBelow(const std::vector<std::string>& typed, const Action& action, const LookAhead& lookAhead = {},
                      const FoldersComing& foldersComing = {});
    /// Acts on one file: restores its record, updates its status, checks the right to read, and keeps the new record.
    bool With(const Target& target, const Action& action);

    /// Call when the verb has run, and before a step after which the records could not be made again.
    bool SaveRecords();
    /// Saves the record of one file at once, before a step that could end the process; the verb's end reports a
    /// failure.
    void SaveRecordOf(RCSFile& file);
    /// Call last: a mail server may be slow.
    void Publish() { announcements_.Publish(); }

private:
    class Steps;
    using Folders = std::map<std::string, FolderRecords, LessNoCase>;
    /// A file with its record restored and its status up to date, before the checks that may refuse it.
    struct Opened {
        const Target* target = nullptr;
        std::unique_ptr<RCSFile> file;
        std::optional<Document> document;
        /// Outside every project, as has been said.
        bool refused = false;
        bool validName = false;
        /// The records that it was restored from, named as its folder is.
        Folders::value_type* folder = nullptr;
    };

    Opened Open(const Target& target);
    bool Finish(const Opened& opened, const Action& action);
    /// Those of the folder of `work`.
    FolderRecords& RecordsOf(const std::string& work);
    FolderRecords& RecordsOfFolder(std::string_view folder);
    /// Whether the file lies in a work folder of a project that is checked out, else reports that it does not.
    bool InProject(const Target& target, std::string_view folder);

    Folders folders_;
    /// The files of a folder come one after another.
    Folders::value_type* lastFolder_ = nullptr;
    /// The records of the folders that a walk comes to next.
    RecordsAhead recordsAhead_;
    /// The folder of the file that `InProject` found last, whose other files lie in the same project.
    std::string folderInProject_;
    Announcements announcements_;
};

/// Whether the path lies in a work folder of some project.
bool IsInProject(const std::string& path);
/// What to do about a folder outside every project that could be loaded: "see 'orvane init'", unless a project
/// definition that cannot be read may be that of its project.
std::string NoProjectAdvice();
/// False, after saying why, while a definition that cannot be read may be that of `project`: a new one would pass
/// over its archives and rights.
bool MayDefineAnew(std::string_view project);
/// The command that joins a work folder lost with a damaged registry to one of `projects` (any, where none is named)
/// again, with the repository where they live: the server of projects kept on one, as `init` is given it.
std::string RejoinCommandHere(const std::vector<std::string>& projects);

}  // namespace orvane::cli
