#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvcore/util/PathUtils.h"
#include "platform/Strings.h"
#include "tests/support/NamesAlikeStory.h"
#include "tests/support/RunOrvane.h"
#include "tests/support/TestRepository.h"

namespace orvane::test {

/// For a fixture whose users each work in the folder C:\Work\`folder` of their own home in `repository`: `orvane`
/// there, and the ways in that the shared stories take.
class WorkFolders {
protected:
    /// `repository` may be a member of the fixture that is made after this part of it.
    explicit WorkFolders(const TestRepository& repository, std::string folder = "Docs")
        : repository_(repository), folder_(std::move(folder)) {}

    /// All that `orvane` writes at a user's workstation, and "FAILED" after that unless it succeeds.
    std::string Orvane(const std::string& name, std::vector<std::string> arguments) const {
        return RunOrvane(repository_, name, At(name), std::move(arguments));
    }
    /// The Windows path of something in a user's work folder.
    std::string At(const std::string& name, std::string_view relative = {}) const {
        return JoinPath(repository_.Path(Concat("homes/", name, "/drive_c/Work/", folder_)), relative);
    }

    /// A file in a user's work folder, and a command there, as one text or each stream apart.
    WorkFileAt WorkFile() const {
        return [this](const std::string& name, std::string_view file) { return At(name, file); };
    }
    OrvaneAt Told() const { return OrvaneIn(repository_, WorkFile()); }
    SaidAt Apart() const { return SaidIn(repository_, WorkFile()); }

private:
    const TestRepository& repository_;
    std::string folder_;
};

}  // namespace orvane::test
