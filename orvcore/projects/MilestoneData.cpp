/*
 * Loads and saves a project's milestones and branches as one XML data file, and names and deletes
 * the list file that goes with each. ReadMilestones fetches the file, turns each element into a
 * record through ReadRecord and enters it in the table under its name; WriteMilestones takes the
 * way back through WriteRecord. The floating end is in the table but not in the file: reading adds
 * it and writing leaves it out. Records carry their owning project, which decides what gets
 * written.
 */
#include "orvcore/projects/MilestoneData.h"

#include <algorithm>

#include "orvcore/projects/DataFile.h"
#include "orvcore/projects/FtpConnection.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RcsDate.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/SafeFileName.h"
#include "orvcore/util/text/WorkflowTexts.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

void WriteRecord(XmlElement& element, const MilestoneData& record) {
    // Has to stay the first attribute, since ReadRecord takes the name by position. The other tags
    // must match the ones it compares with.
    element.SetAttribute("name", record.name);
    element.AddValue("createdBy", record.createdBy);
    element.AddValue("createTime", record.createTime);
    element.AddValue("milestoneTime", record.milestoneTime);
    element.AddText("symbolicName", record.symbolicName);
    element.AddText("description", record.description);
    element.AddValue("type", static_cast<int>(record.type));
    element.AddText("branchSymName", record.branchSymName);
    element.AddValue("lastMergeTime", record.lastMergeTime);
    // ReadRecord does not read this text back; it makes it anew from lastMergeTime, so the two
    // agree after loading.
    element.AddValue("lastMergeTimeStr", record.lastMergeTimeStr);
    if (!record.IsBranch()) return;

    XmlElement& range = element.Add("Workflow");
    range.AddValue("StartPoint", record.workflow.StartPoint);
    range.AddValue("EndPoint", record.workflow.EndPoint);
    range.AddValue("Inherit", record.workflow.Inherit);
}

WorkflowData ReadWorkflow(const XmlElement& element) {
    WorkflowData range;
    for (const XmlElement& field : element.Children()) {
        if (field.Name() == "StartPoint") range.StartPoint = field.GetData();
        if (field.Name() == "EndPoint") range.EndPoint = field.GetData();
        // Any number but 0 counts as true. A tag that is absent leaves the field at its default.
        if (field.Name() == "Inherit") range.Inherit = field.GetNumber() != 0;
    }
    return range;
}

MilestoneData ReadRecord(const XmlElement& element) {
    MilestoneData record;
    for (const XmlElement& field : element.Children()) {
        const std::string& tag = field.Name();
        if (tag == "createdBy") record.createdBy = field.GetData();
        if (tag == "createTime") record.createTime = field.GetNumber();
        if (tag == "milestoneTime") record.milestoneTime = field.GetNumber();
        if (tag == "symbolicName") record.symbolicName = field.GetData();
        if (tag == "description") record.description = field.GetData();
        if (tag == "type") record.type = static_cast<MilestoneData::Type>(field.GetNumber());
        if (tag == "branchSymName") record.branchSymName = field.GetData();
        if (tag == "lastMergeTime") record.SetLastMergeTime(field.GetNumber());
        if (tag == "Workflow") record.workflow = ReadWorkflow(field);
    }

    record.name = element.AttributeAt(0);
    // Control characters and the byte 0xFF become underscores, so a tab in `Rel<tab>1` gives
    // `Rel_1`. The parameter is unsigned because bytes from 0x80 up could otherwise be negative
    // and count as below a space.
    std::ranges::replace_if(
        record.name, [](unsigned char c) { return c < ' ' || c == 0xFF; }, '_');
    // One CR LF anywhere is taken to mean that the line ends are right already; only a text
    // without one is converted.
    if (!Contains(record.description, "\r\n")) record.description = ToCrLf(record.description);
    // Waits until all fields are read, as it needs both the type and the symbolic name, which may
    // come in either order.
    if (record.IsTimeCriteria() && record.symbolicName.empty()) record.symbolicName = MilestoneData::GetTrunkName();
    return record;
}

