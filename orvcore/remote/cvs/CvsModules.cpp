// Checking a project out, creating folders on the server, and importing.

#include <algorithm>
#include <set>

#include "orvcore/core/file/FileList.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/CvsTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "runners/cvs/Entries.h"
#include "runners/cvs/WorkFiles.h"

namespace orvane {
namespace {

using enum OperationReturnState;

// Inside the CVS folder of the work root. Its whole content is the project's name, which
// `ValidateOrvaneProjectRoot` writes and `ValidOrvaneProjectRoot` compares.
std::string MarkerFile(const ProjectData& project) {
    return project.WorkstationWorkRoot() + "/CVS/Entries.ORVANEExtra";
}

/// `path` without `tail`, if that is how it ends. A module's name may occur earlier in a path by chance.
std::string HeadBefore(std::string_view path, std::string_view tail) {
    // The added "/" lets only a whole last component match, whatever its case or kind of slash:
    // "C:\app\app" without "app" gives "C:\app", while "C:\myapp" does not end in "/app" and goes
    // to `GetPathHead`.
    if (!EndsWithNoCase(ToSlashes(path), "/" + ToSlashes(tail))) return CvsUtils::GetPathHead(path, tail);
    return std::string(path.substr(0, path.size() - tail.size() - 1));
}

/// Takes a folder out of its parent's entries.
void Forget(std::string_view folder) {
    const auto [parent, name] = SplitPath(folder);
    // The entries are saved only when they did name the folder.
    if (cvs::Entries entries(parent); entries.ForgetFolder(name)) Verify(entries.Save());
}

// Does not descend into a CVS folder once it is found, nor follow links, which could lead out of
// the tree or round in a circle.
void FindAdminFolders(const std::string& folder, std::set<std::string>& found) {
    for (const files::Entry& entry : files::Find(folder, "*")) {
        if (!entry.isFolder || entry.isLink) continue;
        if (entry.name == "CVS") {
            found.insert(JoinPath(folder, entry.name));
        } else {
            FindAdminFolders(JoinPath(folder, entry.name), found);
        }
    }
}

// `GetImportCommand` takes this set before an import and again after a failed one; the difference
// is what the import left behind.
std::set<std::string> AdminFoldersBelow(std::string_view folder) {
    std::set<std::string> found;
    FindAdminFolders(std::string(folder), found);
    return found;
}

}  // namespace

bool CvsUtils::ValidWorkFolder(std::string_view folder) {
    return cvs::IsWorkFolder(folder);
}

bool CvsUtils::ValidFileName(std::string_view path) {
    // The leading "/" lets a relative path match as well: "CVS/Entries" becomes "/cvs" and is
    // refused, while "src/mycvs/a.c" becomes "/src/mycvs" and passes.
    const std::string folder = "/" + ToLower(ToSlashes(GetFolderOfPath(path)));
    Verify(!folder.ends_with("/cvs.adm"));
    return !folder.ends_with("/cvs") && folder.find("cvs/base", 2) == std::string::npos;
}

bool CvsUtils::ValidRepositoryDirName(std::string_view name) {
    return !Contains(ToLower(name), "cvs.adm") && !EqualsNoCase(name, "cvsroot");
}

// Runs "co" in `parent`, so the files land in `parent`/`module`. An empty branch, or the trunk's
// name, asks for no revision and so sets no sticky tag.
bool CvsUtils::CoModule(std::string_view parent, std::string_view module, std::string_view branch, bool unixLineEnds) {
    files::CreateDirectory(parent);
    Call checkOut{{"co"}, parent};
    if (unixLineEnds) checkOut.arguments.emplace_back(cvs::UnixLineEndsOption);
    if (!branch.empty() && branch != ProjectData::GetTrunkName()) {
        checkOut.arguments.insert(checkOut.arguments.end(), {"-r", std::string(branch)});
    }
    checkOut.arguments.push_back(NameArgument(ToSlashes(module)));
    // A call that counts as successful is still a failure here when its messages say that
    // something "has disappeared".
    return Succeeded(SafeCallCvs(checkOut)) && Verify(!Contains(GetLastError(), "has disappeared"));
}

// `ask` governs both the question beforehand and the error message afterwards. Without it a
// failure shows only in the result; a user who declines gets false and no error message.
bool CvsUtils::PrjCo(const ProjectData& project, bool ask) {
    if (ask && !Message(Severity::Information, Text::DownloadCvsProject).YesIsSafe().Ask()) return false;
    const std::string workRoot = project.WorkstationWorkRoot();
    // A work root that does not end in the module's name is not where the files have gone.
    if (CoModule(HeadBefore(workRoot, GetModule()), GetModule(), project.GetCurrentBranchSymName(),
                 project.prm.unixWorkFiles) &&
        Verify(ValidWorkFolder(workRoot))) {
        return true;
    }
    if (ask) {
        ShowError(Text::CvsCheckOutFailed, Format(Text::CvsCheckOutDetails, CvsRoot().Shown(), GetModule(), workRoot),
                  GetLastError());
    }
    return false;
}

// AlreadyDone means that the work root is checked out and its marker names this project. A work
// root that is checked out but has no marker, or another project's, is not fetched again: it only
// gets the marker, and the result is Success.
OperationReturnState CvsUtils::DoPrjCo(ProjectData& project) {
    if (!Verify(!project.IsNull())) return Failure;
    CvsUtils& connection = project.prm.cvs;
    if (!ValidWorkFolder(project.WorkstationWorkRoot())) {
        if (!connection.PrjCo(project, true)) return Failure;
    } else if (ValidOrvaneProjectRoot(project)) {
        return AlreadyDone;
    }
    connection.session_.freshCheckOut = true;
    ValidateOrvaneProjectRoot(project);
    return Success;
}

bool CvsUtils::ValidOrvaneProjectRoot(const ProjectData& project) {
    // A marker that cannot be read compares unequal to any name, so such a root counts as not yet
    // validated.
    return files::Read(MarkerFile(project)) == project.ProjectName();
}

void CvsUtils::ValidateOrvaneProjectRoot(const ProjectData& project) {
    Verify(CreateFolderOfFile(MarkerFile(project)) && files::Write(MarkerFile(project), project.ProjectName()));
    const std::string dataFiles = ToBackslashes(Concat(project.WorkstationWorkRoot(), StpRepDir));
    // The parent's entries lose the data folder only after it is gone from the disk; if the
    // removal fails, they go on naming it.
    if (files::RemoveDirectory(dataFiles)) Forget(dataFiles);
}

// Imports an empty scratch folder, so that no files come with the new module. The scratch folder
// is checked first: without one, the import is not run.
bool CvsUtils::CreateModule(const ConnectionString& root, std::string_view module) {
    const Scratch empty = Scratch::NewFolder("cvstmp");
    const Call import{
        .arguments = {"import", NameArgument(module), "-mcreate"}, .folder = empty.Path(), .launch = Launch::Program};
    return Verify(static_cast<bool>(empty)) && Succeeded(DoCallCvs(import, root));
}

bool CvsUtils::CreateCvsModuleTree(const ConnectionString& root, std::string_view module) {
    const std::string path = ToSlashes(module);
    // Parents come before children: "a/b/c" creates "a", then "a/b", and the line after the loop
    // "a/b/c". The search starts at 1, so that a leading slash does not yield an empty name. The
    // first failure ends the walk, and the folders made before it stay.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (!CreateModule(root, path.substr(0, slash))) return false;
    }
    return CreateModule(root, path);
}

