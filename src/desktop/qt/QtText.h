#pragma once

// Paths and texts are bytes in the local 8-bit encoding; Qt holds them as
// QString.

#include <string>

#include <QString>

namespace kb {

inline QString ToQt(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQt(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

} // namespace kb
