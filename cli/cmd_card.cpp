// newgeneral card export / import: a general of the new-general editor's list
// as a PNG card, and a card back into a general with its two face pictures.
#include <iostream>
#include <memory>

#include <QGuiApplication>

#include "cards/card_picture.h"
#include "cards/card_store.h"
#include "cli_common.h"
#include "cli_json.h"
#include "newgenerals/newgeneral_store.h"
#include "platform/text_path.h"

namespace ternolk::cli {

namespace {

using cards::Import;
using newgenerals::NewGeneralValues;

// Drawing text needs a GUI application; the command line has no screen. Qt's
// own notices (a missing runtime folder) mean nothing to the user here.
class OffscreenGui {
public:
  OffscreenGui() {
    // Qt allows one application object per process, so an existing one is used and app_ stays
    // empty.
    if (QGuiApplication::instance()) return;
    // Installed before the application is built, because its construction can already print
    // notices. The handler is not put back afterwards, so later Qt messages in this process are
    // dropped too.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }

private:
  int argc_ = 3;
#ifdef _WIN32
  // On Windows the offscreen platform's font database (FreeType) reads Qt's
  // own fonts folder, not Windows' fonts: without the program's fonts beside
  // it, Korean text would come out as boxes. The minimal one opens no window
  // either and, with its fonts enabled, uses Windows' font database: the
  // system's Korean fonts and the ones the theme registers from beside the
  // program.
  char arg0_[12] = "ternolk-cli", arg1_[10] = "-platform", arg2_[24] = "minimal:enable_fonts";
#else
  char arg0_[12] = "ternolk-cli", arg1_[10] = "-platform", arg2_[10] = "offscreen";
#endif
  char* argv_[4] = {arg0_, arg1_, arg2_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

// A value as `newgeneral show` gives it.
json valueJson(const NewGeneralValues& v, const std::string& key) {
  if (key == "skills") return skillNames(v.skills);
  if (key == "tactics") return v.tactics;
  if (key == "surname" || key == "given_name" || key == "courtesy_name") return cards::keyText(v, key);
  return v[*newgenerals::newGeneralRowOf(key)];
}

int exportCard(const Context& ctx, int position, const std::string& file) {
  const auto folder = ctx.folder();
  auto source = cards::cardOfGeneral(folder, position);
  if (!source) return fail(source.error());
  auto palette = cards::readFacePalette(folder);
  if (!palette) return fail(palette.error());
  OffscreenGui gui;
  auto png = cards::cardPng(source->card, *palette);
  if (!png) return fail(png.error());
  if (auto s = cards::writeCardFile(platform::pathFromUtf8(file), *png, folder); !s) return usage(s.error().message);
  return kExitOk;
}

// Gives one entry per changed key, then always one entry for each of the two pictures. An import
// that changes nothing still yields two entries, both with "changed" false.
json changesJson(const Import& plan) {
  json out = json::array();
  for (const auto& key : plan.changedKeys)
    out.push_back({{"position", plan.entry.position},
                   {"key", key},
                   {"before", valueJson(plan.before, key)},
                   {"after", valueJson(plan.after, key)}});
  const std::pair<const char*, const Bytes*> pictures[] = {{"large-face", &plan.largeBefore},
                                                           {"small-face", &plan.smallBefore}};
  for (const auto& [kind, before] : pictures) {
    // The matching after picture is chosen by address, which works because the array holds
    // pointers to the plan's own members and not copies.
    const Bytes& after = before == &plan.largeBefore ? plan.largeAfter : plan.smallAfter;
    int differing = 0;
    // Counts the positions whose byte differs: 1 2 3 against 1 5 4 gives 2. The loop runs over the
    // after picture, so the before picture must be at least as long.
    for (std::size_t i = 0; i < after.size(); ++i) differing += (*before)[i] != after[i];
    out.push_back({{"position", plan.entry.position},
                   {"key", "picture"},
                   {"picture", kind},
                   {"face", plan.face},
                   {"changed", differing > 0},
                   {"pixels_changed", differing}});
  }
  return out;
}

int importCard(const Context& ctx, int position, const std::string& file, int face, bool dryRun) {
  // The card is the user's file: anything wrong with it is exit 2.
  auto card = cards::readCardFile(platform::pathFromUtf8(file));
  if (!card) return usage(card.error().message);
  const auto folder = ctx.folder();
  auto plan = cards::planImport(folder, position, *card, face);
  if (!plan) return fail(plan.error());
  // As the import window warns: the face's other users change with it.
  if (const auto warning = cards::sharedFaceWarning(folder, face, position); !warning.empty())
    std::cerr << "주의: " << warning << '\n';
  if (!dryRun)
    if (auto s = cards::writeImport(folder, *plan); !s) return fail(s.error());
  const json changes = changesJson(*plan);
  if (ctx.json) {
    printJson(changes);
    return kExitOk;
  }
  for (const auto& c : changes) {
    if (c["key"] == "picture") {
      if (c["changed"].get<bool>())
        std::cout << c["picture"].get<std::string>() << " " << face << ": 그림 " << c["pixels_changed"].get<int>()
                  << "점 바뀜\n";
    } else {
      std::cout << c["key"].get<std::string>() << ": " << plainText(c["before"]) << " → " << plainText(c["after"])
                << '\n';
    }
  }
  if (plan->changesNothing()) std::cout << "바뀌는 것이 없습니다\n";
  return kExitOk;
}

struct ExportArgs {
  int position = 0;
  std::string file;
};
struct ImportArgs {
  int position = 0;
  std::string file;
  int face = 0;
  bool dryRun = false;
};

}  // namespace

CLI::App* addCardCommands(CLI::App& app, Context& ctx) {
  auto* newgeneral = findGroup(app, "newgeneral");
  if (!newgeneral) return nullptr;
  auto* group = addGroup(*newgeneral, ctx, "card", "장수 카드: 얼굴과 값을 담은 PNG 그림");

  auto ex = std::make_shared<ExportArgs>();
  auto* exportCmd = addCommand(group, "export", "목록 위치 P의 장수를 카드(PNG)로 FILE에 씁니다");
  addNumberArgument(exportCmd, "P", ex->position, 0, newgenerals::kFirstSystemPosition + 99, "목록 위치");
  addTextArgument(exportCmd, "FILE", ex->file, "쓸 카드 파일 (.png)");
  setAction(exportCmd, ctx, [&ctx, ex] { return exportCard(ctx, ex->position, ex->file); });

  auto im = std::make_shared<ImportArgs>();
  auto* importCmd =
      addCommand(group, "import", "카드 FILE의 값을 목록 위치 P의 장수에 쓰고, 카드의 두 얼굴 그림을 얼굴 F로 씁니다");
  addNumberArgument(importCmd, "P", im->position, 0, newgenerals::kFirstSystemPosition + 99, "목록 위치");
  addTextArgument(importCmd, "FILE", im->file, "읽을 카드 파일");
  addNumberArgument(importCmd, "--face", im->face, gamefiles::kMinFace, gamefiles::kMaxFace, "얼굴 번호");
  addFlag(importCmd, "--dry-run", im->dryRun, "쓰지 않고 바뀔 값만 보여 줍니다");
  addJsonFlag(importCmd, ctx);
  setAction(importCmd, ctx, [&ctx, im] { return importCard(ctx, im->position, im->file, im->face, im->dryRun); });
  return group;
}

}  // namespace ternolk::cli
