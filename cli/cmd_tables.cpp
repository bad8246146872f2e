// export, import and set --where: every record of a kind through the roster
// table, the same core the table window uses.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>

#include "cli_common.h"
#include "cli_json.h"
#include "records/field_table.h"
#include "tables/csv.h"
#include "tables/csv_file.h"
#include "kinds/kind_registry.h"
#include "tables/record_table.h"
#include "platform/text_path.h"

namespace ternolk::cli {

namespace {

// The user's CSV file. A file that cannot be used is a bad argument (exit 2),
// not a game file problem.
Result<Bytes> readCsvFile(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(platform::pathFromUtf8(path), ec);
  if (ec) return usageError("CSV 파일을 읽을 수 없습니다: " + path);
  // Larger files are refused by the reader's limit without being read whole.
  const tables::CsvLimits limits;
  if (size > limits.maxBytes)
    return usageError("CSV 파일이 너무 큽니다 (" + std::to_string(size) + "바이트, 최대 " +
                      std::to_string(limits.maxBytes) + "바이트): " + path);
  std::ifstream in(platform::pathFromUtf8(path), std::ios::binary);
  if (!in) return usageError("CSV 파일을 읽을 수 없습니다: " + path);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return usageError("CSV 파일을 읽을 수 없습니다: " + path);
  return bytes;
}

using tables::KindModule;
using tables::SlotUse;

// The kind's table with slot `slot` (0: none given).
Result<std::unique_ptr<tables::RecordTable>> open(const Context& ctx, const KindModule& kind, int slot) {
  return tables::openTable(kind, ctx.folder(), slot ? std::optional(slotNumbered(slot)) : std::nullopt);
}

int exportTable(const Context& ctx, const KindModule& t, int slot, const std::string& file) {
  auto table = open(ctx, t, slot);
  if (!table) return fail(table.error());
  // The user's file, as picture export: a refusal exits 2.
  const auto path = platform::pathFromUtf8(file);
  if (auto st = tables::checkExportTarget(ctx.folder(), path); !st) return usage(st.error().message);
  const std::string csv = tables::exportCsv(**table);
  if (auto st = tables::writeFileWhole(path, csv); !st) return usage(st.error().message);
  return kExitOk;
}

int importTable(const Context& ctx, const KindModule& t, int slot, const std::string& file, bool dryRun) {
  auto bytes = readCsvFile(file);
  if (!bytes) return fail(bytes.error());
  auto table = open(ctx, t, slot);
  if (!table) return fail(table.error());
  tables::RecordTable& tb = **table;
  const auto result = tables::importCsv(tb, *bytes);
  if (!result.faults.empty()) {
    for (const auto& f : tables::faultLines(result)) std::cerr << f << '\n';
    return kExitUsage;
  }
  if (!dryRun)
    if (auto st = tb.save(); !st) return fail(st.error());
  const std::string& keyName = tb.columns()[0].key;
  if (ctx.json) {
    json out = json::array();
    for (const auto& c : result.changes) {
      const auto& col = tb.columns()[c.column];
      out.push_back({{"row", c.fileRow},
                     {keyName, tb.rowKey(c.row)},
                     {"key", col.key},
                     {"before", cellJson(col, c.before)},
                     {"after", cellJson(col, c.after)}});
    }
    printJson(out);
    return kExitOk;
  }
  for (const auto& c : result.changes)
    std::cout << "행 " << c.fileRow << " " << tb.recordWord() << " " << tb.rowKey(c.row) << " "
              << tb.columns()[c.column].key << ": " << c.before << " → " << c.after << '\n';
  std::cout << (dryRun ? "바뀔 칸 " : "바뀐 칸 ") << result.changes.size() << "개"
            << (dryRun ? " (아무것도 쓰지 않았습니다)" : "") << '\n';
  return kExitOk;
}

void addTo(CLI::App& app, Context& ctx, const KindModule& t) {
  CLI::App* group = findGroup(app, std::string(t.command()));
  if (!group) return;
  struct Args {
    int slot = 0;
    std::string file;
    bool dryRun = false;
  };
  auto ex = std::make_shared<Args>();
  auto* exportCmd = addCommand(group, "export", "모든 레코드를 CSV 파일로 씁니다 (UTF-8, 엑셀에서 열 수 있음)");
  if (t.slot != SlotUse::None) addSlotOption(exportCmd, ex->slot, t.slot == SlotUse::Required);
  // A pipe, device or folder is refused while parsing, before the folder's lock is waited for.
  addTextArgument(exportCmd, "FILE", ex->file, "쓸 CSV 파일", [](const std::string& file) {
    auto st = tables::checkExportKind(platform::pathFromUtf8(file));
    return st ? std::string() : st.error().message;
  });
  setAction(exportCmd, ctx, [&ctx, ex, t = &t] { return exportTable(ctx, *t, ex->slot, ex->file); });

  auto im = std::make_shared<Args>();
  auto* importCmd = addCommand(group, "import", "CSV 파일의 값을 검사해 바뀐 칸만 씁니다");
  if (t.slot != SlotUse::None) addSlotOption(importCmd, im->slot, t.slot == SlotUse::Required);
  addTextArgument(importCmd, "FILE", im->file, "읽을 CSV 파일 (UTF-8 또는 CP949)");
  addFlag(importCmd, "--dry-run", im->dryRun, "쓰지 않고 바뀔 칸만 보여 줍니다");
  addJsonFlag(importCmd, ctx);
  setAction(importCmd, ctx, [&ctx, im, t = &t] { return importTable(ctx, *t, im->slot, im->file, im->dryRun); });
}

}  // namespace

int setWhere(const Context& ctx, const KindModule& t, int slot, const Assignments& where, const Assignments& set,
             bool one) {
  auto table = open(ctx, t, slot);
  if (!table) return fail(table.error());
  tables::RecordTable& tb = **table;
  auto rows = tb.rowsWhere(where);
  if (!rows) return fail(rows.error());
  if (one && rows->empty()) return usage(tb.recordWord() + " " + where.front().second + "번이 없습니다");
  std::vector<tables::CellEdit> edits;
  for (const auto& [key, value] : set) {
    const int c = tb.columnOf(key);
    if (c < 0)
      return usage("알 수 없는 키입니다: " + key + "\n키 목록: ternolk-cli " + std::string(t.command()) +
                   " set --help");
    for (int r : *rows) edits.push_back({r, c, value, r, c});
  }
  auto faults = tb.apply(edits);
  if (!faults.empty()) {
    for (const auto& f : faults)
      std::cerr << tb.recordWord() << " " << tb.rowKey(f.row) << (f.key.empty() ? "" : " (" + f.key + ")") << ": "
                << f.message << '\n';
    return kExitUsage;
  }
  if (auto st = tb.save(); !st) return fail(st.error());
  if (one) return kExitOk;
  if (ctx.json) printJson({{"matched", rows->size()}});
  else std::cout << "맞는 " << tb.recordWord() << " " << rows->size() << "개\n";
  return kExitOk;
}

std::optional<int> showText(const Context& ctx, const KindModule& kind, int slot, std::int64_t key,
                            const std::string& heading) {
  auto table = open(ctx, kind, slot);
  if (!table) return fail(table.error());
  const tables::RecordTable& tb = **table;
  const int row = tb.rowOf(key);
  if (row < 0) return std::nullopt;
  std::cout << heading << '\n';
  for (int c = 1; c < tb.columnCount(); ++c) {
    const auto& col = tb.columns()[c];
    std::cout << "  " << col.label << " (" << col.key << "): " << tb.displayText(row, c) << '\n';
  }
  return kExitOk;
}

int listText(const Context& ctx, const KindModule& kind, int slot, std::initializer_list<std::string_view> keys) {
  auto table = open(ctx, kind, slot);
  if (!table) return fail(table.error());
  const tables::RecordTable& tb = **table;
  std::vector<int> columns;
  for (auto key : keys) columns.push_back(tb.columnOf(std::string(key)));
  if (keys.size() == 0)
    for (int c = 0; c < tb.columnCount(); ++c) columns.push_back(c);
  for (std::size_t i = 0; i < columns.size(); ++i) std::cout << (i ? "\t" : "") << tb.columns()[columns[i]].label;
  std::cout << '\n';
  for (int r = 0; r < tb.rowCount(); ++r) {
    for (std::size_t i = 0; i < columns.size(); ++i) std::cout << (i ? "\t" : "") << tb.displayText(r, columns[i]);
    std::cout << '\n';
  }
  return kExitOk;
}

json showDocument(const tables::RecordTable& table, int row) {
  json doc = json::object();
  for (int c = 0; c < table.columnCount(); ++c)
    doc[table.columns()[c].key] = cellJson(table.columns()[c], table.cell(row, c));
  return doc;
}

namespace {

// list, show and set of a kind from its table alone: a kind the program
// gains is on the command line with its module.
void addRecordCommands(CLI::App& app, Context& ctx, const KindModule& kind) {
  const std::string word(kind.word());
  auto* group = addGroup(app, ctx, std::string(kind.command()), word + " 목록, 보기와 고치기");
  struct Args {
    int slot = 0;
    long long key = 0;
  };
  auto args = std::make_shared<Args>();
  const auto slotOption = [&kind, args](CLI::App* cmd) {
    if (kind.slot != SlotUse::None) addSlotOption(cmd, args->slot, kind.needsSlot());
  };
  const records::KindDeclaration& decl = kind.kind();
  // Keys are record numbers or list positions: the table says which it has.
  constexpr int kLastKey = 1 << 20;

  auto* list = addCommand(group, "list", "모든 " + word + "의 값 (show와 같은 문서의 배열)");
  slotOption(list);
  addJsonFlag(list, ctx);
  setAction(list, ctx, [&ctx, &kind, args] {
    if (!ctx.json) return listText(ctx, kind, args->slot);
    auto table = open(ctx, kind, args->slot);
    if (!table) return fail(table.error());
    json docs = json::array();
    for (int r = 0; r < (*table)->rowCount(); ++r) docs.push_back(showDocument(**table, r));
    printJson(docs);
    return kExitOk;
  });

  auto* show = addCommand(group, "show", word + " 하나의 값");
  slotOption(show);
  addNumberArgument(show, "N", args->key, 0, kLastKey, word + " 번호");
  addJsonFlag(show, ctx);
  setAction(show, ctx, [&ctx, &kind, args] {
    auto table = open(ctx, kind, args->slot);
    if (!table) return fail(table.error());
    const int row = (*table)->rowOf(args->key);
    if (row < 0) return usage(std::string(kind.word()) + " " + std::to_string(args->key) + "번이 없습니다");
    if (ctx.json) {
      printJson(showDocument(**table, row));
      return kExitOk;
    }
    return showText(ctx, kind, args->slot, args->key, (*table)->recordCaption(row)).value_or(kExitOk);
  });

  auto* set = addCommand(group, "set", word + " 하나(또는 --where에 맞는 모두)에서 적은 값만 바꿉니다");
  slotOption(set);
  setFooter(set, "키 (KEY=VALUE, 범위):\n" + decl.keyHelp());
  addWhereSetArguments(
      set, ctx,
      {.numberName = "N",
       .what = word + " 번호",
       .min = 0,
       .max = kLastKey,
       .one =
           [&ctx, &kind, args](int key, const Assignments& assignments) {
             const std::string keyColumn(kind.kind().rows.front().key);
             return setWhere(ctx, kind, args->slot, {{keyColumn, std::to_string(key)}}, assignments, true);
           },
       .many = [&ctx, &kind, args](
                   const Assignments& where,
                   const Assignments& assignments) { return setWhere(ctx, kind, args->slot, where, assignments); }});
}

}  // namespace

CLI::App* addTableCommands(CLI::App& app, Context& ctx) {
  for (const KindModule* kind : tables::kindModules()) {
    if (!findGroup(app, std::string(kind->command()))) addRecordCommands(app, ctx, *kind);
    addTo(app, ctx, *kind);
  }
  return nullptr;  // adds to the record groups (a kind without commands of its own gets them here)
}

}  // namespace ternolk::cli
