#include "ui/window_help.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include "ui/message_box.h"

namespace ternolk::ui {

namespace {

const char kEveryWindow[] =
    "Tab, Shift+Tab: 다음 칸, 앞 칸으로 옮겨 갑니다 (놓인 차례대로).\n"
    "Enter, Space: 초점이 있는 단추를 누릅니다.   F1: 이 도움말";

const char kEditorKeys[] =
    "Ctrl+S: 저장   Ctrl+F: 목록에서 찾기 (이름 일부를 입력하고 Enter)\n"
    "Ctrl+R, F5: 파일에서 다시 불러오기   Esc, Ctrl+W: 닫기\n"
    "저장하지 않은 값이 있으면 제목에 * 표가 붙고, 닫거나 다른 항목으로 옮기기 전에 묻습니다.";

const char kSkillTacticKeys[] =
    "특기 그림: Space 또는 Enter로 배움과 못 배움을 바꿉니다 (클릭과 같습니다).\n"
    "전법 레벨: Space 또는 Enter로 한 단계 올립니다 (클릭과 같습니다; 6 다음은 0).\n"
    "전체: 모든 특기, 모든 전법을 배웁니다.";

struct Part {
  const char* window;  // object name
  const char* title;
  const char* text;
  bool editor;  // the editors' keys follow
};

const Part kParts[] = {
    {"주화면", "주화면",
     "단추마다 할 일 하나: 세이브 열기, 장수, 도시, 신장수, 종료.\n"
     "Ctrl+O: 세이브 열기   Ctrl+H: 변경 기록   Ctrl+Q: 종료\n"
     "바탕을 오른쪽 클릭 (또는 메뉴 키): 일람, 변경 기록, 게임 폴더 바꾸기.\n"
     "장수와 도시는 세이브를 연 뒤에 쓸 수 있습니다. 군단에는 편집기가 없습니다.",
     false},
    {"열기대화상자", "세이브 열기",
     "1~9: 그 슬롯을 고릅니다.  화살표: 슬롯 사이를 옮겨 갑니다.\n"
     "Enter: 고른 슬롯을 엽니다.  Esc: 취소",
     false},
    {"장수대화상자", "장수 편집", "열린 세이브의 장수를 고칩니다. 값 칸에 숫자를 넣고 Tab으로 다음 칸에 갑니다.\n",
     true},
    {"신장수대화상자", "신장수 편집",
     "신장수와 시나리오 장수를 고칩니다. 얼굴과 아이템 정의는 이 창의 단추로 엽니다.\n"
     "카드로 내보내기, 카드 가져오기: 장수 한 명을 PNG 카드로 주고받습니다.\n",
     true},
    {"도시대화상자", "도시 편집",
     "열린 세이브의 도시를 고칩니다. 도시는 목록에서 고르거나 (Ctrl+F) 지도에서 누릅니다.\n", true},
    {"아이템대화상자", "아이템 편집", "아이템을 고르고 그 임자를 정합니다 (장수 편집에서 엽니다).\n", true},
    {"고칠아이템대화상자", "아이템 정의 편집",
     "아이템의 이름, 종류, 능력, 특기와 그림을 고칩니다. 이름 칸은 그 필드에 들어가는 만큼만 받습니다.\n", true},
    {"고칠얼굴대화상자", "얼굴 편집", "얼굴 번호의 작은 얼굴과 큰 얼굴 그림을 BMP나 GIF 파일에서 바꿉니다.\n", true},
    {"일람", "일람",
     "칸을 고르고 글자를 치면 고칩니다 (F2도). Enter: 넣기, Esc: 그만두기.\n"
     "Ctrl+F: 첫 거름 칸   Ctrl+S: 저장   Ctrl+Z: 되돌리기   Ctrl+Shift+Z, Ctrl+Y: 다시 하기\n"
     "Esc, Ctrl+W: 닫기   두 번 누르기: 그 줄을 편집기에서 엽니다.\n"
     "고친 줄은 거름에 맞지 않아도 저장하거나 되돌릴 때까지 보입니다. 고친 줄만: 그 줄들만 봅니다.\n"
     "CSV 내보내기: 모든 줄과 보이는 줄 가운데 고르고, 첫 줄을 한국어 열 이름이나 영문 키로 씁니다.\n"
     "CSV 가져오기: 두 가지 열 이름을 다 읽고, 바뀌는 칸을 먼저 보입니다.",
     false},
    {"변경기록", "변경 기록",
     "게임 파일에 쓴 변경이 새것부터 보입니다. 화살표로 고르고 되돌리기를 누릅니다.\n"
     "원본: 처음 바꾸기 전의 파일로 복원하거나 원본과 비교합니다.   Esc, Ctrl+W: 닫기",
     false},
    {"세이브비교대화상자", "세이브 비교",
     "두 세이브 (또는 파일과 그 원본) 사이에 다른 레코드를 말로 보입니다.\n"
     "화살표로 고르고 Enter 또는 두 번 누르기: 그 레코드를 편집기에서 엽니다.   Esc: 닫기",
     false},
    {"카드가져오기대화상자", "카드 가져오기",
     "카드의 장수를 지금 장수 옆에 보입니다. 얼굴 번호를 정하고 가져오기를 누릅니다.   Esc: 취소", false},
    {"삼국지폴더", "게임 폴더",
     "Enter 또는 두 번 누르기: 폴더를 엽니다.   Backspace: 위 폴더\n"
     "이름 첫 글자를 치면 그 폴더로 갑니다. SAM8.EXE가 보이면 확인을 누릅니다.",
     false},
    {"저장대화상자", "저장 질문",
     "Y: 예 (저장하고 넘어갑니다)   N: 아니오 (버리고 넘어갑니다)   Esc: 취소 (그대로 머뭅니다)", false},
    {"종료대화상자", "종료 질문", "Y: 예 (끝냅니다)   N, Esc: 아니오", false},
};

const Part* partOf(const QString& windowName) {
  for (const Part& p : kParts)
    if (windowName == QString::fromUtf8(p.window)) return &p;
  return nullptr;
}

}  // namespace

QString helpText(const QString& windowName) {
  const Part* part = partOf(windowName);
  if (!part) return QString::fromUtf8(kEveryWindow);
  QString text = QString::fromUtf8(part->title) + QStringLiteral("\n\n") + QString::fromUtf8(part->text);
  if (part->editor) {
    if (!text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
    text += QString::fromUtf8(kEditorKeys);
    const QString name = QString::fromUtf8(part->window);
    if (name == QStringLiteral("장수대화상자") || name == QStringLiteral("신장수대화상자"))
      text += QStringLiteral("\n\n") + QString::fromUtf8(kSkillTacticKeys);
  }
  // The main window's help is the way in: the windows it opens follow, briefly.
  if (windowName == QStringLiteral("주화면"))
    text += QStringLiteral("\n\n세이브 열기\n") + QString::fromUtf8(partOf(QStringLiteral("열기대화상자"))->text) +
            QStringLiteral("\n\n편집 창 (장수, 도시, 아이템, 신장수, 얼굴)\n") + QString::fromUtf8(kEditorKeys) +
            QStringLiteral("\n각 창에서 F1을 누르면 그 창의 도움말이 나옵니다.");
  return text + QStringLiteral("\n\n") + QString::fromUtf8(kEveryWindow);
}

void showWindowHelp(QWidget* window) {
  const Part* part = partOf(window->objectName());
  MessageBox box(QMessageBox::Information,
                 QStringLiteral("도움말 · ") + (part ? QString::fromUtf8(part->title) : window->windowTitle()),
                 helpText(window->objectName()), QMessageBox::Ok, window);
  box.setObjectName(QStringLiteral("도움말"));
  box.exec();
}

void addHelpKey(QWidget* window) {
  auto* a = new QAction(window);
  a->setObjectName(QStringLiteral("도움말단축키"));
  a->setShortcut(QKeySequence(Qt::Key_F1));
  a->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(a, &QAction::triggered, window, [window] { showWindowHelp(window); });
  window->addAction(a);
}

}  // namespace ternolk::ui
