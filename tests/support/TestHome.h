#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::test {

/// Sets an environment variable, or with no value unsets it, for as long as it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

/// A folder on the host that is removed with all it holds. Its Windows path is on drive `Z:`, which every home shares.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    /// The Windows path of the folder, or of something below it.
    std::string Path(std::string_view relative = {}) const;
    /// The same as a host path. `relative` takes either slash.
    std::string HostPath(std::string_view relative = {}) const;

private:
    std::string hostPath_;
};

/// A fresh sandbox whose folder "home" is the Orvane home, with `user` logged on, for as long as it lives.
class TestHome : public Sandbox {
public:
    explicit TestHome(const std::string& user = "ann");

private:
    ScopedEnvironment home_;
    ScopedEnvironment user_;
    ScopedEnvironment desktopData_;
};

/// Writes a file, creating its folder and replacing even a read-only one. Fails the test when it cannot.
void Put(std::string_view path, std::string_view content);
/// The bytes of a file, or "<unreadable>".
std::string Content(std::string_view path);
/// The host path of a Windows path, for a stock program. Fails the test when there is none.
std::string OnHost(std::string_view path);

}  // namespace orvane::test
