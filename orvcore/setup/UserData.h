#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvcore/util/CStrMap.h"

namespace orvane {

class CArchive;

/// One user of a repository. Being an administrator is not part of the record: it is membership of the root project's
/// Administrators group.
class UserData {
public:
    UserData() = default;
    /// With `admin`, the name also joins the Administrators group of the root project.
    explicit UserData(std::string_view name, bool admin = false);

    const std::string& GetUserNameA() const { return userName_; }
    const std::string& GetFullName() const { return fullName_; }
    const std::string& GetDescription() const { return description_; }
    const std::string& GetPhone() const { return phone_; }
    const std::string& GetEmail() const { return email_; }
    /// For logging on from the web; a user without one cannot.
    const std::string& GetPassword() const { return password_; }
    int GetSiteNumber() const { return siteNumber_; }

    void SetUserName(std::string_view name) { userName_ = name; }
    void SetFullName(std::string_view fullName) { fullName_ = fullName; }
    void SetDescription(std::string_view description) { description_ = description; }
    void SetPhone(std::string_view phone) { phone_ = phone; }
    void SetEmail(std::string_view email) { email_ = email; }
    void SetPassword(std::string_view password) { password_ = password; }
    void SetSiteNumber(int siteNumber) { siteNumber_ = siteNumber; }
    void SetParams(std::string_view name, std::string_view fullName, std::string_view description,
                   std::string_view phone, std::string_view email, std::string_view password, int siteNumber);

    bool operator==(const UserData&) const = default;

    /// Users of other sites are known by name, but cannot work here and have no password.
    bool IsInsite() const { return siteNumber_ == 0; }
    bool IsAdministrator() const;

    /// Reads the record that follows `name` in a legacy binary setup file.
    void Serialize(CArchive& archive, std::uint32_t version, std::string_view name);

private:
    int siteNumber_ = 0;
    std::string userName_;
    std::string fullName_;
    std::string description_;
    std::string phone_;
    std::string email_;
    std::string password_;
};

/// The log-on name of the account that runs the process, unconverted.
std::string GetWindowsUserName();

/// Appends the number of users and their names to a trace file. False when `file` is empty or cannot be written.
bool DumpUsers(const CStrMap<UserData>& users, std::string_view file, std::string_view title);

}  // namespace orvane
