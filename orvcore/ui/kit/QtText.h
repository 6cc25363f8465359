#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QColor>
#include <QString>

#include "platform/TextEntry.h"

// Between the library's texts and colours and Qt's.
namespace orvane {

inline QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline QString ToQt(const TextEntry& entry) {
    return ToQt(entry.text);
}
inline std::string FromQt(const QString& text) {
    return text.toStdString();
}

/// The library's colours are 0x00BBGGRR.
inline QColor ToQtColour(std::uint32_t colour) {
    return QColor(qBlue(colour), qGreen(colour), qRed(colour));
}
inline std::uint32_t FromQtColour(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.blue() << 16 | colour.green() << 8 | colour.red());
}

}  // namespace orvane