OperationReturnState CvsUtils::AddRcsFile(std::string_view folder, std::string_view name, const ConnectionString& root,
                                          bool binary, std::string_view line) {
    if (!Verify(!folder.empty() && !name.empty())) return Failure;
    const std::string path = JoinPath(folder, name);
    // "add" needs something in the work folder to add, so a missing file is created empty. One
    // that exists keeps its content.
    if (!files::Exists(path) && !(CreateFolderOfFile(path) && files::Append(path, {}))) return Failure;

    Call add{{"add"}, folder};
    // "-kb" stores the file as binary, without keyword expansion or conversion of line ends.
    if (binary) add.arguments.emplace_back("-kb");
    if (!line.empty()) add.arguments.emplace_back(line);
    add.arguments.push_back(NameArgument(name));
    return DoCallCvs(add, root);
}

bool CvsUtils::CreateModuleByAdd(const ConnectionString& root, std::string_view name, std::string_view parent) {
    // The folder must exist locally before "add" can register it, hence this order.
    return files::CreateDirectory(JoinPath(parent, name)) && Succeeded(AddRcsFile(parent, name, root, false));
}

bool CvsUtils::CreateCvsModuleTreeByAdd(const ConnectionString& root, std::string_view relative,
                                        std::string_view workPath) {
    const std::vector<std::string_view> parts = Tokens(relative, "\\/");
    if (parts.empty()) return false;
    // With `relative` "sub/inner" and `workPath` "C:\w\sub\inner" the base is "C:\w". The loop
    // then adds "sub" unless it is a work folder already, and "inner" is added last; that last add
    // alone decides the result.
    std::string base = HeadBefore(workPath, relative);
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string folder = JoinPath(base, parts[i]);
        if (!ValidWorkFolder(folder)) CreateModuleByAdd(root, parts[i], base);
        base = folder;
    }
    return CreateModuleByAdd(root, parts.back(), base);
}

