#pragma once
// The city of a save, declared once.
#include "records/kind.h"

namespace ternolk::cities {

const records::KindDeclaration& cityKind();

}  // namespace ternolk::cities
