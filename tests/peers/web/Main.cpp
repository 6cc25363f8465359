// Serves the repository of its Orvane home at http://127.0.0.1:PORT/lunder, and prints the port.
// A session is a folder of the web root's "Sessions", and expires with it. "Operations.log" names each command.

#include <csignal>
#include <iostream>
#include <mutex>
#include <thread>

#include <httplib.h>
#include <unistd.h>

#include "orvcore/app/OrvcoreApp.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "tests/peers/web/Request.h"

namespace orvane::peer {
namespace {

constexpr std::string_view WebRoot = "C:\\Web";
constexpr std::string_view Expired = "EXPIRED\n";
constexpr int HttpNotFound = 404;

// A name without any separator can still lead out of the folder, as ".." does, so the last test is
// needed beside the search for separators.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/") == name.npos && StaysInsideFolder(name);
}

// Answers the requests of all server threads. The table of operations is filled before serving
// starts and only read afterwards, so it needs no lock; `mutex_` guards the sessions and the
// turns. Work for one user is done under that user's turn.
class Component {
public:
    Component() {
        // Merging does not replace an operation whose name is already in the table.
        operations_.merge(ProjectOperations());
        operations_.merge(TransferOperations());
    }

    std::string Command(const httplib::Request& http, httplib::Response& response) {
        const std::string operation = http.get_param_value("op");
        // Logged before any check, so refused and unknown commands appear too.
        files::Append(JoinPath(WebRoot, "Operations.log"), operation + '\n');
        try {
            // Login comes before the session lookup, because it is what creates the session.
            if (operation == "LoginEx") return Login(http, response);
            const std::optional<Session> session = SessionOf(http);
            if (!session) return std::string(Expired);
            // ServerWork ignores its request and may therefore come without the user's name. Other
            // operations must name the user who logged in.
            Require(operation == "ServerWork" || http.get_param_value("IDWorker") == session->user,
                    "That is not the user of this session.");
            const auto handler = operations_.find(operation);
            Require(handler != operations_.end(), "Unknown operation.");

            // Held until the handler has returned. Setting the user and running the operation
            // belong together: another request of the same user must not come between them.
            const std::lock_guard turn(TurnOf(session->user));
            std::string error;
            if (!RCSSetup::SetExternalUser(session->user, error, true)) return Say(error);
            return handler->second(Request(http.params, session->folder));
        } catch (const Refusal& refusal) {
            return Say(refusal.what());
        }
    }

    std::string Upload(const httplib::Request& http) {
        const std::optional<Session> session = SessionOf(http);
        if (!session) return std::string(Expired);
        const std::string name = http.get_param_value("name");
        return IsPlainName(name) && files::Write(JoinPath(session->folder, name), http.body) ? Ok() : Say("Refused.");
    }

    /// Each file can be fetched once, and only in the session that was offered it.
    std::optional<std::string> Download(const httplib::Request& http, const std::string& name) {
        const std::optional<Session> session = SessionOf(http);
        if (!session || !IsPlainName(name)) return std::nullopt;
        // The Scratch takes over the file and removes it at the end of this statement, after Read
        // has copied the content. This is what limits a file to one fetch.
        return files::Read(Scratch(JoinPath(session->folder, name)).Path());
    }

private:
    struct Session {
        std::string user;
        std::string folder;
    };

