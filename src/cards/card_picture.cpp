#include "cards/card_picture.h"

#include <QBuffer>
#include <QPainter>

#include "cards/png_chunks.h"
#include "gamefiles/export_file.h"
#include "gamefiles/game_terms.h"
#include "pictures/picture_qt.h"
#include "records/codings.h"
#include "ui/theme_draw.h"

namespace ternolk::cards {

namespace theme = ternolk::ui::theme;
namespace fs = std::filesystem;

namespace {

// The import window shows the card in a label of this same size, and the coordinates in drawCard
// are fixed to it, so all three have to change together.
constexpr QSize kCardSize(640, 380);

// Width and height come from the kind, not from the data, so `pixels` must already hold one index
// for each pixel: 160 x 180 = 28800 for the large face, 64 x 80 = 5120 for the small one.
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

// Level 0 does not get here, because drawCard lists only tactics above 0.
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
  if (!records::trimSpaces(v.names[2]).empty())
    second = QStringLiteral("자 %1 · ").arg(q(records::trimSpaces(v.names[2])));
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
  theme::drawText(p, QRect(x + 10, 226, w - 20, 48),
                  skills.isEmpty() ? QStringLiteral("없음") : skills.join(QStringLiteral(" · ")), 13, false,
                  Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
  QStringList tactics;
  for (int t = 0; t < gamefiles::kTacticCount; ++t)
    if (v.tactics[t] > 0)
      tactics << QStringLiteral("%1 %2").arg(q(gamefiles::kTacticNames[t]), tacticLevelText(v.tactics[t]));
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
  const ByteSpan png(reinterpret_cast<const std::uint8_t*>(encoded.constData()),
                     static_cast<std::size_t>(encoded.size()));
  return withTextChunk(png, kChunkKeyword, cardJson(card));
}

Status writeCardFile(const fs::path& path, ByteSpan png, const gamefiles::GameFolder& folder) {
  return gamefiles::exportFile(gamefiles::kCardExport, folder, path, png);
}

}  // namespace ternolk::cards
