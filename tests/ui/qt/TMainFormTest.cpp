#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <functional>
#include <memory>

#include "Clipboard.h"
#include "FakePresenter.h"
#include "FontFaces.h"
#include "FormLayout.h"
#include "HintStyle.h"
#include "MemoField.h"
#include "MessageBoxPresenter.h"
#include "MessagePresenter.h"
#include "PlatformError.h"
#include "SystemClipboard.h"
#include "TMainForm.h"
#include "ValueLabel.h"
#include "VinEdit.h"
#include "WindowTexts.h"

namespace gmvin {
namespace {

using testing::FakePresenter;

// Keeps the last text placed; can be told to fail as an unopenable clipboard does.
class FakeClipboard : public Clipboard {
 public:
  void setText(const std::string& utf8) override {
    if (failing) throw PlatformError(std::string(form::kCannotOpenClipboard));
    text = utf8;
    ++writes;
  }
  std::string text = "held before";
  int writes = 0;
  bool failing = false;
};

QString toQString(std::string_view s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

struct Ink {
  int top = -1;
  int bottom = -1;
  int pixels = 0;
};

int darkPixels(const QImage& image, const QRect& rect) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++count;
  return count;
}

// The dark device rows of `text` drawn as a value label draws it into `box`, without any
// clipping, on an image three boxes high of `ratio` device pixels per pixel.
Ink inkOf(const QFont& font, const QRect& box, const QString& text, qreal ratio = 1.0,
          const QColor& background = Qt::white, const QColor& color = Qt::black) {
  QImage image(qRound(box.width() * ratio), qRound(box.height() * 3 * ratio), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(background);
  {
    QPainter painter(&image);
    ValueLabel::drawText(painter, box, font, text, color);
  }
  Ink ink;
  for (int y = 0; y < image.height(); ++y) {
    const int dark = darkPixels(image, QRect(0, y, image.width(), 1));
    if (dark == 0) continue;
    if (ink.top < 0) ink.top = y;
    ink.bottom = y;
    ink.pixels += dark;
  }
  return ink;
}

const char* const kCar = "2G1FP32K0V2139565";
const char* const kTruck = "1GCEC14W6TZ228585";

}  // namespace

class TMainFormTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  FakePresenter presenter_;
  FakeClipboard clipboard_;
  std::unique_ptr<TMainForm> form_;

  template <typename T = QWidget>
  T* get(const char* name) {
    T* w = form_->findChild<T*>(QString::fromLatin1(name));
    if (w == nullptr) qFatal("no control %s", name);
    return w;
  }
  void useTable(const QString& fixture) {
    QFile::remove(dir_.filePath("gmvin.ini"));
    QVERIFY(QFile::copy(QStringLiteral(GMVIN_FIXTURES "/") + fixture, dir_.filePath("gmvin.ini")));
  }
  void enter(const char* vin) {
    get<QLineEdit>("EditVIN")->setText(QString::fromLatin1(vin));
    get<QPushButton>("ButInput")->click();
  }
  QByteArray record() {
    get<QPushButton>("ButClip")->click();
    return QByteArray::fromStdString(clipboard_.text);
  }

 private slots:
  void initTestCase() {
    QApplication::setStyle(new HintStyle);  // as the program's entry sets it
  }

