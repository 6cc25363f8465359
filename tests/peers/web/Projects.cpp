// The operations on a project as a whole.

#include <cstdint>
#include <optional>

#include "orvcore/core/history/Search.h"
#include "orvcore/notify/EventLog.h"
#include "orvcore/remote/internet/IisUtils.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/PathUtils.h"
#include "platform/CArchive.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/Xml.h"
#include "tests/peers/web/Request.h"

namespace orvane::peer {
namespace {

// The files that make up a project's definitions. SendDataFiles and ReceiveDataFiles both go
// through this list, so a name added here is both sent and accepted.
constexpr std::string_view DataFiles[] = {"prjprm.stp", "UsgData.stp", "MstData.stp", "StateLst.stp"};

/// A sub-project may grant less than the project that was named.
bool MayRead(const RCSFile& file) {
    // Callers leave out a document that fails this test and carry on with the rest, where a failed
    // Require would end the whole request.
    return file.GetProjectData().HasPermission(Right::Read);
}

std::string TestExistence(const Request& request) {
    // An empty name answers "0" without a lookup.
    return Say(!request["project"].empty() && ProjectData::ProjectExists(request["project"]) ? "1" : "0");
}

std::string CreateProject(const Request& request) {
    const std::string name = request["project"];
    // The new project has no rights of its own yet, so the master project is asked.
    Require(ProjectData::MasterPrj().HasPermission(Right::AddProject), "You may not add projects.");
    // The name becomes part of a path below, so it must not lead out of the projects folder.
    Require(!ProjectData::ProjectExists(name) && StaysInsideFolder(name), "That name cannot be used.");
    // The client's folder means nothing here, and must not choose where archives are written.
    const std::string folder = JoinPath("C:\\Projects", name);
    ProjectPrm prm;
    std::string admin;
    std::string message;
    // Fills `prm` and `admin` for the new project, which AddSubProject needs next, so the two
    // calls must get the same name and folder.
    SetupContext::Get().GetPrjPrm(name, folder, prm, admin, message);
    Require(ProjectData::AddSubProject(name, folder, admin, &prm, ProjectData::SaveAllOptions, true, true, message),
            "The project cannot be created.");
    return Ok();
}

std::string SetBranch(const Request& request) {
    Require(ProjectData::SetBranch(request.Project().ProjectName(), request["branch"]), "There is no such branch.");
    return Ok();
}

/// A line "name|revision" for each document that the milestone holds, with `root` before the name.
std::string MilestoneLines(const Request& request, std::string_view root) {
    const std::optional<MilestoneData> milestone = request.Project().GetMilestone(request["milestoneName"]);
    Require(milestone.has_value(), "There is no such milestone.");
    // The milestone acts as a point in time: the lines come from looking up each document's
    // revision at that time.
    const std::time_t time = request.Project().GetMilestoneTime(milestone->name);
    std::string lines;
    for (const std::string& name : request.Archived({}, true)) {
        RCSFile file = request.Open(name);
        // A document that the user may not read, or that yields no revision for that time, gets no
        // line. One at revision 1.3 ends its line in "|1.3".
        const auto revision = MayRead(file) ? file.GetRevisionByDate({}, time) : std::nullopt;
        if (revision) lines += Concat(JoinPath(root, name), "|", revision->revision, "\n");
    }
    return lines;
}

std::string GetMstFile(const Request& request) {
    return request.OfferPackedText(MilestoneLines(request, {}));
}

std::string GetMstReport(const Request& request) {
    // The first line is the milestone's name, so the entries start at the second. They carry the
    // work root, unlike those of GetMstFile.
    return request.OfferPackedText(Concat(request["milestoneName"], "\n", MilestoneLines(request, request.WorkRoot())));
}

std::string GetPrjRoot(const Request& request) {
    return Say(request.WorkRoot());
}

std::string ServerWork(const Request&) {
    // Takes nothing from the request, which is why Component::Command can let it pass without
    // comparing the user's name.
    return Say(RCSSetup::GetCacheDir());
}

std::string GetEventLog(const Request& request) {
    return request.Offer(EventLogOf(request.Project(Right::ViewLog)).value().Path());
}

std::string ResetEventLog(const Request& request) {
    ProjectData& project = request.Project(Right::ViewLog);
    // Seeing the log is not enough to reset it: ViewLog opens the project, and MayReset then
    // decides about the log itself.
    Require(EventList(project.ProjectName()).MayReset(), "You may not reset the log.");
    // The log is moved to a backup name rather than deleted.
    MoveFileToExt(EventLogOf(project).value().Path(), RCSSetup::FileBackupExt);
    return Ok();
}

std::string GetPrjHierarchy(const Request& request) {
    const Scratch list = Scratch::NewFile("out");
    Require(ProjectData::GetProjectList(request.Project().ProjectName(), list.Path(), true), "No list can be made.");
    return request.OfferPacked(list.Path());
}

std::string GetProjectListEx(const Request& request) {
    const Scratch list = Scratch::NewFile("out");
    Require(ProjectData::GetProjectList({}, list.Path()), "No list can be made.");
    return request.OfferPacked(list.Path());
}

std::string GetPrjList(const Request& request) {
    // Leading separators are dropped, so "\docs" and "docs" ask for the same folder, and a lone
    // "/" counts as no folder.
    const std::string folder(TrimLeft(request["filterFolder"], "\\/"));
    // The same length that GetStatus passes, so a document's line has the same form in both
    // answers.
    const std::size_t rootLength = request.WorkRoot().size();
    std::string lines;
    // Without a folder the second argument is true, whatever the "scan" flag says.
    for (const std::string& name : request.Archived(folder, folder.empty() || request.Flag("scan"))) {
        RCSFile file = request.Open(name);
        if (!MayRead(file)) continue;
        // One unreadable archive fails the whole list, so the client does not take a shortened
        // list for a complete one. A document without the read right is left out silently instead.
        Require(file.Status() != RCSStatus::Unknown, name + " cannot be read.");
        lines += file.GetFileDataStr(rootLength) + '\n';
    }
    return request.OfferPackedText(lines);
}

std::string GetRcsDirPermitions(const Request& request) {
    const ProjectData& project = request.Project();
    const Scratch page = Scratch::NewFile("out");
    RCSFile::CreateDirPermitionsReport(project.RepositoryRoot(), page.Path(), project.ProjectName());
    // The page is sent in the answer itself and not offered for download. If it cannot be read,
    // the answer carries empty text.
    return Say(files::Read(page.Path()).value_or(""));
}

std::string Search(const Request& request) {
    const SearchPrm wanted{.pattern = request["text"],
                           .description = request.Flag("searchTitle"),
                           .logs = request.Flag("searchDesc"),
                           .content = request.Flag("searchBody"),
                           .wholeWord = request.Flag("wholeWord"),
                           .caseSensitive = request.Flag("matchCase"),
                           .regularExpression = request.Flag("regExp")};
    std::vector<std::string> names = request.Archived({}, true);
    // Starts from every name and strikes out those that do not match. The right is tested first,
    // so a document that the user may not read is never searched. An unreadable archive counts as
    // no match here, unlike in GetPrjList.
    std::erase_if(names, [&](const std::string& name) {
        RCSFile file = request.Open(name);
        return !MayRead(file) || file.Status() == RCSStatus::Unknown || !file.DoSearch(wanted);
    });
    CArchive found = CArchive::Storing();
    // The count comes first and must be taken after the erasing: two hits give the 32-bit number
    // 2, followed by two strings.
    found.WriteDword(static_cast<std::uint32_t>(names.size()));
    for (const std::string& name : names) found.WriteString(name);
    const Scratch list = Scratch::NewFile("out");
    files::Write(list.Path(), found.Bytes());
    return request.Offer(list.Path());
}

std::string SendDataFiles(const Request& request) {
    ProjectData& project = request.Project();
    const Scratch folder = Scratch::NewFolder("stp");
    // The project may supply a finished bundle. An empty path means that it has none, and the
    // bundle is then put together from the single files below. The scratch folder must stay until
    // the offer is made.
    if (const std::string bundle = project.GetStpFilesInOneFile(folder.Path()); !bundle.empty()) {
        return request.OfferPacked(bundle);
    }
    // A project that inherits its states has no file of them.
    for (const std::string_view name : DataFiles) {
        const std::string own = JoinPath(project.RepositoryRoot(), name);
        // A missing file is replaced by an empty XML document, so the bundle is built from a
        // folder that holds every name in DataFiles.
        Require(files::Exists(own) ? files::Copy(own, folder / name)
                                   : files::Write(folder / name, FormatXml(SetupXml::NewDocument())),
                "The project's files cannot be read.");
    }
    return request.OfferPacked(IisUtils::GetStpFilesInOneFile(folder.Path(), project.GetPermissions(), folder.Path()));
}

void TakeDataFile(ProjectData& project, std::string_view name, std::string_view path) {
    // MstData.stp may also be changed by a user who can create milestones or branches. The other
    // files always need MayEditDefinitions.
    const bool ownBranches = name == "MstData.stp" && (project.HasPermission(Right::CreateMilestone) ||
                                                       project.HasPermission(Right::CreateBranch));
    Require(ownBranches || project.MayEditDefinitions(), "You may not change the project.");
    // The upload is parsed before it is moved, and && stops at a failure, so a file that is not
    // readable XML never replaces the project's own.
    Require(SetupXml::ReadXml(path).root && MoveFileOver(path, JoinPath(project.RepositoryRoot(), name), true),
            "The file cannot be stored.");
    // Reached only when the new file is in place; a refused upload does not mark the setup as
    // changed.
    RCSSetup::MarkSetupChanged();
}

std::string ReceiveDataFiles(const Request& request) {
    ProjectData& project = request.Project();
    const Scratch upload = request.Unpacked("packName");
    for (const std::string_view name : DataFiles) {
        // A single file is known by its name in any case: "mstdata.stp.gz" stands for MstData.stp.
        // An upload with any other name is treated as a bundle.
        if (!EqualsNoCase(request["packName"], Concat(name, ".gz"))) continue;
        TakeDataFile(project, name, upload.Path());
        return Ok();
    }
    const Scratch folder = Scratch::NewFolder("stp");
    // Receives the permissions that the bundle carries, but nothing reads them. What the user may
    // do is decided by the project in TakeDataFile.
    UserGroup::Permissions claimed;
    Require(IisUtils::CreateAllStpFiles(upload.Path(), folder.Path(), claimed), "The bundle is damaged.");
    // The first name, prjprm.stp, needs MayEditDefinitions. A user who may change only MstData.stp
    // is therefore refused before anything is stored, and has to send that file alone.
    for (const std::string_view name : DataFiles) TakeDataFile(project, name, folder / name);
    return Ok();
}

}  // namespace

Operations ProjectOperations() {
    // Two names are easily confused: "dwnloadstpfile" sends the project's files to the client,
    // while "DownloadStpFile" takes them from it.
    return {{"testExistprj", TestExistence},
            {"CreateProject", CreateProject},
            {"SetBranch", SetBranch},
            {"GetMstFile", GetMstFile},
            {"GetMstReport", GetMstReport},
            {"GetPrjRoot", GetPrjRoot},
            {"ServerWork", ServerWork},
            {"GetEventLog", GetEventLog},
            {"ResetEventLog", ResetEventLog},
            {"GetPrjHierarchy", GetPrjHierarchy},
            {"GetProjectListEx", GetProjectListEx},
            {"GetPrjList", GetPrjList},
            {"GetRcsDirPermitions", GetRcsDirPermitions},
            {"Search", Search},
            {"dwnloadstpfile", SendDataFiles},
            {"DownloadStpFile", ReceiveDataFiles}};
}

}  // namespace orvane::peer
