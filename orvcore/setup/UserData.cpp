#include "orvcore/setup/UserData.h"

#include <fmt/format.h>

#include "orvcore/projects/ProjectData.h"
#include "platform/Files.h"
#include "platform/Host.h"

namespace orvane {

UserData::UserData(std::string_view name, bool admin) : userName_(name) {
    if (admin) ProjectData::MasterPrj().prm.AddUser(UserGroup::Admin, name);
}

void UserData::SetParams(std::string_view name, std::string_view fullName, std::string_view description,
                         std::string_view phone, std::string_view email, std::string_view password, int siteNumber) {
    userName_ = name;
    fullName_ = fullName;
    description_ = description;
    phone_ = phone;
    email_ = email;
    password_ = password;
    siteNumber_ = siteNumber;
}

bool UserData::IsAdministrator() const {
    return ProjectData::MasterPrj().prm.FindUser(UserGroup::Admin, userName_);
}

std::string GetWindowsUserName() {
    return host::LogonName();
}

bool DumpUsers(const CStrMap<UserData>& users, std::string_view file, std::string_view title) {
    if (file.empty()) return false;
    std::string text = fmt::format("\n\t{}: {} items", title, users.size());
    for (const auto& [name, user] : users) text += "\n\t\t" + name;
    return files::Append(file, text);
}

}  // namespace orvane
