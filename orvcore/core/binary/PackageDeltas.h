#pragma once

#include <optional>
#include <string_view>

#include "orvcore/core/binary/Descriptor.h"

// The store mode `StoreZippedXmlsDelta`, for Office and OpenDocument files, which are zip packages of many parts.
//
// Of a run of revisions with consecutive numbers the newest is kept as it is. Each older one is a zip in which a part
// that the next revision shares is an empty placeholder, and a body part (see BodyParts.h) is left out. It comes back
// with the same parts, though not as the same zip bytes, and its body parts with CR LF line breaks.
namespace orvane {

class RevisionStore;

/// Stages the package `file` as the payload of `revision`, its body parts, and the zip that is to replace its
/// predecessor's payload. Answers the descriptor to check in, or nothing on failure.
///
/// That descriptor names `StoreCompleteRevision` when a part that was empty no longer is: no placeholder could say so,
/// so the run ends and the predecessor stays whole.
std::optional<Descriptor> CheckInStoreZippedXmlsDelta(const RevisionStore& store, std::string_view revision,
                                                      std::string_view file);

/// A failure leaves `outFile` as it was.
bool CheckOutStoreZippedXmlsDelta(const RevisionStore& store, std::string_view revision, std::string_view outFile);

}  // namespace orvane
