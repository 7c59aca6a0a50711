#pragma once
// The common shape of the set-up window's own-command pages (user settings, display, format, internal): a page
// asks its window for a device command with CommandRequested (the window runs it through StartCommand, so that
// busy state, demo mode and Cancel stay the window's) and hears the command's end through CommandDone,
// CommandProgress and CommandFailed. The page reads and writes its device model only while no command runs.
#include <QString>
#include <QWidget>

#include "KeldaT9.h"

namespace tz8::setup {

class TSetupPage : public QWidget {
  Q_OBJECT
 public:
  explicit TSetupPage(QWidget* parent = nullptr) : QWidget(parent) {}

  // The device model the page shows and edits (CurrentKelda in the program).
  void SetKelda(TKelda* kelda) { FKelda = kelda; }
  TKelda* Kelda() const { return FKelda; }

  // The captions in the language in force.
  virtual void LoadLanguageRes() = 0;
  // Another logger was read: the page hides what it showed of the previous one.
  virtual void HideContents() {}
  // Results of a command the page asked for (other commands are ignored).
  virtual void CommandDone(int cmd) { (void)cmd; }
  virtual void CommandProgress(int cmd, int percent) {
    (void)cmd;
    (void)percent;
  }
  virtual void CommandFailed(int cmd, int code) {
    (void)cmd;
    (void)code;
  }

 signals:
  // caption: the text of the window's busy display; cmd: the device command number.
  void CommandRequested(const QString& caption, int cmd);

 protected:
  TKelda* FKelda = nullptr;
};

}  // namespace tz8::setup
