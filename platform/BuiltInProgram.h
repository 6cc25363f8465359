#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Automation.h"

namespace orvane {

/// Answers a program in this process for as long as it lives, as a shell answers a built-in: `SpawnProgram` calls it,
/// on the caller's thread, for that file name in any folder and any case. The latest of one name holds.
class BuiltInProgram {
public:
    /// Takes the command line after the program's name and gives the exit status.
    using Main = std::function<int(std::string_view parameters)>;

    BuiltInProgram(std::string_view fileName, Main main);
    ~BuiltInProgram();
    BuiltInProgram(const BuiltInProgram&) = delete;
    BuiltInProgram& operator=(const BuiltInProgram&) = delete;

    /// `program` is a file name or a path.
    static std::optional<Main> Find(std::string_view program);

private:
    std::string fileName_;
    Main main_;
};

/// A program offered as an automation object, for hosts that may not start processes.
class ProgramServer : public AutomationObject {
public:
    /// Takes the command line after the program's name and gives the exit status.
    virtual int Run(std::string_view parameters) = 0;
};

}  // namespace orvane
