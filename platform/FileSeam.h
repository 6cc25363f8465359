#pragma once

#include <string_view>

namespace orvane {

enum class FileChange { Create, Write, Sync, Rename, Delete, MakeFolder, RemoveFolder, SetAttributes };

/// Every change that the library makes to the file system is announced here first. A test installs its own
/// (see Seam.h) to fail a chosen change as a full disk would, or to kill the process just before it.
class FileSeam {
public:
    virtual ~FileSeam() = default;
    /// False fails the change. For a rename the path is the new name.
    virtual bool Allow(FileChange /*change*/, std::string_view /*hostPath*/) { return true; }
    /// False has the file system of `hostFolder` refuse to make a file without a name, as some do.
    virtual bool TakesUnnamedFiles(std::string_view /*hostFolder*/) { return true; }
    /// False has the file system of `hostPath` refuse a rename that must replace nothing, as network file systems do.
    virtual bool RenamesWithoutReplacing(std::string_view /*hostPath*/) { return true; }
};

/// Asks the installed seam; after a refusal `errno` and `files::LastError` say that the disk is full.
bool MayChange(FileChange change, std::string_view hostPath);

}  // namespace orvane
