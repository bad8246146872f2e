// Must not compile: a Status or Result dropped on the floor is a failure
// nobody heard of. Built once with DROP_STATUS and once with DROP_RESULT,
// each build is expected to fail.
#include "gamefiles/result.h"

ternolk::Status save();
ternolk::Result<int> load();

void caller() {
#ifdef DROP_STATUS
  save();
#endif
#ifdef DROP_RESULT
  load();
#endif
}
