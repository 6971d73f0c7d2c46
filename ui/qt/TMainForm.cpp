#include "TMainForm.h"

#include <QIcon>
#include <QKeyEvent>
#include <QTimer>
#include <QToolTip>

#include "ClipboardRecord.h"
#include "FontFaces.h"
#include "FormLayout.h"
#include "HintTiming.h"
#include "KeyRouting.h"
#include "MemoField.h"
#include "MessageBoxPresenter.h"
#include "SystemClipboard.h"
#include "X11Desktop.h"
#include "ui_MainForm.h"

// The icon lives in this static library's resources, which a program must initialise itself.
static void initResources() {
  Q_INIT_RESOURCE(gmvin);
}

namespace gmvin {
namespace {

// The window's place on the screen and the size of its client area, as the layout gives them.
constexpr QSize kClientSize(form::kWindow.box.width, form::kWindow.box.height);
constexpr QPoint kPosition(form::kWindow.box.left, form::kWindow.box.top);

QString toQString(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool isPlainReturn(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  return isReturn &&
         (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

}  // namespace

TMainForm::TMainForm() : TMainForm(Services{}) {}

TMainForm::TMainForm(Services services, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TMainForm>()),
      services_(std::move(services)),
      enter_(services_.executablePath) {
  if (services_.clipboard == nullptr) {
    ownClipboard_ = std::make_unique<SystemClipboard>();
    services_.clipboard = ownClipboard_.get();
  }
  if (services_.presenter == nullptr) {
    ownPresenter_ = std::make_unique<MessageBoxPresenter>();
    services_.presenter = ownPresenter_.get();
  }
  commands_ = std::make_unique<WindowCommands>(
      enter_, *this,
      WindowCommands::Controls{
          [this](std::string_view vin) { ui_->EditVIN->setText(toQString(vin)); },
          [this] { ui_->ButInput->setFocus(Qt::OtherFocusReason); },
          [this] { return clipboardRecord(); }},
      *services_.clipboard, *services_.presenter);

  initResources();
  ui_->setupUi(this);
  FontFaces::apply(this);
  for (QWidget* w : findChildren<QWidget*>()) {
    if (!w->objectName().isEmpty()) controls_.insert(w->objectName(), w);
  }

  setWindowIcon(QIcon(QStringLiteral(":/gmvin/gmvin.png")));
  resize(kClientSize);
  setMinimumSize(kClientSize);
  move(kPosition);
  // On X11 the frame goes to the designed place in device pixels, also when the layout is
  // scaled, and the border cannot be dragged.
  X11Desktop::placeFrame(this, kPosition);

  // Button-face background for the window and the memos; the record memo's inner border.
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  for (MemoField* memo : findChildren<MemoField*>()) {
    QPalette p = memo->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    memo->setPalette(p);
  }
  ui_->Label_7C->setInnerBorder(palette().color(QPalette::Mid));

  for (QPushButton* button : {ui_->Button2, ui_->ButClip})
    button->setToolTipDuration(form::kHintShownMs);

  for (std::string_view name : form::kReturnPressesDefault)
    control(name)->installEventFilter(this);
  connect(ui_->ButInput, &QPushButton::clicked, this, &TMainForm::ButInputClick);
  connect(ui_->Button2, &QPushButton::clicked, this, &TMainForm::Button2Click);
  connect(ui_->ButClip, &QPushButton::clicked, this, &TMainForm::ButClipClick);

  ui_->EditVIN->setFocus(Qt::OtherFocusReason);
}

TMainForm::~TMainForm() = default;

std::string TMainForm::vinText() const {
  return ui_->EditVIN->text().toStdString();
}

void TMainForm::focusVinField() {
  ui_->EditVIN->setFocus(Qt::OtherFocusReason);
}

QWidget* TMainForm::control(std::string_view name) const {
  return controls_.value(toQString(name), nullptr);
}

void TMainForm::setFieldText(std::string_view field, const std::string& text) {
  QWidget* w = control(field);
  if (auto* memo = qobject_cast<MemoField*>(w)) {
    memo->setStoredText(QString::fromStdString(text));
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(QString::fromStdString(text));
  }
}

void TMainForm::setCaption(std::string_view caption, const std::string& text) {
  if (auto* label = qobject_cast<QLabel*>(control(caption))) {
    label->setText(QString::fromStdString(text));
    label->resize(label->sizeHint());
  }
}

void TMainForm::enableClipButton() {
  ui_->ButClip->setEnabled(true);
}

void TMainForm::showMessage(const std::string& text) {
  services_.presenter->message(text);
}

std::string TMainForm::textOf(std::string_view name) const {
  QWidget* w = control(name);
  if (auto* memo = qobject_cast<MemoField*>(w)) return memo->storedText().toStdString();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
  return {};
}

std::string TMainForm::clipboardRecord() const {
  return ClipboardRecord::build([this](std::string_view name) { return textOf(name); });
}

void TMainForm::ButInputClick() {
  commands_->enter();
}

void TMainForm::Button2Click() {
  commands_->test();
}

void TMainForm::ButClipClick() {
  commands_->toClipboard();
}

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt writes the window's hints as it maps it, after this event: the fixed border follows.
  QTimer::singleShot(0, this, [this] { X11Desktop::fixBorder(this); });
}

bool TMainForm::event(QEvent* event) {
  // A disabled button receives no hint request of its own; the window shows "ToClipBoard"'s
  // hint for it, so that users learn what the button will do.
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    QWidget* child = childAt(help->pos());
    if (child != nullptr && !child->isEnabled() && !child->toolTip().isEmpty()) {
      QToolTip::showText(help->globalPos(), child->toolTip(), child, {}, child->toolTipDuration());
      return true;
    }
  }
  return QWidget::event(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // Return with no Shift, Ctrl or Alt presses the default button from the controls that pass it
  // on.
  if (isPlainReturn(event) && form::returnPressesDefault(watched->objectName().toStdString())) {
    ui_->ButInput->click();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gmvin
