/*
 * Plays a web server to the library's internet client, with each input deciding what the server
 * says. `Seeds` adds a project whose repository is at a local HTTP server, so it must run before
 * `Feed` looks that project up. `Feed` teaches the server an answer and a file, then has the
 * client ask about a document and about the project. The file's bytes also go straight to two
 * readers, without a download. Paths that the server names are checked to lie inside the work
 * root.
 */
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "fuzz/Target.h"
#include "orvcore/core/history/Search.h"
#include "orvcore/pack/Gzip.h"
#include "orvcore/projects/ItemTree.h"
#include "orvcore/remote/internet/IisFileActions.h"
#include "orvcore/remote/internet/IisLsFileCache.h"
#include "orvcore/remote/internet/IisUtils.h"
#include "orvcore/util/PathUtils.h"
#include "platform/CArchive.h"
#include "platform/Strings.h"
#include "platform/Zip.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::fuzz {
namespace {

constexpr std::string_view WorkRoot = "C:\\Web";

/// Gives one answer to every command, and one file to every download: packed, where the name ends in ".gz".
class Parrot {
public:
    Parrot() {
        // Small replies go out at once instead of waiting to be joined with more data, which would
        // slow every input.
        server_.set_tcp_nodelay(true);
        // Without this the server would close a connection after a limited number of requests.
        server_.set_keep_alive_max_count(std::numeric_limits<std::size_t>::max());
        server_.Post(".*", [](const auto&, auto& response) { response.body = "TEXT\nOK"; });
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(mutex_);
            // A request with "op" is a command and gets the answer, whatever its path. Otherwise
            // "Temp/1.gz" gets the compressed file and "Temp/1" the plain one.
            response.body = request.has_param("op") ? answer_ : request.path.ends_with(".gz") ? packed_ : file_;
        });
        // The port is bound here, before the thread starts, so the address is known as soon as the
        // constructor returns.
        address_ = Concat("http://127.0.0.1:", std::to_string(server_.bind_to_any_port("127.0.0.1")), "/Lunder");
        std::thread([this] { server_.listen_after_bind(); }).detach();
    }

    const std::string& Address() const { return address_; }

    // Compressing happens outside the lock. The three texts then change under it together, so a
    // request on a server thread cannot meet a half-made change.
    void Learn(std::string_view answer, std::string_view file) {
        const std::string plain = InFile("reply", file);
        GzCompressFile(plain, plain + ".gz");
        const std::lock_guard lock(mutex_);
        answer_ = answer;
        file_ = file;
        packed_ = test::Content(plain + ".gz");
    }

private:
    httplib::Server server_;
    std::mutex mutex_;
    std::string address_, answer_, file_, packed_;
};

Parrot& Server() {
    static auto* const server = new Parrot;  // Its threads outlive `main`.
    return *server;
}

// A path such as C:\Web\..\x starts with the root and still leaves it, hence the second test.
// Aborting, unlike an exception, cannot be caught by the library code that calls this.
void MustBeInsideRoot(std::string_view path) {
    if (!PathStartsWith(path, WorkRoot) || HasParentComponent(path)) std::abort();
}

void AskAboutDocument(const RemoteFolderParams& server) {
    RCSFile file(Repository().Work("plan.txt"));
    // The server's settings are in place only for these requests and are cleared at the end.
    file.GetPrm().remote = server;
    IisFileActions actions(file);
    ArchiveFacts facts;
    actions.GetHeadInfo(facts);
    actions.GetMergeInfo("Draft", 0);
    actions.CheckOut({.outFile = InFile("revision", {})});
    file.GetPrm().remote = {};
}

void AskAboutProject(ProjectData& project) {
    IisUtils client(project.prm.remote);
    client.DoLogin({"ann", "secret"});
    client.GetMstReport("First", WorkRoot);
    client.Search({.pattern = "rent"}, WorkRoot);

    const std::string out = Workbench();
    client.CoFiles({JoinPath(out, "plan.txt")}, out, {});

    CStrMap<int> listed;
    client.ProjectListInMap(listed, true, WorkRoot, WorkRoot);
    // The names come from the server's reply, so they are checked here as well as in the callback
    // below.
    for (const auto& entry : listed) MustBeInsideRoot(entry.first);

    IisLsFileCache cache(project.prm);
    cache.SetWorkRoot(WorkRoot);
    cache.Recalculate(
        WorkRoot, false, [](std::string_view path, auto&&...) { MustBeInsideRoot(path); }, true);
}

// Gives the readers the bytes even when the answer names no file to download.
void ReadFile(std::string_view bytes) {
    const std::string file = InFile("input", bytes);
    UserGroup::Permissions rights;
    IisUtils::CreateAllStpFiles(file, Workbench(), rights);
    ItemTree projects;
    ProjectData::InitProjectMenuRep(projects, file, "server");
}

}  // namespace

std::vector<std::string> Seeds() {
    // The server must have something to say before a project points at it.
    Server().Learn("TEXT\nOK", {});
    test::TestRepository::AddAltProject("Web", Server().Address() + "/Docs", WorkRoot, [](ProjectPrm& prm) {
        prm.SetRepositoryImplementation(RepositoryImplementation::Internet);
        prm.remote.Host = Server().Address();
        prm.remote.Module = "Docs";
    });

    CArchive found = CArchive::Storing();
    // The count comes before the names, one of which has a leading backslash and the other a
    // forward slash.
    found.WriteDword(2);
    for (const char* name : {"\\plan.txt", "old/rent.txt"}) found.WriteString(name);
    const std::string zip = InFile("seed.zip", {});
    ZipFile(zip, InFile("plan.txt", "one\r\n"));

    // The answer names a path and the file follows the separator: packed("x") has the server
    // compress "x" and serve it for Temp/1.gz. Inputs without a separator leave the file empty.
    const auto packed = [](std::string_view file) { return Concat("FILE\nTemp/1.gz", Between, file); };
    const auto plain = [](std::string_view file) { return Concat("FILE\nTemp/1", Between, file); };
    return {"TEXT\n1 Welcome",
            "EXPIRED\n",
            plain(found.Bytes()),
            plain(test::Content(zip)),
            packed("plan.txt|900|1.2|800|ann|joe|Exp|0|The plan|\r\n\\old/rent.doc|700|1.1|600|joe||dead|1||\r\n"),
            packed("1.1\r\n1.1\r\n1.1.1.1|900|ann||Exp|\r\n1.2|800|joe|joe|Exp|\r\n"),
            packed("-1|Docs|\\C\\Work\\Docs|1\r\n1|old|\\C\\Work\\Docs\\old|0\r\n"),
            packed("Docs|< All Documents >\r\nold|Docs\r\n"),
            packed("***STP = -1\n***STP = prjprm.stp\n<a/>\n\n***STP = UsgData.stp\n***STP = MstData.stp\n"
                   "***STP = StateLst.stp\n")};
}

/// The halves are the server's answer to each command and the file behind it.
void Feed(std::string_view bytes) {
    const auto [answer, file] = Halves(bytes);
    // Must precede the requests below, which would otherwise get the previous input's replies.
    Server().Learn(answer, file);
    ProjectData& project = ProjectData::GetProject("Web", false, /*activate=*/false);
    AskAboutDocument(project.prm.remote);
    AskAboutProject(project);
    ReadFile(file);

    // The sub-projects that the server names last until the library stops.
    if (project.LoadSubProjects()) Restart();
}

}  // namespace orvane::fuzz
