#pragma once
// The device finder's window (a fixed dialog of three pages without tabs): selection, result list, waiting. It
// shows what TFinder (Finder.h) tells it and hands the buttons, the list and the port search's messages on.
#include <QStringList>
#include <QWidget>

#include "Finder.h"

class QStackedWidget;

namespace tz8::finder {

class TSelectPage;
class TResultPage;
class TWaitPage;

class TForm1 : public QWidget, public TFinderView {
 public:
  // arguments: the command line without the program's name.
  explicit TForm1(const QStringList& arguments, QWidget* parent = nullptr);

  TFinder& Finder() { return FFinder; }
  int BeepCount() const { return FiBeeps; }

  QStackedWidget* onbPage;
  TSelectPage* Page0;
  TResultPage* Page1;
  TWaitPage* Page2;

  // TFinderView
  void ShowPage(int page) override;
  void SetHint(const QString& text) override;
  void ClearList() override;
  void AddListRow(const QStringList& cells) override;
  void FitListColumns() override;
  void SetSearchLabel(const QString& text) override;
  void SetProgress(int position, int maximum) override;
  void Beep() override;
  void ShowMessage(const QString& text) override;
  void Close() override;

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void LoadLanguageRes();
  void UpdateOkButton();

  TFinder FFinder;
  int FiBeeps = 0;
  bool FbShown = false;
};

}  // namespace tz8::finder
