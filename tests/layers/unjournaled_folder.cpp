// A folder that writes game files without a journal exists in test builds
// alone. Built against the shipped programs' headers (no TERNOLK_TEST_HOOKS):
// with ASK_UNJOURNALED, asking for one must not compile, and without it the
// file states that no session writes without a journal, so a folder's
// refusal cannot be switched off. With the test hooks the same request
// compiles (the failure is for the reason named, not a typo).
#include <memory>

#include "gamefiles/game_folder.h"

namespace gf = ternolk::gamefiles;

#ifdef ASK_UNJOURNALED
gf::GameFolder writableWithoutHistory() { return gf::GameFolder("game", gf::WriteSession::unjournaled()); }
#endif

#ifndef TERNOLK_TEST_HOOKS
static_assert(!gf::WriteSession::writesWithoutJournal(), "the shipped programs write only through a journal");
#endif

// Every way the programs have to make a folder compiles, and none of them writes without a journal.
gf::GameFolder made() { return gf::GameFolder("game"); }
gf::GameFolder inSession(gf::WriteJournal* journal) {
  return gf::GameFolder("game", std::make_shared<gf::WriteSession>(journal, true));
}
