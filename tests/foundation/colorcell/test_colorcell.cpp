#include <gtest/gtest.h>

#include <QColorDialog>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "../guisupport/GuiTestSupport.h"
#include "MyOvcTCColor.h"

using namespace tz8;

namespace {

class ColorCell : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureApplication(); }
};

QImage PaintCell(const TMyTCColor& cell, const QVariant& data) {
  QStandardItemModel model(1, 1);
  if (data.isValid()) model.setData(model.index(0, 0), data, Qt::EditRole);
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 40, 20);
  option.palette.setColor(QPalette::Base, Qt::white);
  cell.paint(&painter, option, model.index(0, 0));
  return image;
}

TEST_F(ColorCell, PaintsAFramedSquareInsetByFivePixels) {
  TMyTCColor cell;
  for (const QVariant& data : {QVariant(), QVariant(0x0000FF)}) {
    const QImage image = PaintCell(cell, data);
    const QColor inside = data.isValid() ? QColor(255, 0, 0) : QColor(Qt::white);
    EXPECT_EQ(image.pixelColor(20, 10), inside) << data.isValid();
    // The frame runs from (left + 5, top + 5) to (right - 5, bottom - 5).
    for (QPoint p : {QPoint(5, 5), QPoint(34, 5), QPoint(5, 14), QPoint(34, 14), QPoint(20, 5), QPoint(5, 10)})
      EXPECT_EQ(image.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(4, 4), QPoint(35, 15), QPoint(20, 4), QPoint(20, 15), QPoint(35, 10)})
      EXPECT_EQ(image.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
  }
}

struct GridFixture {
  GridFixture() : model(3, 2) {
    const TColor colors[] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int r = 0; r < 3; ++r) {
      model.setData(model.index(r, 0), QString("Curve %1").arg(r + 1));
      model.setData(model.index(r, 1), colors[r], Qt::EditRole);
    }
    view.setModel(&model);
    view.setItemDelegateForColumn(1, &cell);
    view.resize(260, 140);
    view.show();
    view.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
  }
  // Starts editing the colour of a row; returns the editor's button once it has the focus.
  TMyTCColorButton* Edit(int row) {
    view.setCurrentIndex(model.index(row, 1));
    view.edit(model.index(row, 1));
    if (cell.Editor() == nullptr) return nullptr;
    TMyTCColorButton* button = cell.Editor()->Button();
    test::WaitFor([&] { return QApplication::focusWidget() == button; });
    return button;
  }
  TColor ColorOf(int row) { return model.data(model.index(row, 1), Qt::EditRole).toInt(); }
  // The view hides a closed editor and deletes it later.
  bool EditorClosed() {
    return test::WaitFor([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return cell.Editor() == nullptr;
    });
  }

  QStandardItemModel model;
  QTableView view;
  TMyTCColor cell;
};

