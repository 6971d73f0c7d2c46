// The window on a real X server under a window manager (run under with-x --wm): the clipboard
// as other programs contend for it, and the message box's place.
#include <xcb/xcb.h>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <memory>
#include <thread>

#include "FakePresenter.h"
#include "MessageBoxPresenter.h"
#include "MessagePresenter.h"
#include "ResultFields.h"
#include "TMainForm.h"

namespace gmvin {
namespace {

using testing::FakePresenter;

xcb_connection_t* connection() {
  return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The window that owns the CLIPBOARD selection now, asked of the server directly.
xcb_window_t clipboardOwner() {
  xcb_connection_t* c = connection();
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, "CLIPBOARD"), nullptr), &std::free);
  std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr),
      &std::free);
  return owner ? owner->owner : xcb_window_t{XCB_NONE};
}

// How long a test waits at most for what it needs (the window manager, another program, the
// screen): long, so that a loaded machine only makes it slower; each wait ends as soon as its
// condition holds.
constexpr int kPatienceMs = 30000;

// The clipboard's text as another program reads it; the event loop runs meanwhile, so that
// this program can hand its selection over.
QByteArray clipboardAsOthersSeeIt() {
  QProcess xclip;
  xclip.start(QStringLiteral("xclip"),
              {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
  if (!xclip.waitForStarted(kPatienceMs)) return "(xclip did not start)";
  const QDeadlineTimer deadline(kPatienceMs);
  while (xclip.state() != QProcess::NotRunning && !deadline.hasExpired())
    QTest::qWait(25);
  return xclip.readAllStandardOutput();
}

// Whether the window manager has framed `w` and Qt knows the frame.
bool framed(const QWidget* w) {
  return w->frameGeometry() != w->geometry();
}

// The place of the frame that the window manager has put `w` in, asked of the server: the
// window's ancestor just below the root window. Empty while `w` has no frame.
QRect frameOnServer(const QWidget* w) {
  xcb_connection_t* c = connection();
  xcb_window_t window = static_cast<xcb_window_t>(w->winId());
  for (;;) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
    if (!tree) return {};
    if (tree->parent == tree->root) break;
    window = tree->parent;
  }
  if (window == static_cast<xcb_window_t>(w->winId())) return {};  // not reparented yet
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
  if (!geometry) return {};
  const int border = geometry->border_width;
  return QRect(geometry->x, geometry->y, geometry->width + 2 * border,
               geometry->height + 2 * border);
}

// The pixels of `area` of `w` once the screen shows a settled picture there (two grabs alike)
// that is not `unlike`, when given.
QImage settledPicture(QWidget* w, const QRect& area, const QImage* unlike = nullptr) {
  const auto grab = [&] {
    return QGuiApplication::primaryScreen()
        ->grabWindow(w->winId(), area.x(), area.y(), area.width(), area.height())
        .toImage();
  };
  // What Qt has still to paint goes to the server first, ahead of the grabs on the same
  // connection.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QImage last = grab();
  const QDeadlineTimer deadline(kPatienceMs);
  while (!deadline.hasExpired()) {
    QTest::qWait(50);
    QImage now = grab();
    if (now == last && (unlike == nullptr || now != *unlike)) return now;
    last = std::move(now);
  }
  return last;
}

}  // namespace

