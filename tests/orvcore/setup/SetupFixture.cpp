/*
 * Builds and tears down the static RCSSetup state that the setup tests share, and plays restarts
 * and second processes on it. Constructor and destructor bracket each test, Restart drops the
 * setup in memory and reads it back, and LoadedSetup saves a master file before the test body
 * begins.
 */
#include "tests/orvcore/setup/SetupFixture.h"

#include <cstdio>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "orvcore/app/PlugIns.h"
#include "platform/NamedMutex.h"
#include "platform/Strings.h"

namespace orvane::test {

BareWorkstation::BareWorkstation() {
    host::SetIdentity({.commandLine = "folioman.exe"});
    InstallPlugIns();
}

BareWorkstation::~BareWorkstation() {
    RCSSetup::gnuMutex.reset();
    RCSSetup::EndExternalUsers();
    // Tests may have turned this process into a web server, so the desktop identity returns before
    // the setup is freed.
    host::SetIdentity({.commandLine = "folioman.exe"});
    RCSSetup::FreeSetup(true);
}

RCSSetup* BareWorkstation::Restart() {
    RCSSetup::FreeSetup();
    return RCSSetup::LoadSetup(true, false);
}

void BareWorkstation::InAnotherProcess(const std::function<void()>& steps) {
    // Text still buffered at the fork would be printed by both processes.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        RCSSetup::FreeSetup();
        steps();
        // _exit neither flushes stdio nor runs the destructors of the objects copied from the
        // parent.
        std::fflush(nullptr);
        ::_exit(HasFailure());
    }
    // Remains -1, and so fails the expectation, if there was no child to wait for.
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(status, 0) << "in the other process";
}

std::string BareWorkstation::PutProgram(std::string_view folder, std::string_view name, std::string_view script) {
    const std::string file = Concat(folder, "\\", name);
    Put(file, Concat("#!/bin/sh\n", script, "\n"));
    ::chmod(OnHost(file).c_str(), 0755);
    // The script is stored without the extension that the returned path carries.
    return file + ".exe";
}

void BareWorkstation::Edit(const std::string& file, std::string_view from, std::string_view to) {
    const std::string content = Content(file);
    ASSERT_THAT(content, ::testing::HasSubstr(std::string(from)));
    Put(file, ReplaceAll(content, from, to));
}

void LoadedSetup::SetUp() {
    RCSSetup::NewSetup().repositoryRoot = root;
    ASSERT_TRUE(Loaded().SaveMaster()) << user.Transcript();
    ASSERT_TRUE(Restart()) << user.Transcript();
}

}  // namespace orvane::test
