/*
 * Shows colour numbers in table cells as filled squares and edits them through a panel holding a
 * square button. A click on the button hands the current colour to FOnGetColorEvent and shows
 * whatever colour comes back. Arrow, page and Home/End keys in the editor commit the colour, close
 * the editor and replay the key on the table. The delegate remembers the last editor and table it
 * created for, and each panel and its button keep a pointer back to the delegate.
 */
#include "MyOvcTCColor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace tz8 {

// Draws a black one-pixel frame and fills it only when color is given. An empty or inverted
// rectangle draws nothing, and the painter's state is saved and restored around the drawing.
void PaintColorSquare(QPainter& painter, const QRect& square, const TColor* color) {
  if (square.width() <= 0 || square.height() <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (color != nullptr) painter.fillRect(square, ToQColor(*color));
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::NoBrush);
  // A cosmetic pen makes drawRect one pixel wider and taller than the rectangle, so it is shrunk
  // to keep the frame inside square.
  painter.drawRect(square.adjusted(0, 0, -1, -1));
  painter.restore();
}

// ---------------------------------------------------------------------------------------------------------------
TMyTCColorButton::TMyTCColorButton(TMyTCColorPanel* panel) : QPushButton(panel), FPanel(panel) {
  // Inside a dialog, a focused button would otherwise become the default that Return presses.
  setAutoDefault(false);
}

void TMyTCColorButton::keyPressEvent(QKeyEvent* event) {
  // Navigation keys leave the editor and act on the table.
  if (FCell != nullptr && TMyTCColor::IsTableKey(event)) {
    FCell->SendKeyToTable(FPanel, event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // The item view's editor handling sits on the panel: commit, next cell, cancel.
      QCoreApplication::sendEvent(FPanel, event);
      return;
    default:
      QPushButton::keyPressEvent(event);
  }
}

void TMyTCColorButton::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  // The view watches the panel, not its button: tell it when the focus went on to another control of the table's
  // window. A dialog opened from the editor (the colour dialog of the button's click), a popup or another program
  // taking the focus do not end the edit; the focus comes back to the button when they close.
  const QWidget* next = QApplication::focusWidget();
  if (next == nullptr || next->window() != window() || next == FPanel || FPanel->isAncestorOf(next)) return;
  QFocusEvent leave(QEvent::FocusOut, event->reason());
  QCoreApplication::sendEvent(FPanel, &leave);
}

// ---------------------------------------------------------------------------------------------------------------
TMyTCColorPanel::TMyTCColorPanel(QWidget* parent) : QFrame(parent), FButton(new TMyTCColorButton(this)) {
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(FButton);  // the focus goes on to the button
  connect(FButton, &QPushButton::clicked, this, &TMyTCColorPanel::ButtonClick);
}

void TMyTCColorPanel::SetCellOwner(TMyTCColor* cell) {
  FCell = cell;
  FButton->FCell = cell;
}

void TMyTCColorPanel::SetSelColor(TColor color) {
  FSelColor = color;
  update();
}

void TMyTCColorPanel::ButtonClick() {
  if (!FOnGetColorEvent) return;
  // Starting from the shown colour lets the callback leave it unchanged, for example on a cancel.
  TColor color = FSelColor;
  const QPointer<TMyTCColorPanel> self(this);
  FOnGetColorEvent(this, color);  // the chooser's dialog runs its own event loop
  // If the panel was deleted while the dialog's event loop ran, nothing more is touched.
  if (self.isNull()) return;
  SetSelColor(color);
}

void TMyTCColorPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const int w = width(), h = height();
  // The right h pixels hold the button. With w 100 and h 20, the button covers x 80..99 and the
  // square runs from (5,5) to (74,14).
  PaintColorSquare(painter, QRect(QPoint(5, 5), QPoint(w - h - 6, h - 6)), &FSelColor);
}

void TMyTCColorPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // The button is a square of the panel's height at its right edge.
  FButton->setGeometry(width() - height(), 0, height(), height());
}

void TMyTCColorPanel::keyPressEvent(QKeyEvent* event) {
  if (FCell != nullptr && TMyTCColor::IsTableKey(event)) {
    FCell->SendKeyToTable(this, event);
    return;
  }
  QFrame::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------------------------
TMyTCColor::TMyTCColor(QObject* parent) : QStyledItemDelegate(parent) {}

bool TMyTCColor::IsTableKey(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

void TMyTCColor::SendKeyToTable(TMyTCColorPanel* panel, const QKeyEvent* event) {
  QPointer<QAbstractItemView> table = FTable;
  // The key is copied before the editor is committed and closed, and the table is held by a
  // QPointer, so the key goes on only if the table still exists.
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                 ushort(event->count()));
  // The colour is committed before closing. NoHint means the close itself does not move the
  // current cell; the replayed key does.
  emit commitData(panel);
  emit closeEditor(panel, QAbstractItemDelegate::NoHint);
  if (table) {
    table->setFocus();
    QCoreApplication::sendEvent(table, &copy);
  }
}

void TMyTCColor::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  opt.text.clear();  // the number is not shown, only its colour
  opt.features &= ~QStyleOptionViewItem::HasDisplay;
  const QWidget* widget = option.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  // Draws the item's background and selection as the style would.
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

  const QVariant data = index.data(Qt::EditRole);
  bool ok = false;
  // A missing or non-numeric value gives ok false, so only the empty frame is drawn.
  const TColor color = data.isValid() ? TColor(data.toLongLong(&ok)) : 0;
  const QRect r = option.rect;
  // The square is inset 5 pixels from each side of the cell.
  PaintColorSquare(*painter, QRect(QPoint(r.left() + 5, r.top() + 5), QPoint(r.right() - 5, r.bottom() - 5)),
                   ok ? &color : nullptr);
}

QWidget* TMyTCColor::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex&) const {
  auto* panel = new TMyTCColorPanel(parent);
  // createEditor is const, but the panel calls back SendKeyToTable, which emits signals.
  panel->SetCellOwner(const_cast<TMyTCColor*>(this));
  panel->SetOnGetColorEvent(FOnGetColorEvent);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, option.palette.color(QPalette::Base));
  panel->setPalette(p);
  panel->setFont(option.font);
  panel->setFocusPolicy(Qt::StrongFocus);
  // Only the last editor and table are kept, so SendKeyToTable always forwards to the view of the
  // latest edit.
  FEdit = panel;
  // This is null when the cell is not drawn by an item view; the key is then not replayed.
  FTable = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget));
  return panel;
}

void TMyTCColor::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* panel = qobject_cast<TMyTCColorPanel*>(editor);
  if (panel == nullptr) return;
  bool ok = false;
  const QVariant data = index.data(Qt::EditRole);
  const TColor color = TColor(data.toLongLong(&ok));
  // A missing or non-numeric value leaves the panel's colour as it was.
  if (data.isValid() && ok) panel->SetSelColor(color);
}

void TMyTCColor::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* panel = qobject_cast<TMyTCColorPanel*>(editor);
  if (panel == nullptr) return;
  model->setData(index, panel->SelColor(), Qt::EditRole);
}

void TMyTCColor::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const {
  editor->setGeometry(option.rect);  // the whole cell
}

}  // namespace tz8
