// The checks that a project's name and roots must pass.

#include <algorithm>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectFiles.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

/// What is wrong, if anything is.
using Objection = std::optional<Message>;

// Only builds the message. The caller decides whether it is shown, copied into an error text or
// dropped.
template <class... Inserts>
Objection Object(const TextEntry& text, const Inserts&... inserts) {
    return Message(Severity::Error, text, inserts...);
}

bool Accept(const Objection& objection) {
    if (objection) objection->Show();
    return !objection;
}

// Leaves `error` untouched when there is no objection, so callers should go by the result and not
// by the text.
bool Accept(const Objection& objection, std::string& error) {
    if (objection) error = objection->text;
    return Accept(objection);
}

/// Roots are compared as text, so each folder must have just one spelling: with "..", a root could leave the central
/// repository or hide inside it.
Objection ValidatePathServer(std::string_view path) {
    // Works on the text alone and never looks at the disk, so ValidWorkRootServer can use it for a
    // folder that this workstation may not reach.
    if (path.empty()) return Object(Text::FolderMissingFromForm);
    if (!NamesVolume(path)) return Object(Text::FolderNotAbsolute, path);

    const std::string plain = ToBackslashes(path);
    std::string_view names = std::string_view(plain).substr(plain.starts_with('\\') ? 2 : 0);
    if (names.ends_with('\\')) names.remove_suffix(1);
    const auto isDetour = [](std::string_view name) { return name.empty() || name == "." || name == ".."; };
    // The parameter is unsigned so that characters above 127 don't turn negative and pass for
    // control characters.
    const auto isControl = [](unsigned char c) { return c < ' '; };
    if (std::ranges::any_of(Split(names, '\\'), isDetour) || std::ranges::any_of(names, isControl)) {
        return Object(Text::FolderPathNotPlain);
    }
    return std::nullopt;
}

/// For a folder on this workstation, which need not exist yet.
Objection ValidatePath(std::string_view path) {
    if (Objection objection = ValidatePathServer(path)) return objection;
    if (!ToHostPath(path)) return Object(Text::FolderDoesNotExist, path);
    if (files::IsFile(path)) return Object(Text::FolderIsAFile, path);
    return std::nullopt;
}

// An existing folder is accepted at once. `allowMissing` counts only when nothing is to be
// created; with `create`, a missing folder is made or the failure is reported.
Objection ProvideFolder(std::string_view path, bool allowMissing, bool create) {
    if (files::IsFolder(path)) return std::nullopt;
    if (!create) return allowMissing ? std::nullopt : Object(Text::FolderDoesNotExist, path);
    return files::CreateDirectory(path) ? std::nullopt
                                        : Object(Text::WorkFolderNotCreated, path, files::LastErrorText());
}

bool InCentralRepository(std::string_view path) {
    return RCSSetup::TheSetup().IsWithinRepository(ToBackslashes(path));
}

// `exclude` names the project being edited, whose present folder would otherwise count as a
// conflict with itself.
Objection WorkRootConflict(std::string_view exclude, std::string_view path) {
    if (InCentralRepository(path)) return Object(Text::WorkRootInRepository);
    const auto owner = ProjectData::GetProjectByWork(ToBackslashes(path), exclude);
    return owner ? Object(Text::WorkRootInUse, *owner) : std::nullopt;
}

Objection ArchiveRootConflict(std::string_view exclude, std::string_view root) {
    const auto owner = ProjectData::GetProjectByRoot(SharedByAllUsers(root), exclude);
    return owner ? Object(Text::ArchiveRootInUse, *owner) : std::nullopt;
}

Objection ObjectionToArchiveFolder(std::string_view exclude, std::string_view path, bool central) {
    if (Objection objection = ValidatePath(path)) return objection;
    // One test serves both kinds: a central root must lie inside the repository and an alternate
    // one outside it. With `central` false, a path inside is refused as AlternateRootInRepository.
    if (InCentralRepository(path) != central) {
        return Object(central ? Text::CentralRootOutsideRepository : Text::AlternateRootInRepository);
    }
    return ArchiveRootConflict(exclude, ToBackslashes(path));
}

