#pragma once
// UTF-8 text of the cores (names, captions, messages) as Qt text, and Qt text
// as a path and back (through the portability unit's one UTF-8 conversion).
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/text_path.h"

namespace ternolk::ui {

inline QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline QString qs(const std::string& s) { return QString::fromStdString(s); }
inline QString qs(const char* s) { return QString::fromUtf8(s); }

inline std::filesystem::path toPath(const QString& s) { return platform::pathFromUtf8(s.toStdString()); }
inline QString fromPath(const std::filesystem::path& p) { return QString::fromStdString(platform::utf8Path(p)); }

}  // namespace ternolk::ui
