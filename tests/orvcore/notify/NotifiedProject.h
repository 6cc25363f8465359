/*
 * Shared ground for the notification tests: it sets up users, addresses and groups, then offers
 * the steps that the tests combine. CheckIn makes revisions and queues the mail about them, Pass
 * sends what is queued, and Queued and Reports show what is left on disk. Settings are changed
 * through the one shared setup object.
 */
#pragma once

#include <string>
#include <vector>

#include "orvcore/notify/EmailAction.h"
#include "platform/Files.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {

/// Check-ins are logged. Joe gets mail about them with the changes attached, Sue without. Ann, who acts, gets none.
class NotifiedProject : public TwoWorkstations {
protected:
    using Event = UserGroup::GroupNotification;

    NotifiedProject() {
        // Sue must exist before she gets an address, because the lookup by name throws for an
        // unknown user.
        RCSSetup::TheSetup().AddRemoveUser("sue", true);
        for (const std::string name : {"ann", "joe", "sue"}) SetAddress(name, name + "@a.test");
        Configure([](ProjectPrm& prm) {
            prm.projLog = {Event::CheckIn};
            // Starts all groups from silence, so that only the two set up below cause mail.
            for (auto& [name, group] : prm.groups) group.SetNotifications({});
            prm.groups["Reviewers"].AddUser("joe");
            prm.SetNotifications("Reviewers", {Event::CheckIn, Event::AttachDiff});
            // Joe is in both groups on purpose: tests can see that he still gets only one mail.
            prm.groups["Readers"].AddUser("joe");
            prm.groups["Readers"].AddUser("sue");
            prm.SetNotifications("Readers", {Event::CheckIn});
        });
    }

    static void SetAddress(const std::string& name, const std::string& address) {
        RCSSetup::TheSetup().users.at(name).SetEmail(address);
        // Saved and not just set, since a program started by a test can't see this process's
        // memory.
        RCSSetup::TheSetup().SaveArchive(true);
    }
    static void UseSmtp(const std::string& host) {
        RCSSetup::TheSetup().sysParam.smtpServer = host;
        RCSSetup::TheSetup().sysParam.SaveParams(true, false);
    }

    /// Ann gives each file a new revision, and says so.
    bool CheckIn(const std::vector<std::string>& names, std::string_view description = "Why") {
        std::vector<RCSFile*> files;
        for (const std::string& name : names) {
            // A new file is first added as 1.0, so the first call reports 1.1 and the next one
            // 1.2. The line appended below is what the reports show as added.
            if (!files::Exists(Archive(name))) ann.Add(name, "first\r\n");
            ann.CheckIn(name, ann.Read(name) + "added\r\n");
            files.push_back(&ann.Open(name));
        }
        return EmailAction().Write(files, Event::CheckIn, description);
    }
    static void Pass() { RCSSetup::SendProjectNotificationEmails(); }

    static std::vector<EmailMsg> Queued() {
        std::vector<EmailMsg> messages;
        const XmlResult queue = MessageFile(EmailAction().GetLogFile(), MessageFile::Kind::Queue).Load();
        // A queue file that is absent or can't be parsed counts as empty.
        if (!queue.root) return messages;
        for (const XmlElement& element : queue.root->Children()) {
            messages.push_back(MessageFile::GetMessageData(element));
        }
        return messages;
    }
    static std::vector<std::string> Reports() {
        std::vector<std::string> names;
        for (const files::Entry& entry : files::Find(EmailBase::GetAttchPath(), "*")) names.push_back(entry.name);
        return names;
    }
};

}  // namespace orvane::test