bool CvsUtils::CreateNewFolder(std::string_view path) {
    if (LoginRequired()) Verify(DoLoginTo(false));
    const std::string tail = GetPathTail(path, GetModule());
    // A tail equal to the whole path means that nothing was cut off, and the module itself is then
    // the folder to create.
    const std::string relative = tail == path ? GetModule() : tail;
    if (GetUserOptions().useCvsCreateFolderByAdd) return CreateCvsModuleTreeByAdd(CvsRoot(), relative, path);

    Verify(CreateCvsModuleTree(CvsRoot(), relative));
    // An import does not turn its source into a work folder. The new folder is therefore checked
    // out to a scratch place, and just its CVS folder is copied to `path`, which leaves the files
    // already there alone.
    const Scratch checkOut = Scratch::NewFolder("cvstmp");
    return checkOut && CoModule(checkOut.Path(), relative, {}, true) &&
           Verify(files::DirectoryCopy(checkOut / (relative + "\\CVS"), JoinPath(path, "CVS")));
}

void CvsUtils::PrepareFolder(std::string_view folder) {
    if (!folder.empty() && !ValidWorkFolder(folder)) CreateNewFolder(folder);
}

OperationReturnState CvsUtils::GetImportCommand(std::string_view folder, std::string_view module,
                                                std::string_view message, std::string_view binaryExtensions) {
    // Cleared below once the server has refused the options; from then on the call fails here,
    // without running anything.
    if (!settings_.extendedImport) return Failure;
    // "-I!" empties the list of ignored names, so that the import takes files which CVS would pass
    // over by default. "-ICVS" has to follow it, or it would be cleared too.
    Call import{{"import", "-C", "-I!", "-ICVS"}, folder};
    std::vector<std::string>& arguments = import.arguments;
    if (GetProjectData().prm.unixWorkFiles) arguments.emplace_back(cvs::UnixLineEndsOption);
    // Only extensions closed by a ";" count: "png;zip;" gives "*.png" and "*.zip", "png;zip" only
    // "*.png". Without any ";" `rfind` gives npos, npos + 1 is 0, and the list is empty.
    for (const std::string_view extension : Tokens(binaryExtensions.substr(0, binaryExtensions.rfind(';') + 1), ";")) {
        arguments.insert(arguments.end(), {"-W", Concat("*.", extension, " -k 'b'")});
    }
    const std::string target = module.empty() ? GetPathTail(folder, GetModule()) : std::string(module);
    arguments.insert(arguments.end(), {"-m", std::string(message.empty() ? RCSFile::GetInitialRevisionDscr() : message),
                                       "-n", NameArgument(target), "start"});

    // Has to be taken before the import runs, so that the clean-up spares the CVS folders that
    // were there already.
    const std::set<std::string> earlier = AdminFoldersBelow(folder);
    if (Succeeded(CallCvs(import))) {
        UpdateFolder(folder);
        return Success;
    }
    // Only this message switches the extended import off; after any other failure the next call
    // tries it again.
    if (Contains(GetLastError(), "cvs server: invalid option")) settings_.extendedImport = false;
    for (const std::string& admin : AdminFoldersBelow(folder)) {
        // For a new "C:\w\sub\CVS" this removes that folder and then takes "sub" out of the
        // entries of "C:\w".
        if (!earlier.contains(admin) && Verify(files::RemoveDirectory(admin))) Forget(GetFolderOfPath(admin));
    }
    return Failure;
}

bool CvsUtils::ImportFolder(ProjectData& project, std::string_view folder, const FileList& files) {
    if (folder.empty() || !project.prm.IsCvsRepository()) return false;
    std::string extensions;
    for (RCSFile* const file : files) {
        const std::string entry = GetFileExtension(file->WorkFileName()) + ";";
        // The semicolons on both sides make whole extensions compare: after "xpng;" the entry
        // "png;" is still added, since ";xpng;" does not contain ";png;". One binary file is
        // enough to have its extension imported as binary for the whole folder.
        if (file->IsBinary() && !Contains(";" + extensions, ";" + entry)) extensions += entry;
    }
    return Succeeded(project.prm.cvs.GetImportCommand(folder, {}, {}, extensions));
}

}  // namespace orvane
