#include "programs/orvane/Cvs.h"

#include <iostream>
#include <optional>

#include <termios.h>
#include <unistd.h>

#include "orvcore/core/backend/HeadInfo.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/cvs/CvsLsFileCache.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "programs/orvane/Targets.h"
#include "programs/orvane/Terminal.h"

namespace orvane::cli {
namespace {

bool MayPrompt(std::string_view host, std::string_view user) {
    return (isatty(STDIN_FILENO) && isatty(STDERR_FILENO)) ||
           Fail(Concat("cannot log in to ", host, " as ", user, "; run orvane on a terminal"));
}

/// Empty when the input has ended.
std::optional<std::string> Prompt(std::string_view question) {
    std::cerr << question << std::flush;
    std::string answer;
    return std::getline(std::cin, answer) ? std::optional(answer) : std::nullopt;
}

std::optional<std::string> PromptWithoutEcho(std::string_view question) {
    termios usual{};
    if (tcgetattr(STDIN_FILENO, &usual) != 0) return std::nullopt;
    termios silent = usual;
    silent.c_lflag = (silent.c_lflag & ~tcflag_t{ECHO}) | ECHONL;
    tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    std::optional<std::string> answer = Prompt(question);
    tcsetattr(STDIN_FILENO, TCSANOW, &usual);
    return answer;
}

bool IsInCvsProject(const std::string& path) {
    return ProjectData::LookupByWorkRoot(path).project.prm.IsCvsRepository();
}

}  // namespace

bool EnsureCheckedOut(const std::string& path) {
    if (!IsInCvsProject(path)) return true;
    ProjectData& project = ActiveProjectOf(path);
    return (!project.IsNull() && CvsUtils::DoPrjCo(project) != OperationReturnState::Failure) ||
           Fail(DisplayPath(path) + ": its project is not checked out");
}

std::optional<std::vector<std::string>> ListCvsFolder(const std::string& folder) {
    std::vector<std::string> paths;
    const auto note = [&](std::string_view path, const HeadInfo& head, bool, std::time_t) {
        if (!head.revision.empty() && path.size() > folder.size()) paths.emplace_back(path.substr(folder.size() + 1));
    };
    auto* const cache = dynamic_cast<CvsLsFileCache*>(&ActiveProjectOf(folder).GetFileCache());
    if (cache == nullptr || !cache->ListTree(folder, note)) return std::nullopt;
    return paths;
}

bool IsCvsOwn(const std::string& name) {
    return name == "CVS" || name.starts_with(".#");
}

bool TerminalLogins::AskLogin(LoginFields& fields) {
    if (!MayPrompt(fields.host, fields.user)) return false;
    const auto user = Prompt(Concat("User at ", fields.host, " [", fields.user, "]: "));
    const auto password = user ? PromptWithoutEcho("Password: ") : std::nullopt;
    const auto remember = password ? Prompt("Remember the password? [Y/n] ") : std::nullopt;
    if (!remember) return false;
    if (!Trim(*user).empty()) fields.user = Trim(*user);
    fields.password = *password;
    fields.remember = !StartsWithNoCase(Trim(*remember), "n");
    return true;
}

std::optional<std::string> TerminalLogins::AskFtpPassword(std::string_view host, std::string_view user) {
    return MayPrompt(host, user) ? PromptWithoutEcho(Concat("Password of ", user, " at ", host, ": ")) : std::nullopt;
}

}  // namespace orvane::cli
