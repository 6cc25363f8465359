// The users file and the repositories file.

#include <algorithm>
#include <string>
#include <vector>

#include "orvcore/setup/OthersChanges.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SafeFile.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr std::string_view RepositoriesFile = "VHReps.stp";

std::string TextOf(const XmlElement& parent, std::string_view name) {
    const XmlElement* child = parent.Find(name);
    return child ? child->GetData() : std::string();
}

int NumberOf(const XmlElement& parent, std::string_view name, int fallback = 0) {
    const XmlElement* child = parent.Find(name);
    return child ? static_cast<int>(child->GetNumber()) : fallback;
}

CStrMap<UserData> UsersIn(const XmlElement& document) {
    CStrMap<UserData> users;
    for (const XmlElement* element : document.FindAll("User")) {
        const std::string& name = element->Attribute("name");
        const int site = NumberOf(*element, "SiteNum");
        users[name].SetParams(name, TextOf(*element, "FullName"), TextOf(*element, "Description"),
                              TextOf(*element, "PhoneNum"), TextOf(*element, "Email"),
                              site == 0 ? TextOf(*element, "Password") : "", site);
    }
    return users;
}

/// The users that a damaged list, set aside when its backup came back, names and `users` lacks. Only names are
/// looked for, so that a list cut short or garbled still gives away whom it held.
std::vector<std::string> LostUsers(std::string_view usersFile, const CStrMap<UserData>& users) {
    const auto damaged = files::Read(SetupXml::DamagedCopyName(usersFile));
    if (!damaged) return {};
    constexpr std::string_view Opening = "<User name=\"";
    std::vector<std::string> lost;
    for (std::size_t at = damaged->find(Opening); at != std::string::npos; at = damaged->find(Opening, at)) {
        at += Opening.size();
        const std::size_t end = damaged->find_first_of("\"<>&", at);
        if (end == std::string::npos || (*damaged)[end] != '"') continue;
        std::string name = damaged->substr(at, end - at);
        if (!users.contains(name) && std::ranges::find(lost, name) == lost.end()) lost.push_back(std::move(name));
    }
    return lost;
}

void TellOfLostUsers(std::string_view usersFile, const CStrMap<UserData>& users) {
    const std::vector<std::string> lost = LostUsers(usersFile, users);
    if (!lost.empty()) ShowWarning(Text::UsersLostWithDamagedList, usersFile, Join(lost, ", "));
}

/// From the load at which the backup came back until the first save that changes the list, the list is its backup.
bool CameBackSinceLastSave(std::string_view usersFile) {
    if (!files::Exists(SetupXml::DamagedCopyName(usersFile))) return false;
    const auto list = files::Read(usersFile);
    return list && list == files::Read(BackupName(usersFile));
}

}  // namespace

std::string SetupXml::UsersFileName() {
    return FilePath("VHUSERS.stp", true);
}

bool SetupXml::SaveUsers(bool* changed) {
    XmlElement document = NewDocument();
    XmlElement& list = document.Add("Users").SetAttribute("num", std::ssize(setup_.users));
    for (const auto& [name, user] : setup_.users) {
        Verify(name == user.GetUserNameA());
        XmlElement& element = list.Add("User").SetAttribute("name", name);
        element.AddValue("SiteNum", user.GetSiteNumber());
        element.AddValue("FullName", user.GetFullName());
        element.AddText("Description", user.GetDescription());
        element.AddValue("PhoneNum", user.GetPhone());
        element.AddValue("Email", user.GetEmail());
        element.AddEncoded("Password", user.GetPassword());
    }
    // Whoever writes the list that came back from the backup hears whom it lacks.
    if (CameBackSinceLastSave(UsersFileName())) TellOfLostUsers(UsersFileName(), setup_.users);
    if (!WriteSafe(document, UsersFileName(), changed)) return false;
    setup_.storedUsers_ = setup_.users;
    return true;
}

SetupXml::Reading SetupXml::ReadUsers() {
    XmlResult file = DoReadXml(UsersFileName());
    const bool intact = file.root.has_value();
    if (!intact) file = ReadXml(UsersFileName());
    if (!file.root) return ReadingOf(file);

    setup_.storedUsers_ = setup_.users = UsersIn(*file.root);
    if (!intact) TellOfLostUsers(UsersFileName(), setup_.users);
    return Reading::Done;
}

bool SetupXml::CatchUpWithUsersFile() {
    if (!setup_.storedUsers_) return true;
    // A list damaged meanwhile comes back from its backup, rather than go into the backup itself.
    const XmlResult file = ReadXml(UsersFileName());
    if (ReadingOf(file) == Reading::Unreadable) {
        ShowError(Text::SetupNotWritten);
        return false;
    }
    if (file.root) {
        CStrMap<UserData> inFile = UsersIn(*file.root);
        TakeOthersChanges(setup_.users, *setup_.storedUsers_, inFile);
        setup_.storedUsers_ = std::move(inFile);
    }
    return true;
}

bool SetupXml::SaveReps() {
    const RCSSetup& setup = RCSSetup::TheSetup();
    if (setup.IsNull() || setup.repositoriesUnread_) {
        ShowError(Text::SetupNotWritten);
        return false;
    }
    XmlElement document = NewDocument();
    XmlElement& list = document.Add("Repositories").SetAttribute("num", std::ssize(setup.repositories));
    for (const auto& [root, record] : setup.repositories) {
        if (!record.saveFlag) continue;
        Verify(!record.Name.empty());
        XmlElement& element = list.Add("Repository").SetAttribute("name", record.Name);
        element.AddValue("RepType", record.RepType);
        element.AddValue("Root", record.Root);
        element.AddValue("Protocol", record.Protocol);
        element.AddEncoded("Password", record.Password);
        element.AddEncoded("User", record.User);
        element.AddEncoded("Port", record.Port);
    }
    return WriteSafe(document, FilePath(RepositoriesFile, true));
}

SetupXml::Reading SetupXml::ReadReps() {
    const XmlResult file = ReadXml(FilePath(RepositoriesFile, true));
    if (!file.root) return ReadingOf(file);

    setup_.repositories.clear();
    for (const XmlElement* element : file.root->FindAll("Repository")) {
        const RepData record{.Root = TextOf(*element, "Root"),
                             .Name = element->Attribute("name"),
                             .User = TextOf(*element, "User"),
                             .Password = TextOf(*element, "Password"),
                             .Port = TextOf(*element, "Port"),
                             .RepType = NumberOf(*element, "RepType", RepData::NoType),
                             .Protocol = NumberOf(*element, "Protocol")};
        setup_.repositories.insert_or_assign(record.Root, record);
    }
    return Reading::Done;
}

}  // namespace orvane