  void init() {
    QFile::remove(dir_.filePath("gmvin.ini"));
    presenter_ = FakePresenter();
    clipboard_ = FakeClipboard();
    TMainForm::Services services;
    services.executablePath = [this] { return dir_.filePath("gmvin").toStdString(); };
    services.clipboard = &clipboard_;
    services.presenter = &presenter_;
    form_ = std::make_unique<TMainForm>(services);
    form_->show();
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() { form_.reset(); }

  void carRecord() {
    useTable("decode.ini");
    enter(kCar);
    QCOMPARE(record(), QByteArray("VIN(17digit):2G1FP32K0V2139565\r\n"
                                  "VIN SYSTEM:passenger car\r\n"
                                  "COUNTRY:Canada\r\n"
                                  "MANUFACTUER:General Motors\r\n"
                                  "MAKE:Chevrolet\r\n"
                                  "CAR LINE/SERIES:Camaro\r\n"
                                  "BODY(GM) STYLE:2-door convertible\r\n"
                                  "RESTRAINT SYSTEM:belts, two airbags\r\n"
                                  "RPO CODE:L36\r\n"
                                  "NO. OF CYLINDERS:V6\r\n"
                                  "ENGINE DISPLACEMENT LITERS:3.8\r\n"
                                  "FUEL SYSTEM:SFI\r\n"
                                  "PRODUCT IN:\r\n"
                                  "MODEL YEAR:1997\r\n"
                                  "ASSEMBLY PLANT:Ste-Therese\r\n"
                                  "SEQUENTIAL NO.:139565\r\n"));
    QCOMPARE(clipboard_.writes, 1);  // placed once, whole
  }

  void truckRecordAndEditedVin() {
    useTable("decode.ini");
    enter(kTruck);
    get<QLineEdit>("EditVIN")->setText(QStringLiteral("EDITED"));  // copied as it stands now
    QCOMPARE(record(), QByteArray("VIN(17digit):EDITED\r\n"
                                  "VIN SYSTEM:truck\r\n"
                                  "COUNTRY:USA\r\n"
                                  "MANUFACTUER:General Motors\r\n"
                                  "MAKE:Chevrolet truck\r\n"
                                  "GVWR RANGE ON lbs.:\nBRAKE SYSTEM:\nLINE and CHASSIS:"
                                  "6,001-7,000\nhydraulic\n4x2 conventional cab\r\n"
                                  "SERIES:1/2 ton\r\n"
                                  "BODY TYPE:2-door cab\r\n"
                                  "RPO CODE:L35\r\n"
                                  "NO. OF CYLINDERS:V6\r\n"
                                  "ENGINE DISPLACEMENT LITERS:4.3\r\n"
                                  "FUEL SYSTEM:CSFI\r\n"
                                  "PRODUCT IN:不明\r\n"
                                  "MODEL YEAR:1996\r\n"
                                  "ASSEMBLY PLANT:Fort Wayne\r\n"
                                  "SEQUENTIAL NO.:228585\r\n"));
  }

  // The window's record and the batch decoder's text record are the same bytes for the same
  // VIN and table: the captions, their order and the fields agree.
  void recordMatchesTheBatchDecoder() {
    const QString tables[] = {QStringLiteral(GMVIN_FIXTURES "/decode.ini"),
                              QStringLiteral(GMVIN_SHIPPED_TABLE)};
    for (const QString& table : tables) {
      QFile::remove(dir_.filePath("gmvin.ini"));
      QVERIFY(QFile::copy(table, dir_.filePath("gmvin.ini")));
      for (const char* vin : {kCar, kTruck}) {
        enter(vin);
        QProcess batch;
        batch.start(
            QStringLiteral(GMVIN_BATCH),
            {QStringLiteral("--format"), QStringLiteral("text"), QStringLiteral("--table"), table});
        QVERIFY(batch.waitForStarted());
        batch.write(QByteArray(vin) + '\n');
        batch.closeWriteChannel();
        QVERIFY(batch.waitForFinished());
        QCOMPARE(batch.exitCode(), 0);
        QCOMPARE(record(), batch.readAllStandardOutput());
      }
    }
  }

  void recordBeforeAnyDecodeHasTheStartCaptions() {
    enter(kCar);  // passes the check, but there is no table
    QCOMPARE(presenter_.messages, QStringList{QStringLiteral("Iniファイルがありません")});
    const QByteArray r = record();
    QCOMPARE(r.count("\r\n"), 16);
    QVERIFY(r.contains("\r\nBODY(GM) STYLE\r\n"));  // no colon before the first decode
  }

  void testFromStart() {
    QVERIFY(!get("ButClip")->isEnabled());
    get<QLineEdit>("EditVIN")->setText(QStringLiteral("OLD TEXT"));
    get<QPushButton>("Button2")->click();
    QCOMPARE(get<QLineEdit>("EditVIN")->text(), QStringLiteral("2G1FP32K0V2139565"));
    QCOMPARE(QApplication::focusWidget(), get("ButInput"));
    QVERIFY(get("ButClip")->isEnabled());
    QCOMPARE(presenter_.messages, QStringList{QStringLiteral("Iniファイルがありません")});

    useTable("decode.ini");
    get<QPushButton>("Button2")->click();
    QCOMPARE(get<QLabel>("LabelCountry")->text(), QStringLiteral("Canada"));
    QCOMPARE(get<QPlainTextEdit>("Label_45C")->toPlainText(), QStringLiteral("Camaro"));
    QCOMPARE(presenter_.messages.size(), 1);
  }

  void returnPressesEnterOnlyWhereItShould() {
    struct Case {
      const char* where;
      Qt::KeyboardModifiers modifiers;
      bool pressesEnter;
    };
    const Case cases[] = {
        {"EditVIN", Qt::NoModifier, true},     {"EditVIN", Qt::KeypadModifier, true},
        {"EditVIN", Qt::ShiftModifier, false}, {"EditVIN", Qt::ControlModifier, false},
        {"Label_6C", Qt::NoModifier, true},    {"Label_7C", Qt::NoModifier, false},
        {"Label_45C", Qt::NoModifier, false},  {"LabelVinSystem", Qt::NoModifier, false},
        {"Button2", Qt::NoModifier, false},  // a focused button presses itself
    };
    for (const Case& c : cases) {
      get<QLineEdit>("EditVIN")->setText(QStringLiteral("BAD"));  // fails the check: a message
      presenter_.messages.clear();
      QWidget* target = get(c.where);
      target->setFocus();
      QTest::keyClick(target, Qt::Key_Return, c.modifiers);
      const bool enterRan = !presenter_.messages.isEmpty() &&
                            presenter_.messages.first().startsWith(QStringLiteral("VINが"));
      QVERIFY2(enterRan == c.pressesEnter, c.where);
    }
    // Return on "Test" ran the sample instead.
    QCOMPARE(get<QLineEdit>("EditVIN")->text(), QStringLiteral("2G1FP32K0V2139565"));
    presenter_.messages.clear();
    QTest::keyClick(get("EditVIN"), Qt::Key_Escape);
    QVERIFY(presenter_.messages.isEmpty());
  }

  void emptyVinReturnsTheFocusToTheField() {
    get<QPushButton>("ButInput")->setFocus();
    get<QPushButton>("ButInput")->click();
    QCOMPARE(QApplication::focusWidget(), get("EditVIN"));
    QVERIFY(presenter_.messages.isEmpty());
  }

  void tabOrder() {
    QCOMPARE(QApplication::focusWidget(), get("EditVIN"));  // focus starts there
    form_->enableClipButton();
    const QStringList expected = {"ButInput", "LabelVinSystem", "Label_7C",  "Button2",
                                  "ButClip",  "Label_6C",       "Label_45C", "EditVIN"};
    QStringList seen;
    for (int i = 0; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, expected);
  }

  void vinFieldUpperCasesAndTakesSeventeen() {
    auto* edit = get<QLineEdit>("EditVIN");
    QTest::keyClicks(edit, QStringLiteral("2g1fp32k0v2139565x"));
    QCOMPARE(edit->text(), QStringLiteral("2G1FP32K0V2139565"));
    edit->clear();
    // Typed full-width (a character that stays not ASCII is refused, the 18th too).
    for (QChar c : QStringLiteral("２ｇ１é、ＦＰ３２Ｋ０Ｖ２１３９５６５Ｘ"))
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(edit->text(), QStringLiteral("2G1FP32K0V2139565"));

    struct Paste {
      QString clip;
      QString result;
    };
    const Paste pastes[] = {
        {QStringLiteral("1gcec14w6tz228585-and-more"), QStringLiteral("1GCEC14W6TZ228585")},
        {QString(1 << 20, QLatin1Char('a')), QString(17, QLatin1Char('A'))},
        {QStringLiteral("1gcec14w6tz228585\t\r\n"), QStringLiteral("1GCEC14W6TZ228585")},
        {QStringLiteral(" \t2g1fp32k0v2139565\n"), QStringLiteral("2G1FP32K0V2139565")},
        {QStringLiteral("ABC\tDEF"), QString()},  // a tab inside: refused
        {QStringLiteral("ＡＢ、"), QString()},    // not ASCII even as its ASCII form: refused
        // Full-width, with ideographic spaces around: as its ASCII form.
        {QStringLiteral("\u3000２ｇ１ＦＰ３２Ｋ０Ｖ２１３９５６５\u3000"),
         QStringLiteral("2G1FP32K0V2139565")},
        // A scanned label: the 17 after its import mark, when they pass the check digit.
        {QStringLiteral("I2G1FP32K0V2139565\r\n"), QStringLiteral("2G1FP32K0V2139565")},
        {QStringLiteral("Ｉ１ＧＣＥＣ１４Ｗ６ＴＺ２２８５８５"),
         QStringLiteral("1GCEC14W6TZ228585")},
        {QStringLiteral("I2G1FP32K1V2139565"), QStringLiteral("I2G1FP32K1V2139565").left(17)},
        {QStringLiteral("1g \"#-"), QStringLiteral("1G \"#-")},
    };
    // Ctrl+V, Shift+Insert and the context menu's "Paste" go by the same rule.
    const std::function<void()> ways[] = {
        [edit] { QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier); },
        [edit] { QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier); },
        [edit] {
          QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            for (QAction* action : menu->actions()) {
              if (action->objectName() == QLatin1String("edit-paste")) action->trigger();
            }
            menu->close();
          });
          QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                  edit->mapToGlobal(QPoint(5, 5)));
          QApplication::sendEvent(edit, &event);
        },
    };
    for (const auto& way : ways) {
      for (const Paste& p : pastes) {
        edit->clear();
        QGuiApplication::clipboard()->setText(p.clip);
        way();
        QCOMPARE(edit->text(), p.result);
      }
    }
    edit->setText(QStringLiteral("OLD"));
    edit->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("ABC\tDEF"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("OLD"));  // a refused paste loses nothing
    edit->setText(QString::fromLatin1(form::kSampleVin.data(),
                                      form::kSampleVin.size()));  // set by the program
    QCOMPARE(edit->text(), QStringLiteral("2G1FP32K0V2139565"));
    edit->setText(
        QStringLiteral("２ｇ１ＦＰ３２Ｋ０Ｖ２１３９５６５"));  // full-width, by the program
    QCOMPARE(edit->text(), QStringLiteral("2G1FP32K0V2139565"));
  }

  void focusByProgramSelectsTheWholeVin() {
    auto* edit = get<QLineEdit>("EditVIN");
    edit->setText(QString::fromLatin1(kCar));
    get("ButInput")->setFocus();
    form_->focusVinField();
    QCOMPARE(edit->selectedText(), QString::fromLatin1(kCar));
    get("ButInput")->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(edit->selectedText().isEmpty());
  }

  void captionsFollowTheSystem() {
    useTable("decode.ini");
    auto* caption45 = get<QLabel>("Label_45");
    enter(kTruck);
    QCOMPARE(caption45->text().count(QLatin1Char('\n')), 2);
    QVERIFY(caption45->height() >= 3 * caption45->fontMetrics().lineSpacing());
    QCOMPARE(get<QLabel>("Label_6")->text(), QStringLiteral("SERIES:"));
    QCOMPARE(get<QLabel>("Label_7")->text(), QStringLiteral("BODY TYPE:"));
    enter(kCar);
    QCOMPARE(caption45->text(), QStringLiteral("CAR LINE/SERIES:"));
    QVERIFY(caption45->height() < 2 * caption45->fontMetrics().lineSpacing());
    QCOMPARE(get<QLabel>("Label_6")->text(), QStringLiteral("BODY(GM) STYLE:"));
    QCOMPARE(get<QLabel>("Label_7")->text(), QStringLiteral("RESTRAINT SYSTEM:"));
  }

  void ampersandsAreMnemonicsInLabelsAndPlainInMemos() {
    form_->enableClipButton();
    form_->setFieldText("LabelMAKE", "R&D");
    form_->setFieldText("Label_6C", "R&D");
    auto* label = get<QLabel>("LabelMAKE");
    QCOMPARE(label->text(), QStringLiteral("R&D"));  // stored with its "&"
    QCOMPARE(label->sizeHint().width(),
             label->fontMetrics().size(Qt::TextShowMnemonic, QStringLiteral("RD")).width());
    QCOMPARE(get<QPlainTextEdit>("Label_6C")->toPlainText(), QStringLiteral("R&D"));
    QVERIFY(
        record().contains("MAKE:R&D\r\nCAR LINE/SERIES:\r\nBODY(GM) STYLE"
                          "R&D\r\n"));
  }

  void clipboardFailureShowsTheErrorAndKeepsTheClipboard() {
    form_->enableClipButton();
    clipboard_.failing = true;
    get<QPushButton>("ButClip")->click();
    QCOMPARE(presenter_.errors,
             QStringList{QStringLiteral("クリップボードを開くことができません.")});
    QCOMPARE(clipboard_.text, std::string("held before"));
    clipboard_.failing = false;  // the program goes on
    get<QPushButton>("ButClip")->click();
    QVERIFY(clipboard_.text.starts_with("VIN(17digit):"));
  }

  // The window that the Designer file builds is the one the layout table describes, component
  // by component, so that every front end drawing the table draws this window.
  void formMatchesTheLayoutTable() {
    QCOMPARE(form_->windowTitle(), toQString(form::kWindow.caption));
    QCOMPARE(form_->size(), QSize(form::kWindow.box.width, form::kWindow.box.height));
    const QList<QWidget*> children =
        form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(children.size(), qsizetype(form::kComponents.size()));
    for (std::size_t i = 0; i < form::kComponents.size(); ++i) {
      const form::Component& c = form::kComponents[i];
      const QString name = toQString(c.name);
      QWidget* w = children[qsizetype(i)];  // in the table's order
      QCOMPARE(w->objectName(), name);
      QCOMPARE(w->geometry(), QRect(c.box.left, c.box.top, c.box.width, c.box.height));
      QCOMPARE(w->font().family(), FontFaces::faceFor(toQString(c.fontFamily)));
      QCOMPARE(w->font().pixelSize(), c.pixelSize);
      QCOMPARE(w->font().bold(), c.bold);
      QCOMPARE(w->toolTip(), toQString(c.hint));
      QCOMPARE(w->isEnabled(), c.enabled);
      switch (c.kind) {
        case form::Kind::kLabel:
        case form::Kind::kValueLabel: {
          auto* label = qobject_cast<QLabel*>(w);
          QVERIFY2(label != nullptr, qPrintable(name));
          QCOMPARE(qobject_cast<ValueLabel*>(w) != nullptr, c.kind == form::Kind::kValueLabel);
          QCOMPARE(label->text(), toQString(c.text));
          if (c.alignment != 0) QCOMPARE(int(label->alignment()), c.alignment);
          break;
        }
        case form::Kind::kMemo:
          QVERIFY2(qobject_cast<MemoField*>(w) != nullptr, qPrintable(name));
          break;
        case form::Kind::kEdit: {
          auto* edit = qobject_cast<VinEdit*>(w);
          QVERIFY2(edit != nullptr, qPrintable(name));
          QCOMPARE(edit->maxLength(), c.maxLength);
          break;
        }
        case form::Kind::kButton: {
          auto* button = qobject_cast<QPushButton*>(w);
          QVERIFY2(button != nullptr, qPrintable(name));
          QCOMPARE(button->text(), toQString(c.text));
          QCOMPARE(button->isDefault(), c.defaultButton);
          break;
        }
        case form::Kind::kBevel:
          QCOMPARE(w->metaObject()->className(), "QFrame");
          break;
      }
    }
  }

  // Every value label shows its whole line: descenders, commas and the mnemonic underline lie
  // inside the 12-pixel box, and the box cuts no ink off.
  void valueLabelsShowTheWholeText() {
    auto* label = get<ValueLabel>("Label_11C");
    QCOMPARE(label->height(), 12);
    const QString texts[] = {QStringLiteral("gjpqy,()_"), QStringLiteral("R&D"),
                             QStringLiteral("Fort Wayne, IN / Spring Hill, TN"),
                             QStringLiteral("[|]{}$@"), QStringLiteral("不明カマロ")};
    // 1.5 and 2: the screen at 144 and 192 pixels per inch, where the window font's 12 pixels
    // are 18 and 24 device pixels.
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
      const QFont font = label->font();
      const QRect box(0, 12, 345, 12);  // with a box's height of room above and below
      const int top = qRound(box.top() * ratio);
      const int bottom = qRound((box.bottom() + 1) * ratio) - 1;
      for (const QString& text : texts) {
        const Ink ink = inkOf(font, box, text, ratio);
        // At 18 device pixels the top of "$" and the underline need 19 rows: the top row goes.
        const int spareTop = ratio == 1.5 && text.contains(QLatin1Char('$')) ? 1 : 0;
        QVERIFY2(ink.top >= top - spareTop && ink.bottom <= bottom,
                 qPrintable(QStringLiteral("%1 at %2: ink rows %3..%4 outside %5..%6")
                                .arg(text)
                                .arg(ratio)
                                .arg(ink.top)
                                .arg(ink.bottom)
                                .arg(top)
                                .arg(bottom)));
      }
      // What hangs below the baseline is drawn: descenders and the underline reach lower.
      QVERIFY(inkOf(font, box, QStringLiteral("gjpqy"), ratio).bottom >
              inkOf(font, box, QStringLiteral("ahxz"), ratio).bottom);
      QVERIFY(inkOf(font, box, QStringLiteral("R&D"), ratio).bottom >
              inkOf(font, box, QStringLiteral("RD"), ratio).bottom);
    }
    // The label on screen draws that same ink, none of it cut by its box.
    for (const QString& text : texts) {
      label->setText(text);
      const QImage shown = label->grab().toImage();
      const Ink whole = inkOf(label->font(), QRect(0, 12, label->width(), 12), text, 1.0,
                              label->palette().color(label->backgroundRole()),
                              label->palette().color(label->foregroundRole()));
      QCOMPARE(darkPixels(shown, shown.rect()), whole.pixels);
    }
  }

  // The message box and the error box: titled with the application title, the text with CR LF
  // as one line end, one plain "OK", no icon on the message box and the error icon on the error
  // box, no minimise or maximise button, wide enough for the title, centred on the screen.
  void messageAndErrorBoxes() {
    struct Case {
      bool error;
      QMessageBox::Icon icon;
    };
    for (const Case c : {Case{false, QMessageBox::NoIcon}, Case{true, QMessageBox::Critical}}) {
      bool seen = false;
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        seen = true;
        QCOMPARE(box->windowTitle(), QStringLiteral("VER Adevudov"));
        QCOMPARE(box->text(), QStringLiteral("VINが違います\n次の行"));
        QCOMPARE(box->icon(), c.icon);
        QCOMPARE(box->buttons().size(), 1);
        QAbstractButton* ok = box->buttons().first();
        QCOMPARE(box->standardButton(ok), QMessageBox::Ok);
        QVERIFY(ok->icon().isNull());
        QVERIFY(!(box->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(box->windowFlags() & Qt::WindowMaximizeButtonHint));
        QFont bold = box->font();
        bold.setBold(true);
        QVERIFY(box->width() > QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 100);
        const QPoint offCentre =
            box->frameGeometry().center() - QGuiApplication::primaryScreen()->geometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        ok->click();
      });
      MessageBoxPresenter presenter;
      const std::string text = "VINが違います\r\n次の行";
      if (c.error)
        presenter.error(text);
      else
        presenter.message(text);
      QVERIFY(seen);  // the call returned after the box was closed
    }
  }

  // A hint as a user sees it: it shows once the mouse has rested 500 ms on the button, not
  // before, and goes after 2.5 s. Timers that expire together fire in the order of their
  // deadlines, so the looks at fixed times after the mouse came to rest hold on a busy machine
  // too; Qt's own timers may fire 5% early or late.
  void hintShowsAfterTheMouseRestsAndGoesAgain() {
    auto* test = get<QPushButton>("Button2");
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QTest::mouseMove(test, test->rect().center());
    QMap<int, bool> visibleAt;
    for (int ms : {400, 600, 2000, 4500}) {
      QTimer::singleShot(ms, Qt::PreciseTimer, this,
                         [ms, &visibleAt] { visibleAt[ms] = QToolTip::isVisible(); });
    }
    QTRY_COMPARE_WITH_TIMEOUT(visibleAt.size(), 4, 10000);
    QCOMPARE(visibleAt, (QMap<int, bool>{{400, false}, {600, true}, {2000, true}, {4500, false}}));
  }

  // The hints of both buttons, also on the disabled "ToClipBoard", which gets no hint request of
  // its own.
  void hints() {
    auto* clip = get<QPushButton>("ButClip");
    auto* test = get<QPushButton>("Button2");
    QVERIFY(!clip->isEnabled());
    const auto hintAt = [this](QWidget* button) {
      QToolTip::hideText();
      const QPoint centre = button->geometry().center();
      QHelpEvent help(QEvent::ToolTip, centre, form_->mapToGlobal(centre));
      QApplication::sendEvent(button->isEnabled() ? button : static_cast<QWidget*>(form_.get()),
                              &help);
      return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(hintAt(clip), QStringLiteral("VIN内容をクリップボードにコピーします"));
    QCOMPARE(hintAt(test), QStringLiteral("ここ押すと、Zubのカマロ君のVINが入力されます(^_^;"));
    QToolTip::hideText();
  }

  void layout() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Quendrax VIN Decoder"));
    QCOMPARE(form_->size(), QSize(498, 467));
    const QPair<const char*, QRect> boxes[] = {
        {"EditVIN", QRect(140, 48, 189, 27)},    {"ButClip", QRect(416, 48, 77, 25)},
        {"Label13", QRect(4, 12, 493, 21)},      {"Label_7C", QRect(140, 276, 353, 39)},
        {"Label_8_3C", QRect(408, 323, 81, 12)}, {"Bevel13", QRect(140, 440, 353, 17)},
        {"Label_8_2", QRect(140, 342, 189, 15)},
    };
    for (const auto& [name, box] : boxes)
      QCOMPARE(get(name)->geometry(), box);
    QCOMPARE(form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 48);

    // Every caption fits inside its box with the fonts chosen.
    for (QLabel* label : form_->findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      QVERIFY2(label->sizeHint().width() <= label->width(),
               qPrintable(label->objectName() + QStringLiteral(" needs ") +
                          QString::number(label->sizeHint().width())));
    }
    form_->showMaximized();
    QTest::qWait(50);
    QCOMPARE(get("EditVIN")->geometry(), QRect(140, 48, 189, 27));
  }
};

}  // namespace gmvin

QTEST_MAIN(gmvin::TMainFormTest)
#include "TMainFormTest.moc"
