#pragma once
// A general of the new-general editor's list, declared once: a scenario
// general of D_sce.s8 or a new-general record of svd_sys.sav.
#include "records/kind.h"

namespace ternolk::newgenerals {

const records::KindDeclaration& newGeneralKind();

}  // namespace ternolk::newgenerals
