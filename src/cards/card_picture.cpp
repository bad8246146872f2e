#include "cards/card_picture.h"

#include <fstream>

#include <QBuffer>
#include <QPainter>

#include "cards/png_chunks.h"
#include "gamefiles/game_terms.h"
#include "pictures/picture_qt.h"
#include "platform/files.h"
#include "platform/text_path.h"
#include "records/codings.h"
#include "ui/theme.h"

namespace ternolk::cards {

namespace theme = ternolk::ui::theme;
namespace fs = std::filesystem;

namespace {

constexpr QSize kCardSize(640, 380);

QImage faceImage(const Bytes& pixels, pictures::Kind kind, const pictures::Palette& palette) {
  const auto& k = pictures::kindInfo(kind);
  pictures::Picture p;
  p.kind = kind;
  p.width = k.width;
  p.height = k.height;
  p.pixels = pixels;
  p.palette = palette;
  return pictures::toQImage(p);
}

QString q(const std::string& s) { return QString::fromStdString(s); }
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString tacticLevelText(int level) {
  if (level >= records::kMaxTacticLevel) return QStringLiteral("완");
  return QStringLiteral("Lv%1").arg(level);
}

}  // namespace

QImage drawCard(const Card& card, const pictures::Palette& palette) {
  const auto& v = card.values;
  QImage image(kCardSize, QImage::Format_RGB32);
  QPainter p(&image);
  theme::paintWindowBackground(p, kCardSize, QStringLiteral("장수 카드"));
  p.setRenderHint(QPainter::Antialiasing);

  // Faces on the left, as the editors show them.
  const QRect large(26, 58, 160, 180);
  const QRect small(26 + 48, 254, 64, 80);
  theme::drawInset(p, large.adjusted(-3, -3, 3, 3));
  theme::drawInset(p, small.adjusted(-3, -3, 3, 3));
  p.drawImage(large.topLeft(), faceImage(card.largeFace, pictures::Kind::LargeFace, palette));
  p.drawImage(small.topLeft(), faceImage(card.smallFace, pictures::Kind::SmallFace, palette));

  // Name, courtesy name and birth year.
  const int x = 212;
  const int w = kCardSize.width() - x - 24;
  const QString name = q(records::trimSpaces(v.names[0]) + records::trimSpaces(v.names[1]));
  p.setFont(theme::titleFont(30));
  p.setPen(theme::color::ink);
  p.drawText(QRect(x, 52, w, 40), Qt::AlignLeft | Qt::AlignVCenter, name);
  QString second;
  if (!records::trimSpaces(v.names[2]).empty()) second = QStringLiteral("자 %1 · ").arg(q(records::trimSpaces(v.names[2])));
  second += QStringLiteral("%1년 출생").arg(v.birthYear);
  theme::drawText(p, QRect(x, 92, w, 22), second, 15, false, Qt::AlignLeft | Qt::AlignVCenter, theme::color::inkSoft);

  // Abilities (with their experience on a system card).
  theme::drawGroup(p, QRect(x, 124, w, 78), QStringLiteral("능력"));
  static const char* kAbility[] = {"무력", "지력", "정치력", "매력"};
  const int colW = (w - 20) / 4;
  for (int i = 0; i < 4; ++i) {
    const QRect cell(x + 10 + i * colW, 140, colW, 54);
    theme::drawText(p, QRect(cell.x(), cell.y(), cell.width(), 18), QString::fromUtf8(kAbility[i]), 13, false,
                    Qt::AlignHCenter | Qt::AlignVCenter, theme::color::inkSoft);
    theme::drawText(p, QRect(cell.x(), cell.y() + 16, cell.width(), 24), QString::number(v.abilities[i]), 22, true,
                    Qt::AlignHCenter | Qt::AlignVCenter);
    if (card.withExperience)
      theme::drawText(p, QRect(cell.x(), cell.y() + 38, cell.width(), 16),
                      QStringLiteral("경험 %1").arg(v.experience[i]), 11, false, Qt::AlignHCenter | Qt::AlignVCenter,
                      theme::color::inkSoft);
  }

  // Skills and tactics as words.
  QStringList skills;
  for (int s = 0; s < gamefiles::kSkillCount; ++s)
    if (v.skills[records::buttonOfSkill(s)]) skills << q(gamefiles::kSkillNames[s]);
  theme::drawGroup(p, QRect(x, 212, w, 68), QStringLiteral("특기"));
  theme::drawText(p, QRect(x + 10, 226, w - 20, 48), skills.isEmpty() ? QStringLiteral("없음") : skills.join(QStringLiteral(" · ")),
                  13, false, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
  QStringList tactics;
  for (int t = 0; t < gamefiles::kTacticCount; ++t)
    if (v.tactics[t] > 0) tactics << QStringLiteral("%1 %2").arg(q(gamefiles::kTacticNames[t]), tacticLevelText(v.tactics[t]));
  theme::drawGroup(p, QRect(x, 290, w, 62), QStringLiteral("전법"));
  theme::drawText(p, QRect(x + 10, 304, w - 20, 44),
                  tactics.isEmpty() ? QStringLiteral("없음") : tactics.join(QStringLiteral(" · ")), 12, false,
                  Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
  p.end();
  return image;
}

Result<Bytes> cardPng(const Card& card, const pictures::Palette& palette) {
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  if (!drawCard(card, palette).save(&buffer, "PNG"))
    return Error{ErrorKind::Other, "카드 그림을 PNG로 만들 수 없습니다"};
  const ByteSpan png(reinterpret_cast<const std::uint8_t*>(encoded.constData()), static_cast<std::size_t>(encoded.size()));
  return withTextChunk(png, kChunkKeyword, cardJson(card));
}

Status writeCardFile(const fs::path& path, ByteSpan png, const gamefiles::GameFolder& folder) {
  const std::string name = path.string();
  std::error_code ec;
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!fs::is_directory(dir, ec)) return rangeError("카드를 쓸 폴더가 없습니다: " + dir.string());
  const fs::path gameDir = folder.root().empty() ? fs::current_path(ec) : folder.root();
  if (gamefiles::isGameFileName(path.filename().string()) && fs::equivalent(dir, gameDir, ec))
    return rangeError("게임 폴더의 게임 파일에는 카드를 쓰지 않습니다: " + name);
  const auto st = fs::status(path, ec);
  if (fs::exists(st) && !fs::is_regular_file(st))
    return rangeError("카드를 쓸 수 없습니다 (보통 파일이 아닙니다): " + name);

  // Written beside and renamed, so a full disk leaves an old file as it was.
  const fs::path temp =
      dir / platform::pathFromUtf8(platform::utf8Path(path.filename()) + ".ternolk-" + std::to_string(platform::processId()) + ".tmp");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      return rangeError("카드 파일을 쓸 수 없습니다: " + name);
    }
  }
  if (!platform::replaceByRename(temp, path)) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return rangeError("카드 파일을 쓸 수 없습니다: " + name);
  }
  return Status::success();
}

}  // namespace ternolk::cards
