#include "CentredMessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include "WindowTexts.h"

namespace gmvin {
namespace {

// How long the box asks for its own frame after it is shown: 50 ms at a time, 2 seconds in all.
constexpr int kFramePolls = 40;

QString applicationTitle() {
  return QString::fromUtf8(form::kApplicationTitle.data(),
                           qsizetype(form::kApplicationTitle.size()));
}

QMargins marginsOf(const QWidget* w) {
  const QRect frame = w->frameGeometry();
  const QRect client = w->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// What the window manager adds around a window's client area, as it does for the program's
// other windows already shown and framed (none: nothing). Not `box`'s own, which it has not
// framed yet.
QMargins frameMargins(const QWidget* box) {
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w == box || !w->isVisible() || w->isMinimized()) continue;
    if (const QMargins margins = marginsOf(w); !margins.isNull()) return margins;
  }
  return {};
}

}  // namespace

CentredMessageBox::CentredMessageBox(QMessageBox::Icon icon, const QString& text, QWidget* parent)
    : QMessageBox(icon, applicationTitle(), QString(text).remove(QLatin1Char('\r')),
                  QMessageBox::Ok, parent,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setTextFormat(Qt::PlainText);
  button(QMessageBox::Ok)->setIcon(QIcon());
  // Room for the title in the title bar: its text in a bold face, with the close button and
  // the margins of a title bar beside it.
  QFont titleFont = font();
  titleFont.setBold(true);
  const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(applicationTitle()) + 120;
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  framePoll_.setInterval(50);
  connect(&framePoll_, &QTimer::timeout, this, [this] {
    followOwnFrame();
    if (++framePolls_ >= kFramePolls) framePoll_.stop();
  });
}

void CentredMessageBox::showEvent(QShowEvent* event) {
  QMessageBox::showEvent(event);  // gives the box its final size
  // Placed before the box is mapped, with the frame the program's other windows have; once the
  // window manager has framed the box, its own frame corrects the place by a pixel
  // or two.
  placedBy_ = frameMargins(this);
  placedByOwnFrame_ = false;
  centre(placedBy_);
  framePolls_ = 0;
  framePoll_.start();
}

bool CentredMessageBox::event(QEvent* event) {
  // Once the window manager has framed the box: Qt learns the frame with whatever event comes
  // next (the activation, the paint of the framed box, a move), and on a busy machine the box
  // may be framed long before it is activated.
  followOwnFrame();
  return QMessageBox::event(event);
}

void CentredMessageBox::followOwnFrame() {
  if (!isVisible()) return;
  const QMargins own = marginsOf(this);
  if (own.isNull() || (placedByOwnFrame_ && own == placedBy_)) return;
  placedBy_ = own;
  placedByOwnFrame_ = true;
  centre(own);
}

void CentredMessageBox::centre(const QMargins& frame) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  const QSize outer = size().grownBy(frame);
  const QPoint client(area.left() + (area.width() - outer.width()) / 2 + frame.left(),
                      area.top() + (area.height() - outer.height()) / 2 + frame.top());
  if (client != geometry().topLeft()) setGeometry(QRect(client, size()));
}

}  // namespace gmvin
