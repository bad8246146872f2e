#pragma once
// System errors: every function of this unit that fails leaves the reason in
// errno, as the C library does (Windows' own error numbers are mapped onto
// the same values), so callers keep one kind of error number.
#include <string>
#include <system_error>

namespace ternolk::platform {

// The error number of a failed std::filesystem call (its code may be
// Windows' own number there).
int errnoOf(const std::error_code& ec);

// The reason in Korean words ("디스크 공간 부족", "권한이 없습니다"); empty
// for an error number without words of its own.
std::string errorReason(int err);

}  // namespace ternolk::platform
