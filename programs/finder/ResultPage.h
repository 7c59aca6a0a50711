#pragma once
// Page 1 of the device finder: the list of probed ports (port, device, serial number, name) and the buttons OK,
// Repeat and Back.
#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace tz8::finder {

class TResultPage : public QWidget {
 public:
  explicit TResultPage(QWidget* parent = nullptr);
  void LoadLanguageRes();

  // Every column but the last as wide as its header or its widest cell (the larger) plus 5 pixels; the last one
  // the rest of the list's width when that rest exceeds 20 pixels. When the port and device columns would leave the
  // name less than a third of the list, they are narrowed (shortened texts), so that the serial number and the name
  // stay in sight.
  void FitListColumns();
  // Appends a row; each cell's whole text is also its tool tip.
  void AddRow(const QStringList& cells);
  // The selected row, -1 when none.
  int SelectedRow() const;

  QTreeWidget* lvwComport;
  QPushButton* btnSearchOK;
  QPushButton* btnSearchRepeat;
  QPushButton* btnSearchBack;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FbFitting = false;
};

}  // namespace tz8::finder
