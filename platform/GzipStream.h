#pragma once

namespace orvane {

class File;

/// Writes the gzip, at level 6, of all that is left of `source`.
bool WriteGzipped(File& source, File& target);

/// Writes the content of all that is left of `source`; what is not gzip at all is copied as it is.
/// False when the data is damaged or ends early.
bool WriteGunzipped(File& source, File& target);

}  // namespace orvane
