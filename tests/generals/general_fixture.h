#pragma once
// A synthetic game folder with one save slot whose generals, forces and new
// generals are set up for the general editor's tests.
#include <initializer_list>
#include <memory>
#include <string>

#include "gamefiles/game_folder.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/general_offsets.h"
#include "gamefiles/owner_offsets.h"
#include "generals/general_record.h"
#include "support/test_support.h"

namespace ternolk::generals::testfx {

inline constexpr int kDigit = 2;  // slot 3
inline constexpr int kSlotK = kDigit + 1;
inline constexpr gamefiles::Slot kSlot = *gamefiles::Slot::fromDigit(kDigit);
inline constexpr int kCurYear = 190;  // the fixture header's year byte 90

struct GeneralFixture {
  testing::FixtureFolder fx;

  GeneralFixture() {
    fx.writeScenario();
    fx.writeSave(kDigit);
    // Owner table: forces 12, 7, 12 again, then no force.
    setForces({12, 7, 12, 68, 30});
  }

  std::filesystem::path saveFile() const { return fx.file(gamefiles::slotFileName(kDigit)); }
  // The session the fixture's folder writes through (a test may give it a journal).
  std::shared_ptr<gamefiles::WriteSession> session = gamefiles::WriteSession::unjournaled();
  gamefiles::GameFolder folder() const { return gamefiles::GameFolder(fx.path(), session); }
  gamefiles::NameLists lists() const { return gamefiles::loadNameLists(folder()); }

  // Byte 3 of owner entries 0..59: the given numbers first, 68 after them.
  void setForces(std::initializer_list<int> forces) {
    int k = 0;
    for (int f : forces) setOwnerForce(k++, f);
    for (; k < 60; ++k) setOwnerForce(k, 68);
  }
  void setOwnerForce(int k, int force) {
    testing::patchFile(saveFile(), gamefiles::save::ownerEntryOffset(k) + 3, Bytes{static_cast<std::uint8_t>(force)});
  }

  GeneralRecord record(int n) const {
    auto b = testing::readFile(saveFile());
    GeneralRecord r{};
    std::copy_n(b.begin() + gamefiles::save::generalOffset(n), kRecordSize, r.begin());
    return r;
  }
  void setRecord(int n, const GeneralRecord& r) {
    testing::patchFile(saveFile(), gamefiles::save::generalOffset(n), Bytes(r.begin(), r.end()));
  }
  LocationEntry location(int n) const {
    auto b = testing::readFile(saveFile());
    LocationEntry e{};
    std::copy_n(b.begin() + gamefiles::save::locationOffset(n), kLocationSize, e.begin());
    return e;
  }
  void setLocationWord(int n, int word) {
    Bytes w(2);
    putU16(w, 0, static_cast<std::uint16_t>(word));
    testing::patchFile(saveFile(), gamefiles::save::locationOffset(n), w);
  }

  // A general as a test sets it up, field by field by name:
  // setGeneral({.number = 42, .force = 12, .statusClass = 1, .officeGrade = 5}).
  struct General {
    int number = 0;
    int force = 68;       // no force
    int statusClass = 0;  // the status's class bits (byte 51) and code (byte 50)
    int statusCode = 0;
    int officeGrade = 0;
    int location = 3;  // city index
  };
  // A sensible record: force, status class/code, office grade, appointment and
  // abilities inside their ranges; carried bytes keep the fixture pattern.
  void setGeneral(const General& g) {
    const int n = g.number, force = g.force, cls = g.statusClass, code = g.statusCode, grade = g.officeGrade;
    const int location = g.location;
    GeneralRecord r = record(n);
    r[0] = static_cast<std::uint8_t>(force);
    r[1] = 80;  // 11 years in service in 190
    for (int i = 2; i <= 10; ++i) r[i] = static_cast<std::uint8_t>(40 + i);
    r[11] = 150;
    r[12] = 200;
    r[50] = static_cast<std::uint8_t>((code << 6) | (grade << 2) | (r[50] & 3));
    r[51] = static_cast<std::uint8_t>((r[51] & 0xFC) | cls);
    r[56] &= 0xC0;
    for (int i = 60; i < 68; ++i) r[i] = 0x9C;  // levels 2 and 5 on every pair
    r[67] &= 0x0F;
    putI16(r, 80, 500);
    setRecord(n, r);
    Bytes loc = testing::readFile(saveFile());
    setLocationWord(n, location * 16 + (loc[gamefiles::save::locationOffset(n)] & 0x0F));
  }

  void addNewGeneral(int block, const std::string& given, int face, int birthStored = 60) {
    fx.setNewGeneral(kDigit, block, "신", given, "", face);
    testing::patchFile(saveFile(), gamefiles::save::newGeneralBlockOffset(block) + 36,
                       Bytes{static_cast<std::uint8_t>(birthStored)});
  }
};

}  // namespace ternolk::generals::testfx