TEST_F(ColorCell, ButtonAsksTheFormForAColour) {
  GridFixture grid;
  TMyTCColorButton* button = grid.Edit(0);
  ASSERT_NE(button, nullptr);
  TMyTCColorPanel* panel = grid.cell.Editor();
  EXPECT_EQ(panel->SelColor(), 0x0000FF);
  EXPECT_EQ(panel->geometry(), grid.view.visualRect(grid.model.index(0, 1)));  // the whole cell
  EXPECT_EQ(button->geometry(), QRect(panel->width() - panel->height(), 0, panel->height(), panel->height()));

  QTest::mouseClick(button, Qt::LeftButton);  // no chooser set: nothing changes
  EXPECT_EQ(panel->SelColor(), 0x0000FF);

  QObject* sender = nullptr;
  TColor offered = -1;
  panel->SetOnGetColorEvent([&](QObject* s, TColor& c) {
    sender = s;
    offered = c;
    c = 0x123456;
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(sender, panel);
  EXPECT_EQ(offered, 0x0000FF);
  EXPECT_EQ(panel->SelColor(), 0x123456);
  EXPECT_EQ(grid.ColorOf(0), 0x0000FF);  // not stored before the edit ends
}

TEST_F(ColorCell, TabStoresTheColourEscapeKeepsTheOldOne) {
  GridFixture grid;
  grid.cell.SetOnGetColorEvent([](QObject*, TColor& c) { c = 0x00FFFF; });
  ASSERT_NE(grid.Edit(0), nullptr);
  QTest::keyClick(grid.cell.Editor()->Button(), Qt::Key_Space);  // presses the button
  QTest::keyClick(grid.cell.Editor()->Button(), Qt::Key_Escape);
  ASSERT_TRUE(grid.EditorClosed());
  EXPECT_EQ(grid.ColorOf(0), 0x0000FF);

  ASSERT_NE(grid.Edit(1), nullptr);
  QTest::keyClick(grid.cell.Editor()->Button(), Qt::Key_Space);
  QTest::keyClick(grid.cell.Editor()->Button(), Qt::Key_Tab);
  EXPECT_TRUE(test::WaitFor([&] { return grid.ColorOf(1) == 0x00FFFF; }));
  EXPECT_EQ(grid.view.currentIndex(), grid.model.index(2, 0));  // Tab went on to the next cell
}

TEST_F(ColorCell, ArrowKeyOnTheButtonMovesTheActiveCell) {
  GridFixture grid;
  grid.cell.SetOnGetColorEvent([](QObject*, TColor& c) { c = 0x808080; });
  TMyTCColorButton* button = grid.Edit(1);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::keyClick(button, Qt::Key_Down);
  EXPECT_EQ(grid.view.currentIndex(), grid.model.index(2, 1));
  EXPECT_TRUE(grid.EditorClosed());
  EXPECT_EQ(grid.ColorOf(1), 0x808080);  // leaving the cell keeps the chosen colour

  ASSERT_NE(grid.Edit(2), nullptr);
  QTest::keyClick(grid.cell.Editor()->Button(), Qt::Key_Up);
  EXPECT_EQ(grid.view.currentIndex(), grid.model.index(1, 1));
}

TEST_F(ColorCell, FocusLeavingTheEditorStoresTheColour) {
  GridFixture grid;
  grid.cell.SetOnGetColorEvent([](QObject*, TColor& c) { c = 0x404040; });
  TMyTCColorButton* button = grid.Edit(2);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  grid.view.setFocus();  // the focus goes back to the table
  EXPECT_TRUE(grid.EditorClosed());
  EXPECT_EQ(grid.ColorOf(2), 0x404040);
}

// The forms' colour chooser: the real colour dialog, shown modally with exec.
void ChooseInTheColourDialog(QObject*, TColor& colour) {
  QColorDialog dialog(ToQColor(colour), QApplication::activeWindow());
  if (dialog.exec() == QDialog::Accepted) colour = FromQColor(dialog.selectedColor());
}

TEST_F(ColorCell, TheRealColourDialogKeepsTheEditAndItsAnswer) {
  // The modal dialog takes the focus while the button's click runs: the edit goes on, the panel takes the chosen
  // colour (OK) or keeps its own (Cancel), and only the table's own end of the edit stores it in the row.
  struct Case {
    bool accept;
    TColor expected;
  };
  for (const Case& c : {Case{true, 0x336699}, Case{false, 0x00FF00}}) {
    SCOPED_TRACE(c.accept ? "OK" : "Cancel");
    GridFixture grid;
    grid.cell.SetOnGetColorEvent(ChooseInTheColourDialog);
    TMyTCColorButton* button = grid.Edit(1);
    ASSERT_NE(button, nullptr);
    QPointer<TMyTCColorPanel> panel = grid.cell.Editor();
    const auto answered = test::AnswerColorDialog(QColor(0x99, 0x66, 0x33), c.accept);
    test::RunFromEventLoop([button] { QTest::mouseClick(button, Qt::LeftButton); });
    ASSERT_TRUE(*answered);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(panel.isNull()) << "the dialog ended the edit";
    EXPECT_EQ(grid.cell.Editor(), panel.data());
    EXPECT_EQ(panel->SelColor(), c.expected);
    EXPECT_EQ(grid.ColorOf(1), 0x00FF00);  // not stored before the edit ends
    // The window keeps the button as its focus child: active again, the focus is back on it.
    EXPECT_EQ(grid.view.focusWidget(), button);
    grid.view.activateWindow();
    EXPECT_TRUE(test::WaitFor([&] { return QApplication::focusWidget() == button; }));

    QTest::keyClick(button, Qt::Key_Return);  // the table's own end of the edit
    EXPECT_TRUE(grid.EditorClosed());
    EXPECT_EQ(grid.ColorOf(1), c.expected);
  }
}

TEST_F(ColorCell, Screenshot) {
  GridFixture grid;
  grid.view.horizontalHeader()->setStretchLastSection(true);
  ASSERT_NE(grid.Edit(1), nullptr);
  grid.cell.Editor()->SetSelColor(0x00A5FF);
  EXPECT_TRUE(test::SaveScreenshot(&grid.view, "ColorCell"));
}

}  // namespace
