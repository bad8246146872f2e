#pragma once
// The general of a save, declared once: a row per key with its Korean label,
// its range or words, the bytes it owns and its codec. A field is named by its
// row everywhere (the values, the editor's boxes, the fields a save writes,
// the command line's keys, the cells), so a new field is one row here and, for
// a coded field, its codec.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gamefiles/result.h"
#include "records/codings.h"
#include "records/field_table.h"
#include "records/kind.h"
#include "records/status_bytes.h"

namespace ternolk::generals {

struct GeneralValues;
struct GeneralAreas;

struct GeneralRowTag;
// A general's field: its row of the declaration.
using GeneralRow = records::RowId<GeneralRowTag>;

// What a general's texts are read against and shown with.
struct GeneralContext {
  int curYear = 0;
  int number = 0;                 // the general's number
  std::span<const int> forces{};  // the slot's force list (readForceList), for `set`
  std::string_view name{};        // the general's shown name, for its cell
  std::optional<int> listFace{};  // the face the name lists give a general without a block
};

using GeneralCodec = records::RowCodec<GeneralValues, GeneralAreas, GeneralContext, GeneralRow>;

namespace codecs {
extern const GeneralCodec number, name, force, years, plain, status, office, skills, tactics, city, birth, face;
}  // namespace codecs

// The plain numbers of the record. Ranges: the stored type's floor up to the
// editor's limit for the field.
namespace plain {
inline constexpr records::FieldSpec war{"war", "무력", 2, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec intelligence{"intelligence", "지력", 3, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec politics{"politics", "정치력", 4, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec charm{"charm", "매력", 5, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec warExp{"war_exp", "무력 경험치", 6, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec intelligenceExp{"intelligence_exp", "지력 경험치", 7, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec politicsExp{"politics_exp", "정치력 경험치", 8, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec charmExp{"charm_exp", "매력 경험치", 9, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec loyalty{"loyalty", "충성", 10, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec action{"action", "행동력", 11, 1, false, 1, 0, 200};
inline constexpr records::FieldSpec salary{"salary", "봉록", 12, 1, false, 1, 0, 255};
inline constexpr records::FieldSpec merit{"merit", "공적", 34, 2, false, 1, 0, 65535};
inline constexpr records::FieldSpec fame{"fame", "명성", 38, 2, false, 1, 0, 65535};
inline constexpr records::FieldSpec money{"money", "소지금", 80, 2, true, 1, -32768, 10000};
}  // namespace plain

inline constexpr int kForceOffset = 0, kAppointmentOffset = 1;
// A general's stored areas as the history's words number them: the record,
// the location entry, the new-general block.
inline constexpr int kRecordArea = 0, kLocationArea = 1, kBlockArea = 2;
inline constexpr int kSkillOffset = 56, kTacticOffset = 60;

// Help texts built from the game's word lists.
std::string officeHelp();
std::string cityHelp();
std::string skillsHelp();
std::string tacticsHelp();
std::string birthHelp();
std::string faceHelp();

namespace detail {
using Row = records::CodedRow<GeneralCodec>;
constexpr Row plainRow(const records::FieldSpec& f) { return {records::plainRow(f), &codecs::plain}; }
}  // namespace detail

// In the order of `show`; the key column first.
inline constexpr std::array kGeneralRows{
    detail::Row{{.key = "number", .label = "번호", .readOnly = true, .number = true}, &codecs::number},
    detail::Row{{.key = "name", .label = "이름", .readOnly = true}, &codecs::name},
    detail::Row{{.key = "force",
                 .label = "세력",
                 .help = "이 세이브의 세력 번호, 또는 none (없음)",
                 .number = true,
                 .refers = records::Refers::Force,
                 .noneAllowed = true,
                 .offset = kForceOffset,
                 .width = 1},
                &codecs::force},
    detail::Row{{.key = "years_in_service",
                 .label = "임관",
                 .help = "0~(현재 연도 - 100)",
                 .number = true,
                 .offset = kAppointmentOffset,
                 .width = 1},
                &codecs::years},
    detail::plainRow(plain::war),
    detail::plainRow(plain::intelligence),
    detail::plainRow(plain::politics),
    detail::plainRow(plain::charm),
    detail::plainRow(plain::warExp),
    detail::plainRow(plain::intelligenceExp),
    detail::plainRow(plain::politicsExp),
    detail::plainRow(plain::charmExp),
    detail::plainRow(plain::loyalty),
    detail::plainRow(plain::action),
    detail::plainRow(plain::salary),
    detail::plainRow(plain::merit),
    detail::plainRow(plain::fame),
    detail::plainRow(plain::money),
    detail::Row{{.key = "status",
                 .label = "신분",
                 .help = "세력 구분의 신분 이름 (세력 구분이 바뀌면 꼭 적습니다)",
                 .offset = records::kStatusOffset,
                 .width = 2},
                &codecs::status},
    detail::Row{
        {.key = "office", .label = "직위", .helpText = officeHelp, .offset = records::kStatusOffset, .width = 1},
        &codecs::office},
    detail::Row{{.key = "skills",
                 .label = "특기",
                 .helpText = skillsHelp,
                 .offset = kSkillOffset,
                 .width = records::kSkillBytes},
                &codecs::skills},
    detail::Row{{.key = "tactics",
                 .label = "전법",
                 .helpText = tacticsHelp,
                 .offset = kTacticOffset,
                 .width = records::tacticBytes(records::TacticCoding::Nibbles)},
                &codecs::tactics},
    // The location entry and the new-general block are areas of their own.
    detail::Row{{.key = "city", .label = "소재", .helpText = cityHelp, .number = true, .refers = records::Refers::City},
                &codecs::city},
    detail::Row{{.key = "birth_year", .label = "출생", .helpText = birthHelp, .number = true}, &codecs::birth},
    detail::Row{{.key = "face", .label = "얼굴", .helpText = faceHelp, .number = true}, &codecs::face},
};
inline constexpr std::size_t kGeneralRowCount = kGeneralRows.size();

// The row of `key`, found while compiling: generalRow("war").
consteval GeneralRow generalRow(std::string_view key) { return records::rowNamed<GeneralRow>(kGeneralRows, key); }
// The row of a key given at run time; nullopt when none.
std::optional<GeneralRow> generalRowOf(std::string_view key);
// Every row, in order.
constexpr std::array<GeneralRow, kGeneralRowCount> allGeneralRows() {
  std::array<GeneralRow, kGeneralRowCount> out{};
  for (std::size_t i = 0; i < kGeneralRowCount; ++i) out[i] = GeneralRow{i};
  return out;
}
inline constexpr const records::KeyRow& keyRow(GeneralRow r) { return kGeneralRows[r.index].row; }
inline constexpr const GeneralCodec& codecOf(GeneralRow r) { return *kGeneralRows[r.index].codec; }

// The rows that are plain numbers of the record, in order.
inline constexpr auto kPlainRows = records::plainRowsOf<GeneralRow, records::plainRowCount(kGeneralRows)>(kGeneralRows);

}  // namespace ternolk::generals
