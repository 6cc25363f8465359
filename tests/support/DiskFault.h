#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "platform/FileSeam.h"
#include "platform/Seam.h"

namespace orvane::test {

/// Fails the chosen changes to the file system, as a full disk would, for as long as it lives.
class DiskFault : public FileSeam {
public:
    using Rule = std::function<bool(FileChange change, std::string_view hostPath)>;

    /// Fails every change for which `fails` is true.
    explicit DiskFault(Rule fails) : fails_(std::move(fails)) {}
    /// Fails every change to a host path that holds `part`.
    explicit DiskFault(std::string part)
        : fails_([part = std::move(part)](FileChange, std::string_view path) { return path.find(part) != path.npos; }) {
    }

    bool Allow(FileChange change, std::string_view hostPath) override {
        if (!fails_(change, hostPath)) return true;
        struck_ = true;
        return false;
    }

    /// Whether any change was failed.
    bool Struck() const { return struck_; }

private:
    Rule fails_;
    std::atomic<bool> struck_ = false;
    Installation<FileSeam> installation_{*this};
};

}  // namespace orvane::test
