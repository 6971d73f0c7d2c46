#pragma once

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

#include "EnterSequence.h"
#include "VinWindow.h"
#include "WindowCommands.h"

namespace Ui {
class TMainForm;
}

namespace gmvin {

class Clipboard;
class MessagePresenter;

// The program's one window: the VIN field, "Enter", "Test" and "ToClipBoard", and the fifteen
// result fields with their captions, all at fixed positions. It is the VinWindow that the VIN
// logic works through.
class TMainForm : public QWidget, public VinWindow {
  Q_OBJECT

 public:
  // What the window uses from outside; anything left empty gets the real one.
  struct Services {
    EnterSequence::PathSource executablePath;  // the table is looked for beside this
    Clipboard* clipboard = nullptr;
    MessagePresenter* presenter = nullptr;
  };

  TMainForm();
  explicit TMainForm(Services services, QWidget* parent = nullptr);
  ~TMainForm() override;

  // VinWindow
  std::string vinText() const override;
  void focusVinField() override;
  void setFieldText(std::string_view field, const std::string& text) override;
  void setCaption(std::string_view caption, const std::string& text) override;
  void enableClipButton() override;
  void showMessage(const std::string& text) override;

  // The sixteen-line record of the window as it stands, as "ToClipBoard" copies it.
  std::string clipboardRecord() const;

 public slots:
  void ButInputClick();  // "Enter": the Enter sequence
  void Button2Click();   // "Test": the sample VIN, then the Enter sequence
  void ButClipClick();   // "ToClipBoard": the record onto the clipboard

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::string textOf(std::string_view name) const;
  QWidget* control(std::string_view name) const;

  std::unique_ptr<Ui::TMainForm> ui_;
  Services services_;
  std::unique_ptr<Clipboard> ownClipboard_;
  std::unique_ptr<MessagePresenter> ownPresenter_;
  EnterSequence enter_;
  std::unique_ptr<WindowCommands> commands_;
  QHash<QString, QWidget*> controls_;
};

}  // namespace gmvin
