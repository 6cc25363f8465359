/*
 * Turns the parameters of one web request into checked projects, paths and documents, and results
 * into text answers. The checks throw a Refusal, so the helpers return only on success. Names from
 * the request pass through Inside before they become paths, and documents are reached through
 * Project, which checks the right. Files travel through the session folder: Upload takes them from
 * it, and the Offer methods put copies there.
 */
#include "tests/peers/web/Request.h"

#include <optional>

#include "orvcore/pack/FilePacker.h"
#include "orvcore/remote/internet/IisUtils.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane::peer {
namespace {

std::string Inside(std::string_view root, std::string_view name) {
    const std::optional<std::string> path = IisUtils::WorkPathOf(root, name);
    Require(path.has_value(), "The name leaves its folder.");
    return *path;
}

// Only the last part of the path goes into the answer: a copy at /srv/s1/out7 is offered as
// Temp/out7.
std::string FileAnswer(std::string_view path) {
    return "FILE\nTemp/" + GetNameOfPath(path);
}

}  // namespace

void Require(bool condition, std::string_view refusal) {
    if (!condition) throw Refusal(std::string(refusal));
}

// Only Failure refuses; every other state passes.
void Require(OperationReturnState result, std::string_view refusal) {
    Require(result != OperationReturnState::Failure, refusal);
}

std::string Say(std::string_view text) {
    return Concat("TEXT\n", text);
}

// A missing parameter and an empty one both read as an empty string, so callers cannot tell them
// apart.
std::string Request::operator[](const std::string& name) const {
    const auto found = parameters_.find(name);
    return found == parameters_.end() ? std::string() : found->second;
}

ProjectData& Request::Project(Right right) const {
    const std::string name = (*this)["project"];
    Require(!name.empty() && ProjectData::ProjectExists(name), "There is no such project.");
    ProjectData& project = ProjectData::GetProject(name, true);
    Require(project.prm.SupportedByLunder() && project.HasPermission(right), "You lack the right to do that.");
    return project;
}

std::string Request::WorkPath(std::string_view name) const {
    return Inside(WorkRoot(), name);
}

// Both paths come from the same name, and each is refused if it leaves its own root. Project is
// asked with its default, so only Read is checked here; Document asks for more.
RCSFile Request::Open(std::string_view name) const {
    RCSFile file(WorkPath(name), Inside(Project().RepositoryRoot(), name) + RCSSetup::TheSetup().sysParam.rcsSuffix);
    file.UpdateStatus(false);
    return file;
}

RCSFile Request::Document(Right right) const {
    RCSFile file = Open((*this)["fileName"]);
    // A sub-project may grant less than the project that was named.
    Require(file.GetProjectData().HasPermission(right), "You lack the right to do that.");
    return file;
}

std::vector<std::string> Request::Archived(std::string_view folder, bool recursive) const {
    const std::string root = Project().RepositoryRoot();
    const std::string archives = folder.empty() ? root : Inside(root, folder);
    const std::string suffix = RCSSetup::TheSetup().sysParam.rcsSuffix;
    std::vector<std::string> names;
    for (const files::Entry& entry : files::Find(archives, "*")) {
        const std::string name = JoinPath(folder, entry.name);
        // With a suffix of ,v the archive docs/plan.txt,v is listed as docs/plan.txt.
        if (!entry.isFolder && name.ends_with(suffix)) names.push_back(name.substr(0, name.size() - suffix.size()));
        if (!entry.isFolder || !recursive || Contains(entry.name, suffix + ",f")) continue;
        // The recursion passes the name relative to the repository root, not to the folder just
        // searched, so names from each depth share one root.
        for (std::string& below : Archived(name, true)) names.push_back(std::move(below));
    }
    return names;
}

Scratch Request::Upload(const std::string& parameter) const {
    const std::string path = Inside(sessionFolder_, (*this)[parameter]);
    Require(files::IsFile(path), "Nothing was uploaded under that name.");
    return Scratch(path);
}

Scratch Request::Unpacked(const std::string& parameter) const {
    Scratch content = Scratch::NewFile("in");
    Require(FilePacker().Unpack(Upload(parameter).Path(), content.Path()), "The upload is damaged.");
    return content;
}

std::string Request::Offer(std::string_view path) const {
    const std::string copy = GetTempName(sessionFolder_, "out");
    Require(files::Copy(path, copy), "There is no such file.");
    return FileAnswer(copy);
}

std::string Request::OfferPacked(std::string_view path) const {
    const std::string copy = GetTempName(sessionFolder_, "out", ".gz");
    Require(FilePacker().Pack(path, copy), "There is no such file.");
    return FileAnswer(copy);
}

std::string Request::OfferPackedText(std::string_view text) const {
    const Scratch file = Scratch::NewFile("out");
    Require(files::WriteText(file.Path(), text), "The answer cannot be written.");
    // The packed copy is complete before this scratch file goes out of scope.
    return OfferPacked(file.Path());
}

}  // namespace orvane::peer
