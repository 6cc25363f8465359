/*
 * Turns the library's connection string into the root that the stock program takes, or throws
 * `CommandError`. The string is cut into method, options and the rest; a local root goes its own
 * way, while for a server the options are filtered, the address is checked and the pieces are
 * joined again. ":pserver;port=2402:ann@host:/repo" becomes ":pserver:ann@host:2402/repo".
 */
#include "runners/cvs/StockRoot.h"

#include <algorithm>
#include <optional>

#include "runners/CommandError.h"

namespace orvane::cvs {

using runners::CommandError;

namespace {

std::string_view StockMethod(std::string_view method) {
    if (method == "pserver") return method;
    if (method == "ssh" || method == "server" || method == "ext") return "ext";
    throw CommandError(
        Concat("the access method \"", method, "\" is not available on this system; use pserver or ssh"));
}

std::string LocalRoot(std::string_view root) {
    // A path with a volume is translated and may have no counterpart on the host; any other is
    // taken as it is. Either way it must then begin with a slash.
    const std::optional<std::string> hostPath = NamesVolume(root) ? ToHostPath(root) : std::string(root);
    if (!hostPath || !hostPath->starts_with('/')) throw CommandError(Concat(root, " is not the full path of a folder"));
    return ":local:" + *hostPath;
}

struct Options {
    std::string stock;  ///< Each behind its ";".
    std::string port;
};

Options ReadOptions(std::string_view text) {
    Options options;
    for (const std::string_view option : Tokens(text, ";")) {
        // Without an equals sign the whole option is the name and its value is empty.
        const std::size_t equals = std::min(option.find('='), option.size());
        const std::string name = ToLower(Trim(option.substr(0, equals)));
        if (name == "cvs_rsh" || name == "cvs_server") {
            throw CommandError(Concat("the connection option ", ToUpper(name), " names a program and is not allowed"));
        }
        if (name == "port") {
            // The cut starts at the equals sign, so "port = 2402" leaves "= 2402", trimmed to
            // "2402". A later port replaces an earlier one.
            options.port = Trim(option.substr(equals), "= ");
        } else if (name != "pass" && !name.empty()) {
            options.stock += Concat(";", Trim(option));
        }
    }
    return options;
}

/// `address` is "user@host:port" with only the host required.
std::string StockAddress(std::string_view address, std::string_view portOption) {
    // Without an "@" the search gives `npos`, and adding 1 wraps it to 0: the user is empty and
    // the host is the whole address.
    const std::size_t hostBegin = address.rfind('@') + 1;
    const std::string_view user = address.substr(0, hostBegin);
    const std::string_view host = address.substr(hostBegin);
    // A ":" would begin a password, and a "-" an option of ssh.
    if (Contains(user, ":") || user.starts_with('-') || host.empty() || host.starts_with('-') ||
        Contains(address, "/")) {
        throw CommandError("the user or host name is not valid");
    }
    // A port in the address wins over the option. With neither, the address ends in a bare colon,
    // which the root needs before its path.
    return Contains(host, ":") ? std::string(address) : Concat(address, ":", portOption);
}

}  // namespace

std::string StockRoot(std::string_view connection) {
    // Both searches start behind the leading colon. Without options they find the same place, and
    // the options' text is empty.
    const std::size_t methodEnd = connection.find_first_of(";:", 1);
    const std::size_t optionsEnd = connection.find(':', 1);
    if (!connection.starts_with(':') || optionsEnd == std::string_view::npos) {
        throw CommandError("the connection string is not valid");
    }
    const std::string_view method = connection.substr(1, methodEnd - 1);
    const std::string_view rest = connection.substr(optionsEnd + 1);
    if (method == "local") return LocalRoot(rest);

    const Options options = ReadOptions(connection.substr(methodEnd, optionsEnd - methodEnd));
    // The address ends at the first colon followed by a slash, so the colon of "host:2402:/repo"
    // that precedes the port is passed over.
    const std::size_t addressEnd = rest.find(":/");
    if (addressEnd == std::string_view::npos) throw CommandError("the CVS root must begin with \"/\"");
    return Concat(":", StockMethod(method), options.stock, ":", StockAddress(rest.substr(0, addressEnd), options.port),
                  rest.substr(addressEnd + 1));
}

}  // namespace orvane::cvs