class X11WindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  FakePresenter presenter_;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<QProcess> other_;

  // Another program takes the clipboard, and holds it until the test ends.
  void anotherProgramTakesTheClipboard(const QByteArray& text) {
    QFile file(dir_.filePath("other.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    // The owner before the other program starts: it may claim the clipboard at once.
    const xcb_window_t before = clipboardOwner();
    other_ = std::make_unique<QProcess>();
    other_->start(QStringLiteral("xclip"),
                  {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                   QStringLiteral("-quiet"), QStringLiteral("-i"), file.fileName()});
    QVERIFY(other_->waitForStarted(kPatienceMs));
    // Waits without running the event loop: this program sees no X event newer than the other
    // program's claim.
    const QDeadlineTimer deadline(kPatienceMs);
    while ((clipboardOwner() == before || clipboardOwner() == XCB_NONE) && !deadline.hasExpired())
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    QVERIFY(clipboardOwner() != before && clipboardOwner() != XCB_NONE);
  }

 private slots:
  void init() {
    presenter_ = FakePresenter();
    TMainForm::Services services;
    services.executablePath = [this] { return dir_.filePath("gmvin").toStdString(); };
    services.presenter = &presenter_;  // the real clipboard
    form_ = std::make_unique<TMainForm>(services);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get(), kPatienceMs));
    form_->enableClipButton();
    // The window manager has framed the window: it is at its place, a click lands where the
    // button is, and a box takes the window's frame for its first place.
    QTRY_VERIFY_WITH_TIMEOUT(framed(form_.get()), kPatienceMs);
  }
  void cleanup() {
    if (other_) other_->kill(), other_->waitForFinished();
    other_.reset();
    form_.reset();
  }

  // The X server refuses the selection to a request older than another program's claim: that
  // is a clipboard that cannot be opened, shown in the error box, and the other program's text
  // stays.
  void aClipboardThatCannotBeTakenShowsTheError() {
    anotherProgramTakesTheClipboard("held by another program");
    form_->findChild<QPushButton*>(QStringLiteral("ButClip"))->click();  // no newer X event
    QCOMPARE(presenter_.errors,
             QStringList{QStringLiteral("クリップボードを開くことができません.")});
    QCOMPARE(clipboardAsOthersSeeIt(), QByteArray("held by another program"));
  }

  // A user's click is newer than any claim before it: the record goes onto the clipboard.
  void aClickTakesTheClipboard() {
    anotherProgramTakesTheClipboard("held by another program");
    auto* button = form_->findChild<QPushButton*>(QStringLiteral("ButClip"));
    const QPoint at = button->mapToGlobal(button->rect().center());
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(at.x()),
                       QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    QTRY_VERIFY_WITH_TIMEOUT(
        clipboardOwner() != XCB_NONE && form_->clipboardRecord().size() > 0 &&
            presenter_.errors.isEmpty() &&
            clipboardAsOthersSeeIt() == QByteArray::fromStdString(form_->clipboardRecord()),
        kPatienceMs);
  }

  // A caption label that grows to three lines (the truck caption) and shrinks back to one is
  // drawn whole on the screen: its pixels are those of the window drawn anew.
  void aCaptionThatChangesIsDrawnWhole() {
    const std::string_view name = fields::kCaption45;
    auto* label = form_->findChild<QLabel*>(QString::fromUtf8(name.data(), name.size()));
    QVERIFY(label != nullptr);
    form_->setCaption(name, std::string(fields::kTruck45));
    // Three lines of it, and around them.
    const QRect area(label->mapTo(form_.get(), QPoint(0, 0)), label->size() + QSize(8, 8));
    form_->setCaption(name, std::string(fields::kCar45));
    const auto onScreen = [&](const QImage* unlike = nullptr) {
      return settledPicture(form_.get(), area, unlike);
    };
    for (const std::string_view caption : {fields::kTruck45, fields::kCar45}) {
      const QImage before = onScreen();
      form_->setCaption(name, std::string(caption));
      const QImage shown = onScreen(&before);  // once the change has reached the screen
      QVERIFY(shown != before);                // the check sees the caption change
      form_->repaint();
      QVERIFY2(onScreen() == shown, std::string(caption).c_str());
    }
  }

  // The message box's frame, as the window manager draws it, is centred on the screen: within
  // 3 pixels, since the frame Qt learns from the window manager can differ from the one the
  // server has by its bottom edge on a busy machine (a box placed without its own frame is off
  // by the height of its title bar).
  void theMessageBoxIsCentredWithItsFrame() {
    QPoint offCentre(1000, 1000);
    QRect frame;
    QTimer::singleShot(0, [&] {
      // The box, and its frame as the server has it once the window manager has framed it. The
      // window manager's word on the box's place may come a while after it is framed on a busy
      // machine: the place it settles on is the one that counts.
      QMessageBox* box = nullptr;
      const QDeadlineTimer deadline(kPatienceMs);
      while (!deadline.hasExpired()) {
        box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        frame = box != nullptr ? frameOnServer(box) : QRect();
        if (!frame.isEmpty()) {
          offCentre = frame.center() - QGuiApplication::primaryScreen()->geometry().center();
          if (offCentre.manhattanLength() <= 3) break;
        }
        QTest::qWait(25);
      }
      if (box == nullptr) return;
      box->buttons().first()->click();
    });
    MessageBoxPresenter().message("Iniファイルがありません");
    QVERIFY2(offCentre.manhattanLength() <= 3, qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                              .arg(frame.x())
                                                              .arg(frame.y())
                                                              .arg(frame.width())
                                                              .arg(frame.height())));
  }
};

}  // namespace gmvin

QTEST_MAIN(gmvin::X11WindowTest)
#include "X11WindowTest.moc"
