#pragma once
// The item definition of the scenario file, with its owner in a save, declared once.
#include "records/kind.h"

namespace ternolk::items {

const records::KindDeclaration& itemKind();

}  // namespace ternolk::items
