#pragma once
// The general of a save, declared once: its keys, labels, ranges, the bytes
// each owns and what each refers to.
#include "records/kind.h"

namespace ternolk::generals {

const records::KindDeclaration& generalKind();

}  // namespace ternolk::generals
