// The data file "UsgData.stp". Its element names are codes and all its values are scrambled.

#include <fmt/format.h>

#include "orvcore/projects/DataFile.h"
#include "orvcore/projects/DataFileUnreadable.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/UserGroup.h"
#include "orvcore/setup/RcsSetup.h"
#include "platform/Clock.h"
#include "platform/Dates.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

namespace Tag {
constexpr std::string_view Group = "x:0";
constexpr std::string_view WriteTime = "x:01";
constexpr std::string_view WriteWeekday = "x:02";
constexpr std::string_view Signature = "x:03";
constexpr std::string_view Permissions = "x:04";
constexpr std::string_view Notifications = "x:05";
constexpr std::string_view Members = "x:06";
constexpr std::string_view UserName = "x:07";
constexpr std::string_view Name = "x:08";
constexpr std::string_view InheritPermissions = "x:09";
constexpr std::string_view SiteNumber = "x:10";
constexpr std::string_view Member = "x:12";
constexpr std::string_view Email = "x:13";
}  // namespace Tag

constexpr int FirstBuildWithGroupsFile = 203;

void AddNumber(XmlElement& parent, std::string_view tag, std::int64_t number) {
    parent.AddEncoded(tag, std::to_string(number));
}

void WriteStamp(XmlElement& element) {
    const std::time_t now = Now();
    AddNumber(element, Tag::WriteTime, now);
    // `%w` counts from 0 for Sunday, so the stored weekday runs from 1 for Sunday to 7 for
    // Saturday.
    AddNumber(element, Tag::WriteWeekday, LeadingInt(FormatTime(now, "%w")) + 1);
    element.AddEncoded(Tag::Signature, RCSSetup::TheSetup().GetSignature());
}

void WriteMembers(XmlElement& element, const UserGroup& group) {
    for (const std::string& name : group.GetUserList()) {
        const UserData* user = Lookup(RCSSetup::TheSetup().users, name);
        // A skipped name is lost from the file, so the next `ReadGroup` brings the group back
        // without it.
        if (!user) continue;
        XmlElement& member = element.Add(Tag::Member);
        // `ReadMember` goes by position: name first, site number second, address third. Reordering
        // these calls or putting a field between them would make it take the wrong values.
        member.AddEncoded(Tag::UserName, name);
        AddNumber(member, Tag::SiteNumber, user->GetSiteNumber());
        member.AddEncoded(Tag::Email, user->GetEmail());
    }
}

/// A member's name, site number and address are known by their positions.
void ReadMember(const XmlElement& element, UserGroup& group) {
    const auto& fields = element.Children();
    if (fields.empty()) return;
    const std::string& name = fields.front().GetData();
    group.AddUser(name);

    constexpr std::size_t EmailPosition = 2;
    // With two fields or fewer there is no address to remember; the member has been added by then
    // and stays.
    if (fields.size() <= EmailPosition) return;
    const std::string& email = std::next(fields.begin(), EmailPosition)->GetData();
    if (!email.empty()) ProjectData::RememberUserEmail(name, email);
}

void ReadOneGroup(const XmlElement& element, CStrMap<UserGroup>& groups, ProjectPrm& prm) {
    std::string name;
    UserGroup group;
    // Fields may come in any order, and a missing one leaves the fresh `group` at its default.
    // Inheritance and signature belong to the project rather than to the group, so among several
    // groups the last element read decides.
    for (const XmlElement& field : element.Children()) {
        const auto number = static_cast<std::uint32_t>(field.GetNumber());
        if (field.Name() == Tag::Name) name = field.GetData();
        if (field.Name() == Tag::Permissions) group.SetPermissions(UserGroup::Permissions::FromBits(number));
        if (field.Name() == Tag::Notifications) group.SetNotifications(UserGroup::Notifications::FromBits(number));
        if (field.Name() == Tag::InheritPermissions) prm.inheritPermissions = number != 0;
        if (field.Name() == Tag::Signature) prm.siteSignature = field.GetData();
    }
    for (const XmlElement* member : element.FindAll(Tag::Member)) ReadMember(*member, group);

    const TraceFunction trace("UserGroup::GetGroups");
    TraceEvent("Name", name);
    TraceEvent("permissions", fmt::format("{:x}", group.GetPermissions().Bits()));
    TraceEvent("notifications", fmt::format("{:x}", group.GetNotifications().Bits()));
    // Two elements of the same name do not merge: the later one replaces the earlier.
    groups[name] = std::move(group);
}

/// Makes do without a file: the root project gets the default groups, any other keeps those that it was created with.
void InitUserParams(const CStrMap<UserGroup>& groups, ProjectData& project) {
    if (project.IsMasterPrj() || !RCSSetup::SetupLoaded()) {
        project.prm.InitDefaultGroups();
        return;
    }
    project.prm.siteSignature = RCSSetup::TheSetup().GetSignature();
    // Only the number of groups is checked, two being the administrators and everyone. With fewer,
    // or with an archive version before build 203, no file is written and the signature changes in
    // memory only.
    const bool hasDefaultGroups = groups.size() >= 2;
    if (hasDefaultGroups && RCSSetup::ArcVerGeBuild(project.ArcVersion(), FirstBuildWithGroupsFile)) {
        UserGroup::WriteGroup(groups, project);
    }
}

}  // namespace

bool UserGroup::ReadGroup(CStrMap<UserGroup>& groups, ProjectData& project) {
    const auto path = project.GetXmlDataFile(ProjectData::GroupsFileName);
    if (!path) return false;

    std::optional<XmlElement> document;
    try {
        document = ReadDataFile(*path, SetupXml::Recovery::ByHand);
    } catch (const DataFileUnreadable&) {
        // A missing file comes back as an empty `document`, an unreadable one as an exception.
        // They must stay apart: taken for missing, an unreadable file could be written over by
        // `InitUserParams`.
        return false;
    }
    if (!document) {
        InitUserParams(groups, project);
        return true;
    }

    // Cleared only once the document has been read, so a failed read leaves the caller's groups as
    // they were.
    groups.clear();
    for (const XmlElement* element : document->FindAll(Tag::Group)) ReadOneGroup(*element, groups, project.prm);
    if (RCSSetup::SetupLoaded() && project.IsCentralRepProject() && !project.prm.IsSignatureMatch()) {
        // Takes on the signature of the loaded setup in memory; the file keeps its old one until
        // the next `WriteGroup`.
        project.prm.siteSignature = RCSSetup::TheSetup().GetSignature();
    }
    return true;
}

bool UserGroup::WriteGroup(const CStrMap<UserGroup>& groups, ProjectData& project) {
    XmlElement document("XML");
    document.SetAttribute("Encode", 1).SetAttribute("Ver", RCSSetup::GetVerTag());
    for (const auto& [name, group] : groups) {
        XmlElement& element = document.Add(Tag::Group);
        element.AddEncoded(Tag::Name, name);
        AddNumber(element, Tag::Permissions, group.GetPermissions().Bits());
        AddNumber(element, Tag::Notifications, group.GetNotifications().Bits());
        // One setting of the project, repeated in every group, so `ReadOneGroup` finds the same
        // value in whichever it reads last.
        AddNumber(element, Tag::InheritPermissions, project.prm.inheritPermissions);
        // Group names are map keys and thus unique, so the stamp is written at most once, and not
        // at all without this group.
        if (name == All) WriteStamp(element);
        if (!group.GetUserList().empty()) WriteMembers(element.Add(Tag::Members), group);
    }
    return project.PutXmlDataFile(std::move(document), ProjectData::GroupsFileName);
}

}  // namespace orvane
