#include "fuzz/Target.h"

#include "orvcore/app/OrvcoreApp.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane::fuzz {

test::TestRepository& Repository() {
    // Never destroyed: stopping the library at exit would come after the end of its own statics.
    static auto* const repository = new test::TestRepository;
    return *repository;
}

std::string InFile(std::string_view name, std::string_view bytes) {
    std::string path = Concat(GetSystemTempFolder(), name);
    test::Put(path, bytes);
    return path;
}

std::pair<std::string_view, std::string_view> Halves(std::string_view bytes) {
    const std::size_t at = bytes.find(Between);
    if (at == std::string_view::npos) return {bytes, {}};
    return {bytes.substr(0, at), bytes.substr(at + Between.size())};
}

void LoadWith(std::string_view path, std::string_view bytes) {
    const std::string root = Repository().Root();
    const std::string pristine = GetSystemTempFolder() + "pristine";
    if (!files::Exists(pristine)) files::DirectoryCopy(root, pristine);

    COrvcoreApp::ExitInstance();
    test::Put(path, bytes);
    RCSSetup::SetLastServerState(true);
    COrvcoreApp::InitInstance();
    if (RCSSetup::SetupLoaded()) ProjectData::GetProject(test::TestRepository::ProjectName);

    files::DirectoryCleanup(root);
    files::DirectoryCopy(pristine, root);
}

}  // namespace orvane::fuzz
