#pragma once

#include <string_view>

namespace orvane {

/// The user's desktop, which knows a program for each kind of document. Tests install their own (see Seam.h).
class Desktop {
public:
    virtual ~Desktop() = default;

    /// Whether a program is associated with the extension of `path`. The file need not exist.
    virtual bool CanOpen(std::string_view path);

    /// Hands a document, given by its Windows path, or a web address to its program, without waiting for it.
    virtual bool Open(std::string_view pathOrAddress);
};

/// `Desktop::Open` of the installed desktop.
bool OpenWithDesktop(std::string_view pathOrAddress);

}  // namespace orvane