    std::string Login(const httplib::Request& http, httplib::Response& response) {
        const std::string user = http.get_param_value("IDWorker");
        // Login sets the user as Command does, so it takes the same turn.
        const std::lock_guard turn(TurnOf(user));
        std::string error;
        if (user.empty() || !RCSSetup::SetExternalUser(user, error, true) ||
            !RCSSetup::TheSetup().IsValidUser(user, http.get_param_value("pass"), error)) {
            return Say("0 " + error);
        }
        const std::string sessions = JoinPath(WebRoot, "Sessions");
        files::CreateDirectory(sessions);
        // Release stops the Scratch from removing the folder, which has to outlast this call as
        // the home of the session.
        const std::string folder = Scratch::NewFolder("id", sessions).Release();
        const std::string cookie = "session=" + GetNameOfPath(folder);
        response.set_header("Set-Cookie", cookie + "; Path=/lunder");

        // Taken while the turn is held. The reverse never happens: TurnOf frees `mutex_` before
        // its caller waits for the turn, so the two cannot block each other.
        const std::lock_guard lock(mutex_);
        sessions_[cookie] = {user, folder};
        return Say("1");
    }

    std::optional<Session> SessionOf(const httplib::Request& http) {
        const std::lock_guard lock(mutex_);
        // The whole header, such as "session=id1", is the key, so a header that carries a second
        // cookie finds no session. The result is a copy and stays usable after the lock is gone.
        const auto found = sessions_.find(http.get_header_value("Cookie"));
        if (found == sessions_.end() || !files::IsFolder(found->second.folder)) return std::nullopt;
        return found->second;
    }

    /// A user has one setup and one folder of passing copies, so their requests take turns. Other users' do not wait.
    std::mutex& TurnOf(const std::string& user) {
        const std::lock_guard lock(mutex_);
        // Creates the mutex on first use. A std::map does not move its entries and none is erased
        // here, so the reference stays valid after the lock is released. Lower case makes "USER"
        // and "user" share a turn.
        return turns_[ToLower(user)];
    }

    Operations operations_ = DocumentOperations();
    std::mutex mutex_;
    std::map<std::string, Session> sessions_;  ///< By cookie.
    std::map<std::string, std::mutex> turns_;
};

void Route(httplib::Server& server, Component& component) {
    using In = const httplib::Request&;
    using Out = httplib::Response&;
    server.Get("/lunder/asp/inc/ProcessCommand.asp",
               [&](In in, Out out) { out.set_content(component.Command(in, out), "text/plain"); });
    server.Post("/lunder/asp/uploader.asp",
                [&](In in, Out out) { out.set_content(component.Upload(in), "text/plain"); });
    // The pattern also matches names with slashes; Download turns these down, and the client gets
    // the same 404 as for a missing file.
    server.Get("/lunder/Temp/(.+)", [&](In in, Out out) {
        if (const auto content = component.Download(in, in.matches[1])) {
            out.set_content(*content, "application/octet-stream");
        } else {
            out.status = HttpNotFound;
        }
    });
}

}  // namespace
}  // namespace orvane::peer

int main() {
    using namespace orvane;
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    // Blocked before any thread starts, because threads inherit the mask. Otherwise the signal
    // could end the process from another thread instead of waiting for sigwait.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    host::SetIdentity({.commandLine = "w3wp.exe", .isWebServer = true});
    files::CreateDirectory(peer::WebRoot);
    ProductKey(Hive::Machine).SetString(RCSSetup::WebrootEntry, peer::WebRoot);
    const COrvcoreApp library;

    static constexpr std::size_t Threads = 24;
    peer::Component component;
    httplib::Server server;
    // The server takes ownership of the raw pointer. A request that waits for its user's turn
    // keeps its thread, so the pool must leave room for other users.
    server.new_task_queue = [] { return std::make_unique<httplib::ThreadPool>(Threads).release(); };
    server.set_tcp_nodelay(true);
    peer::Route(server, component);
    // Printed only once the port is bound, and flushed by endl so that a waiting reader sees it at
    // once.
    std::cout << server.bind_to_any_port("127.0.0.1") << std::endl;
    // The detached thread uses `server` by reference. That holds because main never returns and so
    // never destroys its locals.
    std::thread([&] { server.listen_after_bind(); }).detach();

    int received = 0;
    sigwait(&stop, &received);
    // An orderly stop would wait for every idle connection to time out.
    ::_exit(0);
}
