/*
 * Gives a test its own folder and environment and puts things back afterwards. A TestHome builds
 * its Sandbox base first and then sets variables that name folders inside it; destruction runs the
 * other way, so the variables are restored before the folder goes. The free functions take Windows
 * paths and report trouble to the running test.
 */
#include "tests/support/TestHome.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/HostPath.h"

namespace orvane::test {

namespace {

void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
    // localtime_r need not look at TZ again by itself, so a change in either direction is
    // announced here.
    if (name == "TZ") ::tzset();
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    // Copied before the change, as setenv may invalidate the pointer. An unset variable leaves
    // previous_ empty, and the destructor then unsets it again.
    if (const char* previous = std::getenv(name_.c_str())) previous_ = previous;
    SetEnvironment(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    SetEnvironment(name_, previous_);
}

Sandbox::Sandbox() : hostPath_(std::filesystem::canonical(std::filesystem::temp_directory_path()) / "orvXXXXXX") {
    // mkdtemp replaces the six X characters in place, so hostPath_ then holds the real name.
    if (!::mkdtemp(hostPath_.data())) throw std::runtime_error("cannot create " + hostPath_);
}

Sandbox::~Sandbox() {
    // With an error code, remove_all reports a failed deletion without throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(hostPath_, ignored);
}

std::string Sandbox::Path(std::string_view relative) const {
    return "Z:" + ToBackslashes(HostPath(relative));
}

std::string Sandbox::HostPath(std::string_view relative) const {
    return relative.empty() ? hostPath_ : hostPath_ + "/" + ToSlashes(relative);
}

TestHome::TestHome(const std::string& user)
    : home_("ORVANE_HOME", HostPath("home")),
      user_("LOGNAME", user),
      desktopData_("XDG_DATA_HOME", HostPath("desktop")) {}

void Put(std::string_view path, std::string_view content) {
    EXPECT_TRUE(CreateFolderOfFile(path) && ForceDeleteFile(path) && files::Write(path, content))
        << path << ": " << files::LastErrorText();
}

std::string Content(std::string_view path) {
    return files::Read(path).value_or("<unreadable>");
}

std::string OnHost(std::string_view path) {
    const auto hostPath = ToHostPath(path);
    EXPECT_TRUE(hostPath) << path << " has no host path";
    return hostPath.value_or("");
}

}  // namespace orvane::test
