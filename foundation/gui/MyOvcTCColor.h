#pragma once
// The colour cell of the suite's table grids (the viewer's configuration grid, the online display's channel
// grid): a delegate for Qt's item views. The cell's data is one integer per row at Qt::EditRole, the colour as
// 0x00BBGGRR; an invalid value means "no data". The cell paints a framed colour square; while it is edited, a
// panel shows the square and a small square button at its right end. The button asks the form for a new colour
// through OnGetColorEvent (the forms show KeldaDlg.SelectColor) and repaints the panel; the dialog does not end the
// edit, which ends only through the table's own end of it (Enter, Tab, Escape, another cell, the focus going to
// another control of the window). Navigation keys pressed on the editor go to the table, so the arrows move its
// active cell instead of being swallowed by the button.
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <functional>

#include "WinColor.h"

class QAbstractItemView;

namespace tz8 {

// The form's colour chooser: it receives the current colour and may replace it.
using TGetColorEvent = std::function<void(QObject* Sender, TColor& nColor)>;

class TMyTCColor;
class TMyTCColorPanel;

class TMyTCColorButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TMyTCColorButton(TMyTCColorPanel* panel);
  TMyTCColor* FCell = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TMyTCColorPanel* FPanel;
};

// The in-place editor: the colour being edited (SelColor) and the button that asks for another one.
class TMyTCColorPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TMyTCColorPanel(QWidget* parent);

  TMyTCColor* CellOwner() const { return FCell; }
  void SetCellOwner(TMyTCColor* cell);
  const TGetColorEvent& OnGetColorEvent() const { return FOnGetColorEvent; }
  void SetOnGetColorEvent(TGetColorEvent handler) { FOnGetColorEvent = std::move(handler); }
  TMyTCColorButton* Button() const { return FButton; }
  TColor SelColor() const { return FSelColor; }
  void SetSelColor(TColor color);

  // The button's action: asks OnGetColorEvent for a colour (nothing happens without it), then repaints.
  void ButtonClick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TMyTCColor* FCell = nullptr;
  TGetColorEvent FOnGetColorEvent;
  TMyTCColorButton* FButton;
  TColor FSelColor = clBlack;
};

class TMyTCColor : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TMyTCColor(QObject* parent = nullptr);

  const TGetColorEvent& OnGetColorEvent() const { return FOnGetColorEvent; }
  void SetOnGetColorEvent(TGetColorEvent handler) { FOnGetColorEvent = std::move(handler); }

  // The editor while a cell is edited, null otherwise.
  TMyTCColorPanel* Editor() const { return FEdit.data(); }

  // Whether the table takes this key (navigation) instead of the editor.
  static bool IsTableKey(const QKeyEvent* event);
  // Ends the edit keeping the chosen colour and hands the key to the table.
  void SendKeyToTable(TMyTCColorPanel* panel, const QKeyEvent* event);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

 private:
  TGetColorEvent FOnGetColorEvent;
  mutable QPointer<TMyTCColorPanel> FEdit;
  mutable QPointer<QAbstractItemView> FTable;
};

// The framed colour square of a cell or the panel: black pen, brush of the colour when there is one.
void PaintColorSquare(QPainter& painter, const QRect& square, const TColor* color);

}  // namespace tz8
