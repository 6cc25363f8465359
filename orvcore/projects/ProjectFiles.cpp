#include "orvcore/projects/ProjectFiles.h"

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SafeFile.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/CArchive.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr std::string_view IndexStartTag = "StartArc";
constexpr std::string_view IndexEndTag = "EndArc";
constexpr int IndexBuild = 139;

}  // namespace

std::string ExpandUserName(std::string_view workRoot) {
    if (!Contains(workRoot, UserNamePlaceholder)) return std::string(workRoot);
    return ReplaceAll(workRoot, UserNamePlaceholder, host::LogonName());
}

std::string SharedByAllUsers(std::string_view repositoryRoot) {
    return ReplaceAll(repositoryRoot, UserNamePlaceholder, "USERNAME");
}

std::vector<std::string> FilesIn(std::string_view folder, std::string_view pattern) {
    std::vector<std::string> paths;
    for (const files::Entry& entry : files::Find(folder, pattern)) {
        if (!entry.isFolder) paths.push_back(JoinPath(folder, entry.name));
    }
    return paths;
}

std::vector<std::string> DefinitionFilesIn(std::string_view folder) {
    return FilesIn(folder, Concat("*.", DefinitionExtension));
}

bool RecycleDefinition(std::string_view path, BackupTypes reason) {
    RCSSetup::MoveFileA(path, reason);
    if (files::Exists(path)) return false;
    if (const std::string backup = BackupName(path); files::Exists(backup)) RCSSetup::MoveFileA(backup, reason);
    return true;
}

std::optional<std::vector<std::string>> ReadProjectIndex(std::string_view path) {
    auto bytes = files::Read(path);
    if (!bytes) return std::nullopt;
    try {
        CArchive archive = CArchive::Loading(std::move(*bytes));
        if (archive.ReadString() != IndexStartTag) return std::nullopt;
        if (RCSSetup::ArcVerGeBuild(archive.ReadDword(), RCSSetup::CurrentBuild() + 1)) return std::nullopt;
        std::vector<std::string> definitions;
        for (std::uint32_t left = archive.ReadDword(); left > 0; --left) definitions.push_back(archive.ReadString());
        // A damaged count would otherwise hide projects.
        if (archive.ReadString() != IndexEndTag) return std::nullopt;
        return definitions;
    } catch (const CArchiveException&) {
        return std::nullopt;
    }
}

bool WriteProjectIndex(std::string_view path, const std::vector<std::string>& definitions) {
    CArchive archive = CArchive::Storing();
    archive.WriteString(IndexStartTag);
    archive.WriteDword(RCSSetup::BuildToArcVer(IndexBuild));
    archive.WriteDword(static_cast<std::uint32_t>(definitions.size()));
    for (const std::string& definition : definitions) archive.WriteString(definition);
    archive.WriteString(IndexEndTag);

    const std::time_t seen = files::ModifiedTime(path);
    if (!files::Replace(path, archive.Bytes())) return false;
    TouchLater(path, seen);
    return true;
}

std::string DescribeFileError() {
    return Concat(files::LastErrorText(), " (Error code = ", std::to_string(static_cast<int>(files::LastError())), ")");
}

}  // namespace orvane
