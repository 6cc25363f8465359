/*
 * Adds a user to the repository's setup, for an administrator only. A name that is there already
 * is refused, with the command by which that user joins a project.
 */
#include "orvcore/setup/RcsSetup.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"

namespace orvane::cli {
namespace {

class UserAdd : public Verb {
public:
    void Describe(Syntax& syntax) override { syntax.Operand("NAME", name_, "The user's log-on name"); }

    std::string_view Misuse() const override { return name_.empty() ? "a user needs a name" : ""; }

    bool Run(Workspace&) override {
        RCSSetup& setup = RCSSetup::TheSetup();
        if (!setup.currentUserIsAdmin) return Fail("only an administrator of the repository can add a user");
        // Converts name_ in place and before the lookup, so that the check, the new entry and the
        // messages all use the same spelling.
        RCSSetup::ConvertUserName(name_, setup.lowerCaseNames);

        if (setup.users.contains(name_)) {
            return Fail(Concat(name_, " is a user of the repository ", DisplayPath(setup.repositoryRoot),
                               " already; they join a project there with 'orvane init --repository ",
                               DisplayPath(setup.repositoryRoot), " --project NAME'"));
        }
        std::string error;
        // If CreateUser fails and leaves the error empty, the general text takes its place, so
        // that the failure is still explained.
        if (!setup.CreateUser(name_, {}, {}, error, true)) return Fail(error.empty() ? "cannot save the users" : error);
        Print("Added the user " + name_);
        return true;
    }

private:
    std::string name_;
};

}  // namespace

std::unique_ptr<Verb> MakeUserAdd() {
    return std::make_unique<UserAdd>();
}

}  // namespace orvane::cli
