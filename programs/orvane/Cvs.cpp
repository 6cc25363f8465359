/*
 * Brings a CVS project's module into its work folder, lists what the repository holds below a
 * folder, and answers login requests on the terminal. A check-out runs inside the library, while a
 * message handler catches what cvs said; that text goes to CannotCheckOut, which words the error
 * by whether it names an unreadable archive. Listings come from the project's CvsLsFileCache, with
 * damaged archives added to the files that have a head revision. Check-out and login both ask
 * SayUnreachable before they report a failure of their own.
 */
#include "programs/orvane/Cvs.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "orvcore/core/backend/HeadInfo.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/cvs/CvsLsFileCache.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/CvsTexts.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "programs/orvane/RemoteRepository.h"
#include "programs/orvane/Targets.h"
#include "programs/orvane/Terminal.h"

namespace orvane::cli {
namespace {

/// Without a terminal that is said once, and nothing of what then fails on the server for want of the login. No login
/// can help with a server that is out of reach.
bool MayPrompt(std::string_view host, std::string_view user) {
    if (OnTerminal()) return true;
    if (!SayUnreachable()) {
        NoteLoginUnavailable(Concat("cannot log in to ", host, " as ", user, "; run orvane on a terminal"));
        SayUnreachable();
    }
    return false;
}

bool IsInCvsProject(const std::string& path) {
    return ProjectData::LookupByWorkRoot(path).project.prm.IsCvsRepository();
}

// CVS puts its "CVS" folder into what it checks out, so this is true as well for a check-out that
// stopped half way.
bool IsCheckOut(const ProjectData& project) {
    return files::IsFolder(JoinPath(project.WorkstationWorkRoot(), "CVS"));
}

/// The work file, within the module's folder, whose archive on the server is `archive`.
std::string NameInModule(const CvsUtils& connection, std::string_view archive) {
    const std::string root = connection.GetMode() == CvsUtils::ServerMode::Local ? DisplayPath(connection.GetRepRoot())
                                                                                 : connection.GetRepRoot();
    // The closing slash keeps the module app from matching an archive in app2.
    const std::string module = Concat(TrimRight(ToSlashes(root), "/"), "/", ToSlashes(connection.GetModule()), "/");
    // An archive outside the module's folder is named by its last part alone; without any slash,
    // npos + 1 is 0 and the whole string stays.
    std::string_view name =
        archive.starts_with(module) ? archive.substr(module.size()) : archive.substr(archive.rfind('/') + 1);
    if (name.ends_with(",v")) name.remove_suffix(2);
    const std::size_t attic = name.rfind("Attic/");
    return attic == std::string_view::npos ? std::string(name) : Concat(name.substr(0, attic), name.substr(attic + 6));
}

/// Why the check-out of the module did not end, from what cvs said of it, and how far it came.
bool CannotCheckOut(const ProjectData& project, const std::string& path, std::string_view said) {
    const CvsUtils& connection = project.prm.cvs;
    const std::optional<CvsUnreadableArchive> damaged = UnreadableArchiveIn(said);
    if (damaged) {
        const bool local = connection.GetMode() == CvsUtils::ServerMode::Local;
        // The result is dropped because a second message follows, on what became of the check-out;
        // that one then leaves the reason out.
        Fail(Concat(NameInModule(connection, damaged->archive), ": its archive ", damaged->archive,
                    local ? "" : Concat(" on the CVS server ", connection.GetHost()),
                    " cannot be read: ", damaged->reason));
    }
    if (IsCheckOut(project)) {
        return Fail(Concat(DisplayPath(path), " is your work folder of the project ", project.ProjectName(),
                           ", but the module ", connection.GetModule(), " was checked out into it only ",
                           damaged ? "up to that archive" : "in part",
                           "; 'orvane checkout .' in it brings the documents that can be read"));
    }
    std::string why(Trim(said));
    if (why.starts_with("CVS Error: ")) why.erase(0, std::string_view("CVS Error: ").size());
    return Fail(Concat("the module ", connection.GetModule(), " cannot be checked out from ",
                       RepositoryAddress(project.prm), " into ", DisplayPath(path), why.empty() || damaged ? "" : ": ",
                       damaged ? "" : why));
}

}  // namespace

bool EnsureCheckedOut(const std::string& path) {
    if (!IsInCvsProject(path)) return true;
    ProjectData& project = ActiveProjectOf(path);
    if (project.IsNull()) return Fail(DisplayPath(path) + ": its project is not checked out");
    const CvsUtils& connection = project.prm.cvs;
    // The folder decides only whether the message is printed: DoPrjCo is called either way, and
    // any state but Failure counts as checked out.
    if (!IsCheckOut(project)) {
        Print(Concat("Checking out the module ", connection.GetModule(), " from ", RepositoryAddress(project.prm),
                     " into ", DisplayPath(path)));
    }
    const QuietAnswer download(Text::DownloadCvsProject, true);
    // The library's words blame the connection for whatever stopped the check-out; cvs's own tell what did.
    std::optional<std::string> said;
    // The handler writes to `said` by reference, so `said` is declared before it and outlives it.
    // A message without exactly two inserts leaves `said` empty, and the general error below is
    // given.
    const Taken failure(Text::CvsCheckOutFailed, [&](const Message& message) -> std::optional<Message::Reply> {
        if (message.inserts.size() != 2) return std::nullopt;
        said = message.inserts[1];
        return Message::Reply{};
    });
    if (CvsUtils::DoPrjCo(project) != OperationReturnState::Failure) return true;
    if (SayUnreachable()) return false;
    return said ? CannotCheckOut(project, path, *said) : Fail(DisplayPath(path) + ": its project is not checked out");
}

// `folder` must not end in a separator, since one character after it is skipped: below
// C:\work\app, the path C:\work\app\src\a.c is listed as src\a.c. An empty list means that the
// listing succeeded and found nothing.
std::optional<std::vector<std::string>> ListCvsFolder(const std::string& folder) {
    std::vector<std::string> paths;
    const auto note = [&](std::string_view path, const HeadInfo& head, bool, std::time_t) {
        // The length check also keeps substr from throwing on the folder's own path, where size +
        // 1 lies past the end.
        if (!head.revision.empty() && path.size() > folder.size()) paths.emplace_back(path.substr(folder.size() + 1));
    };
    auto* const cache = dynamic_cast<CvsLsFileCache*>(&ActiveProjectOf(folder).GetFileCache());
    // A project whose cache is of another kind gives nothing either.
    if (cache == nullptr || !cache->ListTree(folder, note)) return std::nullopt;
    // Each is named where it is looked at.
    for (const std::string& damaged : cache->UnreadableBelow(folder)) {
        std::string path = damaged.substr(folder.size() + 1);
        // A damaged archive may have been listed already, and must not appear twice.
        if (std::ranges::find(paths, path) == paths.end()) paths.push_back(std::move(path));
    }
    return paths;
}

// Expects a bare name: src/CVS would not match.
bool IsCvsOwn(const std::string& name) {
    return name == "CVS" || name.starts_with(".#");
}

bool TerminalLogins::AskLogin(LoginFields& fields) {
    NoteLogin(fields.host, fields.user);
    if (!MayPrompt(fields.host, fields.user)) return false;
    // Each prompt is put only if the one before was answered, and `fields` changes only after all
    // three, so a login broken off leaves it as it came.
    const auto user = Prompt(Concat("User at ", fields.host, " [", fields.user, "]: "));
    const auto password = user ? PromptWithoutEcho("Password: ") : std::nullopt;
    const auto remember = password ? Prompt("Remember the password? [Y/n] ") : std::nullopt;
    if (!remember) return false;
    // An empty answer keeps the user name offered in brackets; the password is taken as typed,
    // blanks included.
    if (!Trim(*user).empty()) fields.user = Trim(*user);
    fields.password = *password;
    // Only an answer that begins with n or N declines; just pressing Enter remembers the password.
    fields.remember = !StartsWithNoCase(Trim(*remember), "n");
    return true;
}

std::optional<std::string> TerminalLogins::AskFtpPassword(std::string_view host, std::string_view user) {
    NoteLogin(host, user);
    return MayPrompt(host, user) ? PromptWithoutEcho(Concat("Password of ", user, " at ", host, ": ")) : std::nullopt;
}

}  // namespace orvane::cli
