#include "cli_common.h"

namespace ternolk::cli {

int cmdCity(const Invocation&) { return usage("아직 지원하지 않는 명령입니다: city"); }

}  // namespace ternolk::cli
