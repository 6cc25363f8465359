/*
 * Collects what a run did, grouped by project, kind and description, and hands it over at the end.
 * Add and AddState drop what the project does not want told. Publish must come after them, and
 * once, since it does not clear the groups and would write them again.
 */
#include "programs/orvane/Announcements.h"

#include "orvcore/notify/EmailAction.h"
#include "orvcore/notify/EmailState.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/setup/RcsSetup.h"
#include "platform/Strings.h"
#include "programs/orvane/Terminal.h"

namespace orvane::cli {

void Announcements::Add(const RCSFile& file, Event event, std::string_view description) {
    // Set even when the file is dropped below, so Publish still sends mail that the queues already
    // hold.
    acted_ = true;
    const ProjectPrm& prm = file.GetPrm();
    if (!prm.notify && !prm.projLog.Has(event)) return;
    events_[{file.GetProjectName(), event, std::string(description)}].push_back(file);
}

void Announcements::AddState(const RCSFile& file, std::string_view state, std::string_view description) {
    acted_ = true;
    const ProjectPrm& prm = file.GetPrm();
    if (!prm.HasStateMail(state)) return;
    states_[{file.GetProjectName(), prm.StrStateToEnum(state), std::string(description)}].push_back(
        Concat(file.WorkFileName(), "|", file.CheckedOutRevision()));
}

void Announcements::Publish() {
    if (!acted_) return;
    bool written = true;
    for (auto& [subject, copies] : events_) {
        const auto& [project, event, description] = subject;
        std::vector<RCSFile*> files;
        for (RCSFile& file : copies) files.push_back(&file);
        // The right side of &= is evaluated in any case, so one failed write does not keep the
        // other groups from being written.
        written &= EmailAction().Write(files, event, description);
    }
    for (const auto& [subject, files] : states_) {
        const auto& [project, state, description] = subject;
        written &= EmailState().Write(files, state, description, project);
    }
    if (!written) Fail("warning: the mail queue or the project's event log could not be written");
    RCSSetup::SendProjectNotificationEmails();
}

}  // namespace orvane::cli
