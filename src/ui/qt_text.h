#pragma once
// UTF-8 text of the cores (names, captions, messages) as Qt text.
#include <QString>
#include <string>
#include <string_view>

namespace ternolk::ui {

inline QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline QString qs(const std::string& s) { return QString::fromStdString(s); }
inline QString qs(const char* s) { return QString::fromUtf8(s); }

}  // namespace ternolk::ui
