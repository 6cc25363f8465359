#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Xml.h"

namespace orvane {

/// A flat file of named values, such as "SysParam.stp" and "prjprm.stp". It is opened either to be read or to be
/// written afresh, and is replaced and recovered like the other setup files.
class XMLParam {
public:
    enum class Mode { Write = 0, Read = 1 };

    /// For reading, a missing or damaged file is first restored from its backup. Opening to write cannot fail.
    bool Open(std::string_view file, Mode mode);
    /// After `Open` failed: the file is there and may be good but could not be read just now, or it is damaged and
    /// nothing replaced it. It must not be written over.
    bool Unreadable() const { return unreadable_; }

    /// False, leaving `value` as it is, when the file has no such name. A text that is no number reads as 0.
    bool GetField(std::string_view name, std::string& value) const;
    bool GetField(std::string_view name, int& value) const;
    bool SetField(std::string_view name, std::string_view value);
    bool SetField(std::string_view name, int value);

    /// Writes the file, unless it was opened for reading or holds these values already. A failure is shown.
    bool Close();

private:
    std::optional<XmlElement> root_;
    std::string fileName_;
    Mode mode_ = Mode::Read;
    bool unreadable_ = false;
};

}  // namespace orvane
