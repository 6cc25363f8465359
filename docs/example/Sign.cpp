// sign FILE: locks a text document, adds a line to its latest revision and checks it in.
#include <iostream>

#include <orvcore/app/OrvcoreApp.h>
#include <orvcore/core/file/RcsFile.h>
#include <platform/Files.h>
#include <platform/HostPath.h>

int main(int argc, char** argv) {
    using namespace orvane;
    if (argc != 2) return 2;
    const COrvcoreApp library;  // loads this workstation's repository
    RCSFile file(FromHostPath(argv[1]));
    file.UpdateStatus(false);
    const bool upToDate = file.Status() == RCSStatus::Archived;  // nobody's lock, and no edits to lose
    const bool done = upToDate && Succeeded(file.CheckOut({.changeLock = true, .lock = true})) &&
                      files::Append(file.WorkFileName(), "Signed.\n") && Succeeded(file.CheckIn({.message = "Sign"}));
    std::cout << file.GetStatus() << ' ' << file.GetHeadRevNum() << '\n';
    return done ? 0 : 1;
}
