#pragma once
// The describers this folder holds: the pictures' words and the words of a
// kind declared by plain rows alone. Each kind's module names its own
// (generals/general_module.h, …); the registry of kinds composes them all.
#include <vector>

#include "history/describe.h"
#include "records/kind.h"

namespace ternolk::changes {

void describePictures(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);
// A kind's records in the one file its declaration names, by its plain rows.
void describeDeclared(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                      const records::KindDeclaration& kind);

}  // namespace ternolk::changes
