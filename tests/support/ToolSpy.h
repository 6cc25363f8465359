#pragma once

#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/Strings.h"
#include "tests/support/TestHome.h"

namespace orvane::test {

/// Real programs in the place of viewers, difference displays and merge tools. Each tells how it was called.
class ToolSpy {
public:
    explicit ToolSpy(const Sandbox& sandbox) : sandbox_(sandbox) {
        EXPECT_EQ(mkfifo(Pipe().c_str(), S_IRWXU), 0);
        calls_.open(Pipe(), std::ios::in | std::ios::out);
    }

    /// `work` is shell code, which may set the exit `status`. Returns the program's host path.
    std::string Install(std::string_view path, std::string_view work = {}) const {
        Put(path, Concat("#!/bin/sh\nstatus=0\n", work, "\n{ printf '[%s]' \"$@\"; echo; } > '", Pipe(),
                         "'\nexit $status\n"));
        chmod(OnHost(path).c_str(), S_IRWXU);
        return OnHost(path);
    }

    /// Waits for a tool to have run, and gives each of its arguments in brackets, without the sandbox's path.
    std::string NextCall() {
        std::string line;
        std::getline(calls_, line);
        return ReplaceAll(line, sandbox_.HostPath() + "/", "");
    }

private:
    std::string Pipe() const { return sandbox_.HostPath("calls"); }

    const Sandbox& sandbox_;
    std::fstream calls_;
};

}  // namespace orvane::test
