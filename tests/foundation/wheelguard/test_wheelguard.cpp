// The mouse wheel over a scrolled page and a table with editors: an unfocused combo box or spin box leaves its value
// and the page or table scrolls; a focused one (clicked, tabbed into, a table's open editor) takes the wheel.
// Controls made after the page was guarded (cell widgets, a table's editors, a part added later) are covered too.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "GuiTestSupport.h"
#include "WheelGuard.h"
#include "WheelTestSupport.h"

using namespace tz8;
using tz8::test::TurnWheel;
using tz8::test::WaitFor;

namespace {

QComboBox* MakeCombo(QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->addItems({"Messwert", "L1-Wert", "L2-Wert", "Min", "Max"});
  combo->setCurrentIndex(2);
  return combo;
}

// A window whose page scrolls: a field, then combo boxes and spin boxes, taller than the window.
struct ScrolledPage {
  explicit ScrolledPage(bool guard) {
    auto* outer = new QVBoxLayout(&window);
    scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    page = new QWidget;
    layout = new QVBoxLayout(page);
    field = new QLineEdit(page);
    layout->addWidget(field);
    for (int i = 0; i < 8; ++i) {
      combos.push_back(MakeCombo(page));
      spins.push_back(new QSpinBox(page));
      spins.back()->setValue(50);
      layout->addWidget(combos.back());
      layout->addWidget(spins.back());
      layout->addSpacing(60);
    }
    scroll->setWidget(page);
    outer->addWidget(scroll);
    if (guard) TWheelGuard::Guard(&window);
    window.resize(300, 240);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QScrollBar* Bar() const { return scroll->verticalScrollBar(); }
  // Scrolls the control into view with the bar off both of its ends, so that the wheel can move it either way.
  void Show(QWidget* control) {
    scroll->ensureWidgetVisible(control, 0, 60);
    if (Bar()->value() == Bar()->minimum() || Bar()->value() == Bar()->maximum()) {
      Bar()->setValue(std::clamp(Bar()->value(), Bar()->minimum() + 30, Bar()->maximum() - 30));
      scroll->ensureWidgetVisible(control, 0, 0);
    }
    QCoreApplication::processEvents();
  }

  QWidget window;
  QScrollArea* scroll;
  QWidget* page;
  QVBoxLayout* layout;
  QLineEdit* field;
  std::vector<QComboBox*> combos;
  std::vector<QSpinBox*> spins;
};

class WheelGuard : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureApplication(); }
};

TEST_F(WheelGuard, AnUnfocusedControlLeavesTheWheelToThePage) {
  ScrolledPage p(true);
  // one control of each kind made after the page was guarded, as a page built later has them
  QComboBox* later = MakeCombo(p.page);
  auto* laterSpin = new QDoubleSpinBox(p.page);
  laterSpin->setValue(5.5);
  p.layout->addWidget(later);
  p.layout->addWidget(laterSpin);
  p.layout->addSpacing(60);
  QCoreApplication::processEvents();
  std::vector<QWidget*> controls{p.combos[3], p.spins[3], later, laterSpin};
  for (QWidget* control : controls) {
    SCOPED_TRACE(control->metaObject()->className());
    p.Show(control);
    const int before = p.Bar()->value();
    const QString text = control->property("currentText").isValid() ? qobject_cast<QComboBox*>(control)->currentText()
                                                                    : qobject_cast<QAbstractSpinBox*>(control)->text();
    for (int notches : {-1, 1}) {
      TurnWheel(control, notches);
      const QString now = qobject_cast<QComboBox*>(control) ? qobject_cast<QComboBox*>(control)->currentText()
                                                            : qobject_cast<QAbstractSpinBox*>(control)->text();
      EXPECT_EQ(now, text) << notches;
      EXPECT_FALSE(control->hasFocus()) << notches;  // nor does the wheel give it the focus
    }
    TurnWheel(control, -1);
    EXPECT_GT(p.Bar()->value(), before);  // the page scrolled
  }
}

TEST_F(WheelGuard, AFocusedControlTakesTheWheel) {
  ScrolledPage p(true);
  // the mouse: a click into the spin box
  QSpinBox* spin = p.spins[2];
  p.Show(spin);
  QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(8, spin->height() / 2));
  ASSERT_TRUE(spin->hasFocus());
  int bar = p.Bar()->value();
  TurnWheel(spin, 1);
  EXPECT_EQ(spin->value(), 51);
  EXPECT_EQ(p.Bar()->value(), bar);

  // the keyboard: Tab into the combo box after it
  QComboBox* combo = p.combos[3];
  p.Show(combo);
  bar = p.Bar()->value();
  QTest::keyClick(spin, Qt::Key_Tab);
  ASSERT_TRUE(combo->hasFocus());
  TurnWheel(combo, -1);
  EXPECT_EQ(combo->currentText(), "Min");
  EXPECT_EQ(p.Bar()->value(), bar);

  // a click elsewhere: the wheel scrolls again
  p.scroll->ensureWidgetVisible(p.field);
  QTest::mouseClick(p.field, Qt::LeftButton);
  ASSERT_TRUE(p.field->hasFocus());
  p.Show(combo);
  bar = p.Bar()->value();
  TurnWheel(combo, -1);
  EXPECT_EQ(combo->currentText(), "Min");
  EXPECT_GT(p.Bar()->value(), bar);
}

TEST_F(WheelGuard, WithoutTheGuardTheWheelChangesTheControlUnderThePointer) {
  // What the guard prevents: Qt's own rule hands the wheel to the control under the pointer.
  ScrolledPage p(false);
  p.Show(p.combos[3]);
  TurnWheel(p.combos[3], -1);
  EXPECT_EQ(p.combos[3]->currentText(), "Min");
}

TEST_F(WheelGuard, TableEditorsMadeLaterLeaveTheWheelToTheTable) {
  QStandardItemModel model(40, 1);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* cells = new QTableWidget(40, 2, &window);
  for (int r = 0; r < 40; ++r) model.setData(model.index(r, 0), 10 + r, Qt::EditRole);
  auto* view = new QTableView(&window);
  view->setModel(&model);
  layout->addWidget(cells);
  layout->addWidget(view);
  TWheelGuard::Guard(&window);
  window.resize(320, 400);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  // cell widgets put in after the window was shown, as a table filled from its data has them
  for (int r = 0; r < 40; ++r) cells->setCellWidget(r, 1, MakeCombo(cells));
  cells->verticalScrollBar()->setValue(10);
  QCoreApplication::processEvents();
  auto* combo = qobject_cast<QComboBox*>(cells->cellWidget(cells->rowAt(cells->viewport()->height() / 2), 1));
  ASSERT_NE(combo, nullptr);
  TurnWheel(combo, -1);
  EXPECT_EQ(combo->currentText(), "L2-Wert");
  EXPECT_GT(cells->verticalScrollBar()->value(), 10);

  // the table's own editor has the focus while it is open: it takes the wheel
  view->setCurrentIndex(model.index(2, 0));
  view->edit(model.index(2, 0));
  auto* editor = qobject_cast<QSpinBox*>(view->indexWidget(model.index(2, 0)));
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(WaitFor([&] { return editor->hasFocus(); }));
  const int top = view->verticalScrollBar()->value();
  TurnWheel(editor, 1);
  EXPECT_EQ(editor->value(), 13);
  EXPECT_EQ(view->verticalScrollBar()->value(), top);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return model.data(model.index(2, 0)).toInt() == 13; }));
}

}  // namespace
