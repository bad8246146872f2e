// The change flag, the key rule and the leave rule every editor shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/change_rule.h"
#include "editing/list_search.h"

using namespace ternolk;
using editing::Key;
using editing::LeaveAnswer;

namespace {

// An editor whose save can be made to fail; counts the saves it made.
class FakeEditor : public editing::ChangeTracking {
public:
  bool saveFails = false;
  int saves = 0;

protected:
  // The flag is cleared on success alone. The failing path returns before that, so the editor
  // still counts as changed and the user's edits are not taken for saved.
  Status saveShown() override {
    if (saveFails) return Error{ErrorKind::ReadOnly, "svd_00.sav 파일에 쓸 수 없습니다."};
    ++saves;
    clearChanged();
    return Status::success();
  }
};

}  // namespace

TEST(KeyRule, CharactersBackspaceDeleteAndEnterCountShortcutsAndMovesDoNot) {
  const struct {
    Key key;
    bool counts;
  } cases[] = {
      {{Key::Kind::Character, false}, true}, {{Key::Kind::Backspace, false}, true},
      {{Key::Kind::Delete, false}, true},    {{Key::Kind::Enter, false}, true},
      {{Key::Kind::Other, false}, false},    {{Key::Kind::Character, true}, false},  // Ctrl+C, Ctrl+A
      {{Key::Kind::Delete, true}, false},    {{Key::Kind::Other, true}, false},
  };
  for (const auto& c : cases) {
    // A new editor for each case, because the flag stays set once a key has counted.
    FakeEditor e;
    EXPECT_EQ(editing::keyCountsAsEdit(c.key), c.counts) << int(c.key.kind) << " shortcut " << c.key.shortcut;
    EXPECT_EQ(e.keyTyped(c.key), c.counts);
    EXPECT_EQ(e.changed(), c.counts);
  }
  FakeEditor pasted;
  // Pasted text may arrive without a counting key, since a shortcut does not count, so the text
  // edit itself has to set the flag.
  pasted.textEdited();
  EXPECT_TRUE(pasted.changed());
}

TEST(LeaveRule, WithoutChangesEveryAnswerLeavesAndNothingIsSaved) {
  for (auto answer : {LeaveAnswer::Save, LeaveAnswer::Discard, LeaveAnswer::Stay}) {
    FakeEditor e;
    EXPECT_FALSE(e.mustAskBeforeLeaving());
    // With nothing changed the answer has no effect: even Save leaves without calling saveShown,
    // as the count of 0 shows.
    const auto r = e.leave(answer);
    EXPECT_TRUE(r.left);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(e.saves, 0);
  }
}

TEST(LeaveRule, TheThreeAnswersWithChanges) {
  const struct {
    LeaveAnswer answer;
    bool saveFails;
    bool left;
    bool changedAfter;
    int saves;
    bool error;
  } cases[] = {
      {LeaveAnswer::Save, false, true, false, 1, false},     // 예
      {LeaveAnswer::Save, true, false, true, 0, true},       // 예, but the file cannot be written: stay
      {LeaveAnswer::Discard, false, true, false, 0, false},  // 아니오
      {LeaveAnswer::Discard, true, true, false, 0, false},  {LeaveAnswer::Stay, false, false, true, 0, false},  // 취소
  };
  for (const auto& c : cases) {
    FakeEditor e;
    e.saveFails = c.saveFails;
    e.keyTyped({Key::Kind::Character});
    ASSERT_TRUE(e.mustAskBeforeLeaving());
    const auto r = e.leave(c.answer);
    SCOPED_TRACE(int(c.answer));
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(bool(r), c.left);
    EXPECT_EQ(e.changed(), c.changedAfter);
    EXPECT_EQ(e.saves, c.saves);
    ASSERT_EQ(r.error.has_value(), c.error);
    if (c.error) {
      EXPECT_NE(r.error->message.find("svd_00.sav"), std::string::npos);
    }
  }
}

TEST(ListSearch, FirstEntryContainingTheTextIgnoringAsciiCase) {
  const std::vector<std::string> names = {"유비", "관우", "조조", "Cao Ren", "조운", "장비"};
  // Both 조조 and 조운 contain the text, and the lower index wins.
  EXPECT_EQ(editing::findFirstContaining(names, "조"), 2);
  EXPECT_EQ(editing::findFirstContaining(names, "운"), 4);
  EXPECT_EQ(editing::findFirstContaining(names, "cAO"), 3);
  // The empty text is contained in any name, so it finds entry 0, but an empty list still has
  // nothing to find.
  EXPECT_EQ(editing::findFirstContaining(names, ""), 0);
  EXPECT_FALSE(editing::findFirstContaining(names, "손권").has_value());
  EXPECT_FALSE(editing::findFirstContaining({}, "").has_value());
  // Only ASCII letters fold: a Hangul byte sequence is never altered.
  EXPECT_EQ(editing::lowerAscii("ABC조z"), "abc조z");
}
