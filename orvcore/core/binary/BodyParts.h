#pragma once

#include <string_view>

#include "orvcore/core/binary/Descriptor.h"

// The parts of a package that hold the document's text. Each has an RCS archive of its own in the side folder, which
// holds it under the revision numbers of the document.
namespace orvane {

class RevisionStore;

/// Whether `part`, a path inside a package whose file has this extension, is one of them. Case does not matter.
bool IsSpecialXmlBodyFile(std::string_view part, std::string_view extension);

/// Stages the part's text archive with `file` added as `part.revision`.
bool CheckInBodyPart(const RevisionStore& store, const Descriptor::Part& part, std::string_view file);

/// Writes the part to `file`. Fails on a path that would leave the side folder.
bool CheckOutBodyPart(const RevisionStore& store, const Descriptor::Part& part, std::string_view file);

}  // namespace orvane
