// The definition file: its XML form, loading a project from it, and saving.

#include <algorithm>

#include <fmt/format.h>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectFiles.h"
#include "orvcore/projects/RemoteStores.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/RepData.h"
#include "orvcore/setup/SafeFile.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/Xml.h"

namespace orvane {
namespace {

void WriteConnection(const ProjectPrm& prm, XmlElement& data) {
    if (prm.IsCvsRepository()) {
        data.AddValue("Mode", static_cast<int>(prm.cvs.GetMode()));
        data.AddValue("Host", prm.cvs.GetHost());
        data.AddValue("Module", prm.cvs.GetModule());
        data.AddValue("RepRoot", prm.cvs.GetRepRoot());
        data.AddValue("Options", prm.cvs.GetOptions());
        data.AddValue("SaveAdminData", prm.cvs.GetSaveAdminData());
        return;
    }
    // Each user's login to an Internet server is remembered on their own workstation.
    if (!prm.IsIisRepository()) {
        data.AddEncoded("User", prm.remote.User);
        data.AddEncoded("Password", prm.remote.Password);
        data.AddEncoded("ReadOnly", prm.remote.ReadOnly ? "1" : "0");
    }
    data.AddValue("Module", prm.remote.Module);
    data.AddValue("Host", prm.remote.Host);
}

void ReadCvsValue(const XmlElement& value, CvsUtils& cvs) {
    const std::string& name = value.Name();
    if (name == "Mode") cvs.SetMode(static_cast<CvsUtils::ServerMode>(value.GetNumber()));
    if (name == "Host") cvs.SetHost(value.GetData());
    if (name == "Module") cvs.SetModule(value.GetData());
    if (name == "RepRoot") cvs.SetRepRoot(value.GetData());
    if (name == "Options") cvs.SetOptions(value.GetData());
    if (name == "SaveAdminData") cvs.SetSaveAdminData(value.GetNumber() != 0);
}

void ReadRemoteValue(const XmlElement& value, RemoteFolderParams& remote) {
    const std::string& name = value.Name();
    if (name == "User") remote.User = value.GetData();
    if (name == "Password") remote.Password = value.GetData();
    if (name == "ReadOnly") remote.ReadOnly = value.GetNumber() != 0;
    if (name == "Module") remote.Module = value.GetData();
    if (name == "Host") remote.Host = value.GetData();
}

/// The children of every element `section`, however deep it lies.
std::vector<const XmlElement*> ValuesOf(const XmlElement& root, std::string_view section) {
    std::vector<const XmlElement*> values;
    for (const XmlElement* element : root.FindAll(section)) {
        for (const XmlElement& value : element->Children()) values.push_back(&value);
    }
    return values;
}

void ReadRepository(const XmlElement& element, ProjectData& project) {
    ProjectPrm& prm = project.prm;
    const auto kind = static_cast<RepositoryImplementation>(element.GetNumber());
    for (const XmlElement* value : ValuesOf(element, "RemoteData")) {
        if (kind == RepositoryImplementation::Cvs) {
            ReadCvsValue(*value, prm.cvs);
        } else {
            ReadRemoteValue(*value, prm.remote);
        }
    }
    prm.SetRepositoryImplementation(kind);

    if (prm.IsIisRepository()) Installed<InternetStore>().GetDefaultUser(prm.remote);
    if (prm.IsVssRepository() || prm.IsFtpRepository()) {
        // A made-up record only repeats the login of the first project that was loaded from its host.
        if (const auto record = RepData::FindBestRep(project); record && record->saveFlag) {
            prm.remote.User = record->User;
            prm.remote.Password = record->Password;
        }
    }
}

void ReadParameterValue(const XmlElement& value, ProjectPrm& prm) {
    const std::string& name = value.Name();
    if (name == "Description") prm.description = value.GetData();
    if (name == "RefFolder") prm.refFolder.RefFolder = value.GetData();
    if (name == "WorkFileMethod") prm.WorkFileMethod = static_cast<WorkFileHandling>(value.GetNumber());
    if (name == "RefFolderUnixMode") prm.refFolder.RefFolderUnixMode = value.GetNumber() != 0;
    if (name == "RefFolderMode") prm.refFolder.RefFolderMode = static_cast<RefFolderPrm::Mode>(value.GetNumber());
}

bool NamesRepositoryRoot(const XmlElement& document) {
    return std::ranges::any_of(ValuesOf(document, "PrjVals"), [](const XmlElement* value) {
        return value->Name() == "PrjRepRoot" && !value->GetData().empty();
    });
}

/// Older builds kept the user's work folder in the product's key.
void AdoptOldWorkFolderValue(ProjectData& project) {
    const RegKey product = ProductKey(Hive::User);
    const std::string value = "Project " + project.ProjectName();
    const auto folder = product.FindString(value);
    if (folder && project.SetProjectLocalWorkDir({}, *folder)) product.DeleteValue(value);
}

}  // namespace

XmlElement ProjectData::DefinitionDocument() const {
    XmlElement root = SetupXml::NewDocument();

    XmlElement& identity = root.Add("PrjVals");
    identity.AddValue("ArcVerNum", RCSSetup::BuildToArcVer(ArcCompatibleVersion));
    identity.AddValue("ProjectName", projectName_);
    identity.AddValue("PrjRepRoot", repRoot_);
    identity.AddValue("PrjWorkRoot", workRoot_);
    identity.AddEncoded("Arc:01", std::to_string(createTime_));

    XmlElement& repository = root.AddValue("RepImplementation", static_cast<int>(prm.GetRepositoryImplementation()));
    if (!prm.IsRawRcsRepository()) WriteConnection(prm, repository.Add("RemoteData"));

    XmlElement& parameters = root.Add("PrmVals");
    parameters.AddText("Description", prm.description);
    parameters.AddText("RefFolder", prm.refFolder.RefFolder);
    parameters.AddValue("WorkFileMethod", static_cast<int>(prm.WorkFileMethod));
    parameters.AddValue("RefFolderUnixMode", prm.refFolder.RefFolderUnixMode);
    parameters.AddValue("RefFolderMode", static_cast<int>(prm.refFolder.RefFolderMode));

    XmlElement& components = root.Add("Components").SetAttribute("num", std::ssize(prm.components));
    for (const auto& [name, type] : prm.components) {
        components.Add("Component").SetAttribute("num", name).SetAttribute("type", static_cast<int>(type));
    }
    XmlElement& branches = root.Add("Branchs").SetAttribute("num", std::ssize(userBranches_));
    for (const auto& [user, branch] : userBranches_) {
        branches.Add("Branch").SetAttribute("User", user).SetAttribute("Br", branch);
    }
    return root;
}

void ProjectData::ReadDefinition(const XmlElement& document) {
    for (const XmlElement* value : ValuesOf(document, "PrjVals")) {
        const std::string& name = value->Name();
        if (name == "ArcVerNum") arcVersion_ = static_cast<std::uint32_t>(value->GetNumber());
        if (name == "ProjectName") projectName_ = value->GetData();
        if (name == "PrjRepRoot") repRoot_ = value->GetData();
        if (name == "PrjWorkRoot") workRoot_ = value->GetData();
        if (name == "Arc:01" || name == "CreateTime") createTime_ = value->GetNumber();
    }
    for (const XmlElement* repository : document.FindAll("RepImplementation")) ReadRepository(*repository, *this);
    for (const XmlElement* value : ValuesOf(document, "PrmVals")) ReadParameterValue(*value, prm);

    prm.components.clear();
    for (const XmlElement* component : document.FindAll("Component")) {
        prm.components[component->AttributeAt(0)] = static_cast<ComponentType>(LeadingInt(component->AttributeAt(1)));
    }
    userBranches_.clear();
    for (const XmlElement* branch : document.FindAll("Branch")) {
        userBranches_[branch->AttributeAt(0)] = branch->AttributeAt(1);
    }
}

void ProjectData::SetStoredName(std::string_view name, std::string_view path) {
    projectName_ = ReplaceAll(name.empty() ? path : name, "\\", "|");
    if (ReservedName(projectName_)) projectName_.insert(0, "My");
}

bool ProjectData::LoadProjectXml(std::string_view path) {
    if (!StartsWithNoCase(path, JoinPath(RepositoryBase(), DefinitionPrefix))) return false;
    projectFile_ = std::string(path);
    if (DoLoadProjectXml(projectFile_)) return true;
    // Reading it has named it already. What stays in place still defines a project, which is unavailable meanwhile.
    std::vector<std::string>& unreadable = SetupContext::Get().UnreadableDefinitions();
    if (files::IsFile(path) &&
        std::ranges::none_of(unreadable, [&](const std::string& seen) { return EqualsNoCase(seen, path); })) {
        unreadable.emplace_back(path);
    }
    return false;
}

bool ProjectData::DoLoadProjectXml(std::string_view path) {
    // Taken first, so that a save which overtakes this read is noticed later.
    const std::time_t timeBefore = files::ModifiedTime(path);
    const SetupXml::Expectation definition{.accepts = NamesRepositoryRoot};
    XmlResult xml = SetupXml::ReadXml(path, {.mayBeLegacy = true, .accepts = NamesRepositoryRoot});
    if (xml.error == XmlError::NotXml && ProjectData().LoadProject(path)) {
        if (!LoadProject(path)) return false;
    } else {
        // Bytes that no build wrote are a damaged definition, which its backup may replace.
        if (xml.error == XmlError::NotXml) xml = SetupXml::ReadXml(path, definition);
        if (!xml.root) return false;
        ReadDefinition(*xml.root);
        SetStoredName(projectName_, path);
    }
    if (prm.IsCvsRepository() && prm.cvs.GetRepRoot().empty()) prm.cvs.SetRepRoot(CvsUtils::RepositoryRoot(*this));
    prm.ConnectionChanged();
    loadTime_ = timeBefore != 0 ? timeBefore : files::ModifiedTime(path);
    if (!RCSSetup::InvokedFromIis()) AdoptOldWorkFolderValue(*this);
    return true;
}

bool ProjectData::CalcFileName() {
    const int first = GetProjectNum();
    for (int tried = 0; tried < MaxProjects; ++tried) {
        const std::string name = fmt::format("prj{:05}.{}", (first + tried) % MaxProjects, DefinitionExtension);
        const std::string path = JoinPath(RepositoryBase(), name);
        // A backup alone is a lost project that a rescan can still bring back.
        if (files::Exists(path) || files::Exists(BackupName(path))) continue;
        projectFile_ = path;
        return true;
    }
    return false;
}

bool ProjectData::Save(SaveOptionsMask options, bool force) {
    if (IsNull()) return false;
    if (options == CalcSaveOptions) options = force ? SaveAllOptions : pendingSave_;
    if (IsMasterPrj()) return WritePrmData(options);
    if (HasDataFiles(options) && !force && !isOnline_) {
        ShowError(Text::ProjectNotActivated, projectName_);
        return false;
    }
    // An old binary definition holds data for which the XML form has no place.
    const bool holdsData = arcVersion_ != 0 && !RCSSetup::ArcVerGeBuild(arcVersion_, ArcCompatibleVersion);
    if (holdsData && isOnline_ && options.Has(SaveOptions::Definition)) options = SaveAllOptions;
    return SaveProjectXml(options);
}

bool ProjectData::SaveProjectXml(SaveOptionsMask options) {
    if (ProjectUpdated()) {
        ReloadProject();
        ShowError(Text::ProjectUpdatedByAnother, projectName_);
        return false;
    }
    const bool saved = (!options.Has(SaveOptions::Definition) || WriteDefinition()) && WritePrmData(options);
    loadTime_ = ProjectModificationTime();
    return saved;
}

bool ProjectData::WriteDefinition() {
    if (projectFile_.empty() && !CalcFileName()) return false;
    const std::time_t seen = LatestFileTime();
    bool changed = false;
    if (!SetupXml::WriteSafe(DefinitionDocument(), projectFile_, &changed)) return false;
    if (changed) {
        TouchLater(projectFile_, seen);
    } else {
        // Every save leaves a backup, or a definition that never changes would never have one.
        files::Copy(projectFile_, BackupName(projectFile_), files::Existing::ReplaceReadOnly);
    }
    return true;
}

}  // namespace orvane