Objection ObjectionToName(std::string_view name) {
    if (name.empty()) return Object(Text::ProjectNameMissing);
    if (ProjectData::ReservedName(name) || ProjectData::IsAllDocsName(name)) {
        return Object(Text::ReservedProjectName, name);
    }
    // Case is ignored, so "demo" is refused while "Demo" exists.
    const auto isTaken = [&](const auto& entry) { return EqualsNoCase(entry.first, name); };
    if (std::ranges::any_of(SetupContext::Get().Projects(), isTaken)) return Object(Text::ProjectAlreadyDefined, name);
    // One unreadable definition blocks every new name, because the project it defines, and so the
    // name it uses, is unknown.
    if (const auto& unreadable = SetupContext::Get().UnreadableDefinitions(); !unreadable.empty()) {
        return Object(Text::DefinitionUnreadable, name, unreadable.front(), ProjectData::RepositoryBase());
    }
    const std::size_t illegal = name.find_first_of("\\\"");
    return illegal == name.npos ? std::nullopt : Object(Text::IllegalInProjectName, name[illegal]);
}

}  // namespace

bool ProjectData::ReservedName(std::string_view name) {
    return name == Text::ComponentsLabel.text;
}

bool ProjectData::ValidNewName(std::string_view name) {
    return Accept(ObjectionToName(name));
}

// Checks the text first, then conflicts with other projects, and touches the disk last, so a
// refused path leaves no new folder behind. With `quiet`, nothing is shown and nothing is created,
// whatever `create` says.
bool ProjectData::ValidWorkRoot(std::string_view exclude, std::string_view path, bool allowMissing, bool create,
                                bool quiet) {
    const std::string folder = ExpandUserName(path);
    Objection objection = ValidatePath(folder);
    if (!objection) objection = WorkRootConflict(exclude, folder);
    if (!objection) objection = ProvideFolder(folder, allowMissing, create && !quiet);
    return quiet ? !objection : Accept(objection);
}

// The counterpart of ValidWorkRoot for a server: it shows no message, doesn't require the folder
// to exist and hands the reason back in `error`.
bool ProjectData::ValidWorkRootServer(std::string_view exclude, std::string_view path, std::string& error) {
    const std::string folder = ExpandUserName(path);
    Objection objection = ValidatePathServer(folder);
    if (!objection) objection = WorkRootConflict(exclude, folder);
    if (objection) error = objection->text;
    return !objection;
}

// When the root isn't a folder, the path rules don't apply, and only its use by another project is
// checked.
bool ProjectData::ValidAltRepRoot(std::string_view exclude, std::string_view path, bool isFolder, std::string& error) {
    return Accept(isFolder ? ObjectionToArchiveFolder(exclude, path, false) : ArchiveRootConflict(exclude, path),
                  error);
}

bool ProjectData::ValidRepRoot(std::string_view exclude, std::string_view path, std::string& error) {
    return Accept(ObjectionToArchiveFolder(exclude, path, true), error);
}

// Tries the path itself, then path_0 to path_18: if D:\w is in use, D:\w_0 comes next. When all
// are refused, the original path is returned, so the result still has to be validated.
std::string ProjectData::GetNewWorkRoot(std::string_view exclude, std::string_view path) {
    constexpr int Variants = 19;
    // Missing folders are accepted and none is created. Being quiet, the check shows no message
    // for each variant that it refuses.
    const auto acceptable = [&](std::string_view folder) { return ValidWorkRoot(exclude, folder, true, false, true); };
    if (acceptable(path)) return std::string(path);
    for (int number = 0; number < Variants; ++number) {
        if (std::string variant = Concat(path, "_", std::to_string(number)); acceptable(variant)) return variant;
    }
    return std::string(path);
}

// Suggests sharing only for a network path that is the same for all users; a user name placeholder
// gives each user a separate folder.
bool ProjectData::SuggestUseSharedWorkFolder(std::string_view path, bool forbid) {
    return !forbid && IsNetworkPath(path) && !Contains(path, UserNamePlaceholder);
}

bool ProjectData::ValidateProject(std::string_view name) {
    const ProjectData& project = GetProject(name, false, false);
    if (!project.IsValid() || project.IsMasterPrj()) return false;
    SetupContext& context = SetupContext::Get();
    const Roots roots = project.GetRoot();
    // Compares addresses, not names: both roots must lead back to this very object. If two
    // projects claim one root, a lookup finds just one of them, and the other fails here.
    return &context.GetPrjData(roots.work, false) == &project &&
           &context.GetPrjData(roots.repository, true) == &project && &LookupByWorkRoot(roots.work).project == &project;
}

}  // namespace orvane
