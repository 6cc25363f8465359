/*
 * Queues a mail when files reach a workflow state, and later turns the queued message into mail
 * for the groups that want it. `Write` checks the project and the state and stores the state's
 * name. `Send` gets the message back, finds the state by that name and collects the recipients,
 * who are thus chosen at sending and not at queueing.
 */
#include "orvcore/notify/EmailState.h"

#include <cstddef>
#include <optional>

#include "orvcore/projects/ProjectData.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {

bool EmailState::Write(std::span<const std::string> files, int state, std::string_view description,
                       std::string_view projectName) {
    try {
        return DoWrite(files, state, description, projectName);
    } catch (...) {
        TraceAssertion();
        return false;
    }
}

bool EmailState::DoWrite(std::span<const std::string> files, int state, std::string_view description,
                         std::string_view projectName) const {
    const ProjectData& project = ProjectData::GetProject(projectName);
    const ProjectPrm& prm = project.prm;
    // The range test has to come before `order` is indexed with the state; with 5 states, 0 to 4
    // pass.
    if (project.IsNull() || state < 0 || state >= prm.states.StateCount()) return false;
    if (!prm.HasStateMail(prm.states.order[static_cast<std::size_t>(state)])) return false;

    EmailMsg message;
    message.projectName = projectName;
    message.action = prm.StateEnumToName(state);
    message.description = description;
    PrepareFileList(message, files);
    // Must live until `WriteMessage` has returned; if it was not obtained, nothing is queued.
    const MessageLock lock = LockForWriting();
    return lock && WriteMessage(message);
}

void EmailState::PrepareFileList(EmailMsg& message, std::span<const std::string> files) {
    for (const std::string_view file : files) {
        // The last bar: a host's file name may hold one, a revision cannot.
        const std::size_t bar = file.rfind('|');
        if (bar == std::string_view::npos) {
            message.AddFile({}, file);
        } else {
            message.AddFile(file.substr(0, bar), file.substr(bar + 1));
        }
    }
}

bool EmailState::Send(EmailMsg& message) {
    const ProjectData& project = ProjectData::GetProject(message.projectName);
    const std::optional<std::string> state = project.prm.StateNameToAbbr(message.action);
    // A project or state that can no longer be found gets no mail, yet the answer is true.
    if (project.IsNull() || !state || !project.prm.StateExists(*state)) return true;

    Recipients recipients;
    for (const auto& [name, group] : project.prm.groups) {
        if (!group.GetStateActions(*state).Has(UserGroup::GroupStateActions::Notify)) continue;
        for (const std::string& user : UsersOf(name, group)) recipients.emplace(user, false);
    }
    // Done this late because the lookup above needs the bare state name.
    message.action = Concat("State changed to '", message.action, "'");
    return DoSendMsg(message, recipients);
}

}  // namespace orvane
