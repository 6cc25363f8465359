#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "platform/TempFiles.h"

// A stand-in for the web component: the library in web-server mode over a real repository, behind the protocol of
// docs/internet-protocol.md.
namespace orvane::peer {

using Right = UserGroup::GroupPermissions;

/// Ends a request; its text is the answer.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};
void Require(bool condition, std::string_view refusal);
void Require(OperationReturnState result, std::string_view refusal);

std::string Say(std::string_view text);
inline std::string Ok() {
    return Say("OK");
}

/// One command of a logged-in user, on a thread that is bound to that user's setup.
class Request {
public:
    using Parameters = std::multimap<std::string, std::string>;

    Request(const Parameters& parameters, std::string sessionFolder)
        : parameters_(parameters), sessionFolder_(std::move(sessionFolder)) {}

    std::string operator[](const std::string& name) const;
    bool Flag(const std::string& name) const { return (*this)[name] == "true"; }

    /// The project that the request names, in which the user must have `right`.
    ProjectData& Project(Right right = Right::Read) const;
    /// The user's folder of passing copies, and a place in it.
    std::string WorkRoot() const { return Project().WorkstationWorkRoot(); }
    std::string WorkPath(std::string_view name) const;
    /// With its status up to date.
    RCSFile Open(std::string_view name) const;
    RCSFile Document(Right right = Right::Read) const;
    /// The names of the project's archived documents in a folder.
    std::vector<std::string> Archived(std::string_view folder, bool recursive) const;

    /// Take what was uploaded under the pack name in `parameter`: as it came, and unpacked.
    Scratch Upload(const std::string& parameter) const;
    Scratch Unpacked(const std::string& parameter) const;
    /// The answers that offer a copy of a file, as it is or packed.
    std::string Offer(std::string_view path) const;
    std::string OfferPacked(std::string_view path) const;
    std::string OfferPackedText(std::string_view text) const;

private:
    const Parameters& parameters_;
    std::string sessionFolder_;
};

using Operations = std::map<std::string, std::string (*)(const Request&), std::less<>>;
Operations DocumentOperations();
Operations ProjectOperations();
Operations TransferOperations();

// What the operations on one document and on many have in common. Each checks the user's rights.

void Retrieve(RCSFile& file, const CheckOutRequest& request);
void ChangeLock(RCSFile& file, bool lock);
/// Makes `content` the passing copy.
void TakeAsWorkFile(const RCSFile& file, std::string_view content);
void Add(RCSFile& file, const CreateRequest& request);
void Store(RCSFile& file, const CheckInRequest& request);

}  // namespace orvane::peer