std::string ListFileFolder(const ProjectData& project) {
    const ProjectPrm& prm = project.prm;
    if (prm.IsRawRcsRepository()) return project.RepositoryRoot();
    // A CVS repository that keeps its list files locally falls through to the local path, like the
    // remaining kinds.
    if (prm.IsCvsRepository() && !prm.cvs.LocalMstFiles()) return prm.cvs.StpLocalPath();
    return project.GetLocalPath();
}

}  // namespace

const std::string& MilestoneData::GetTrunkName() {
    static const std::string trunkName(Text::TrunkName.text);
    return trunkName;
}

void MilestoneData::SetLastMergeTime(std::time_t time) {
    lastMergeTime = time;
    lastMergeTimeStr = FormatRcsDate(time);
}

void MilestoneData::Reset(ProjectData& project) {
    InvalidateListFileName(project);
    // One reading of the clock serves all three, so they are equal. The name stays as it was.
    createTime = milestoneTime = resetTime = Now();
    createdBy = RCSSetup::TheSetup().currentUser;
    type = Type::Milestone;
}

void MilestoneData::CalcBranchSymName() {
    constexpr std::size_t SignificantLength = 50;
    // Only the first 50 bytes of the name count: one of 60 bytes gives `B_` and 50 more, 52 in
    // all, before MakeValidSymName sees it.
    branchSymName = MakeValidSymName("B_" + name.substr(0, SignificantLength));
}

std::string MilestoneData::GetListFileName(ProjectData& project) const {
    // An empty path tells InvalidateListFileName that there is nothing to delete; without this
    // test a nameless record would lead to a file named from `.mst` alone.
    if (name.empty()) return {};
    return Concat(ListFileFolder(project), "\\", SafeFileName(name + ".mst", NonAscii::Replace));
}

void MilestoneData::InvalidateListFileName(ProjectData& project) const {
    const std::string path = GetListFileName(project);
    if (path.empty()) return;
    if (project.prm.IsFtpRepository()) project.prm.GetFtpClient().DeleteFileA(path);
    ForceDeleteFile(path);
}

bool MilestoneData::ReadMilestones(CStrMap<MilestoneData>& table, ProjectData& project) {
    const auto path = FetchDataFile(project, ProjectData::MilestonesFileName);
    if (!path) return false;
    // A file that cannot even be examined is not thereby missing.
    if (!files::Examine(*path) && files::LastError() == files::Error::NotFound) return false;

    const auto document = ReadDataFile(*path);
    // The returns above leave the caller's table as it was, but a document that cannot be read
    // leaves it empty. False therefore does not tell which of the two happened.
    table.clear();
    if (!document) return false;

    const auto enter = [&](MilestoneData record) {
        record.ownerProject = project.ProjectName();
        table[record.name] = record;
    };
    // Entered before the file's records, so the table holds it even when the file lists no
    // milestones.
    MilestoneData floatingEnd;
    floatingEnd.name = WorkflowData::FloatingEndName;
    enter(floatingEnd);

    for (const XmlElement* element : document->FindAll("Milestone")) {
        MilestoneData record = ReadRecord(*element);
        // The name is the key of the table and the base of the list file's name, so a record
        // without one cannot be entered.
        if (record.name.empty()) continue;
        if (record.IsBranch()) record.localWorkDir = project.GetLocalWorkDir(record.name);
        // The local list is only a copy of the server's, which may have changed along with the record.
        if (project.prm.IsIisRepository()) record.InvalidateListFileName(project);
        enter(std::move(record));
    }
    return true;
}

bool MilestoneData::WriteMilestones(const CStrMap<MilestoneData>& table, ProjectData& project) {
    XmlElement document = SetupXml::NewDocument();
    for (const auto& [name, record] : table) {
        Verify(name == record.name);
        // A new record needs its ownerProject set before this runs, or it is passed over like one
        // that belongs to another project and does not reach the file.
        if (name == WorkflowData::FloatingEndName || record.ownerProject != project.ProjectName()) continue;
        WriteRecord(document.Add("Milestone"), record);
    }
    return project.PutXmlDataFile(std::move(document), ProjectData::MilestonesFileName);
}

}  // namespace orvane
