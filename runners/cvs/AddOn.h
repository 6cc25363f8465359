#pragma once

#include <string>
#include <string_view>
#include <vector>

// The CVS add-on. The library speaks its own dialect of CVS, with Windows paths and line ends; the add-on translates it
// for the stock `cvs` program. docs/runners.md describes its commands.
//
// There are two ways in. With both, argument 0 is "-d" and the connection string, and a name that begins with "-" has
// to come as "./-name". Both write the error file anew on every run, and give 0 for success.
namespace orvane::cvs {

inline constexpr std::string_view ProgramName = "vhcvs.exe";
/// Where "vhcvs.exe" writes its errors.
inline constexpr std::string_view ErrorFile = "c:/cvserr.log";
/// For technical support, when its "log" fails: what the server answered, and what the client complained of.
inline constexpr std::string_view LogAnswerFile = "C:\\Temp\\rlog.txt";
inline constexpr std::string_view LogComplaintFile = "C:\\Temp\\Tlog.txt";

/// The launcher: commands that answer with text.
class Launcher {
public:
    /// Without an output file the output is dropped.
    void SetFiles(std::string_view outputFile, std::string_view errorFile);
    /// Options for `cvs` as a whole, such as "-z3", may stand between argument 0 and the command.
    int launchCVS(std::string_view folder, const std::vector<std::string>& arguments) const;

private:
    std::string outputFile_;
    std::string errorFile_;
};

/// "vhcvs.exe": commands about one work file, which answer as the RCS runner does. Argument 0 also carries "|" and the
/// folder. The parameter string is that of `JoinParameters`.
int Run(std::string_view parameterString);

/// From now on this process answers `ProgramName` itself.
void RegisterAddOn();

/// The password of the commands that this thread runs while the object lives. It travels apart from the connection
/// string, whose ";pass=" stays empty, so that it may hold any character and reaches no trace or process argument.
class PrivatePassword {
public:
    explicit PrivatePassword(std::string_view password);
    ~PrivatePassword();
    PrivatePassword(const PrivatePassword&) = delete;
    PrivatePassword& operator=(const PrivatePassword&) = delete;

private:
    std::string previous_;
};

}  // namespace orvane::cvs
