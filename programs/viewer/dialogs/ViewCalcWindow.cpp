/*
 * Builds the two results tool windows around a calculation object that each window owns. The base
 * class lays out a read-only three-column table and a hidden diagnosis label, fills the table from
 * the calculation's rows after a recompute that reports a change, and widens the columns and the
 * window to fit. SetActive switches a window on or off and clears the calculation and the table
 * each time; Display only hides or shows a window that is already active. Closing with the close
 * button switches the window off and emits Closed. The two subclasses differ only in calculation
 * kind, title and column widths, and the show functions place a switched-on window beside the main
 * window.
 */
#include "ViewCalcWindow.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "LanguageText.h"

namespace tz8::viewer {

TViewCalcWindowBase::TViewCalcWindowBase(std::unique_ptr<TViewCalcBase> calc, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), FCalc(std::move(calc)) {
  // The window starts 360 wide but may be shrunk to 260; FitColumns only ever widens it.
  setMinimumSize(260, 244);
  resize(360, 244);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ListView1 = new QTableWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setColumnCount(3);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setShowGrid(true);
  ListView1->verticalHeader()->setVisible(false);
  // Row height follows the table's font: one text line plus 4 pixels.
  ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 4);
  ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ListView1->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(ListView1);
  auto* panel = new QWidget(this);
  auto* panelLayout = new QVBoxLayout(panel);
  Label1 = new QLabel(panel);
  panelLayout->addWidget(Label1);
  // The panel is never shown, but ReCalc still sets the label's text, so Label1 can be read
  // without appearing.
  panel->setVisible(false);
  layout->addWidget(panel);
}

void TViewCalcWindowBase::SetColumns(const QString& curve, int curveWidth, const QString& parameter, int parameterWidth,
                                     const QString& value, int valueWidth) {
  // Headings are set before FitColumns so that their size hints count in the widths.
  ListView1->setHorizontalHeaderLabels({curve, parameter, value});
  // These designed widths are the floor of each column in FitColumns; a later call with other
  // language texts replaces them.
  FColumnWidths = {curveWidth, parameterWidth, valueWidth};
  FitColumns();
}

void TViewCalcWindowBase::FitColumns() {
  // Each column keeps its designed width unless its heading or a cell needs more (long texts of some languages).
  const QAbstractItemView* view = ListView1;  // the table view's own size hint is not public
  int total = 0;
  for (int c = 0; c < 3; ++c) {
    // Example: a designed 100, a widest cell of 80 and a heading needing 130 give a column of 130.
    const int width =
        std::max({FColumnWidths[c], view->sizeHintForColumn(c), ListView1->horizontalHeader()->sectionSizeHint(c)});
    ListView1->setColumnWidth(c, width);
    total += width;
  }
  // The window grows to show all columns (up to its screen's width), and stays wholly on the screen.
  const int frame = ListView1->frameWidth() * 2 + ListView1->verticalScrollBar()->sizeHint().width();
  const QScreen* s = screen();
  // With a screen the needed width is capped at its available width; without one it is taken
  // uncapped.
  const int needed = s ? std::min(total + frame, s->availableGeometry().width()) : total + frame;
  // The window is never narrowed, so a width the user chose that is already wide enough is kept.
  if (width() >= needed) return;
  resize(needed, height());
  // Only a visible window is moved back onto its screen.
  if (s && isVisible()) move(OnScreenPosition(s->availableGeometry(), frameGeometry()));
}

void TViewCalcWindowBase::SetActive(bool bActive) {
  // Repeating the current state does nothing, so the table is not cleared again.
  if (bActive == FActive) return;
  FActive = bActive;
  setVisible(bActive);
  // Switching either way starts from an empty table; the next ReCalc fills it.
  Clear();
}

void TViewCalcWindowBase::Display(bool bShow) {
  // An inactive window stays hidden whatever bShow asks.
  if (!FActive || bShow == isVisible()) return;
  setVisible(bShow);
}

void TViewCalcWindowBase::Clear() {
  FCalc->Clear();
  ListView1->setRowCount(0);
}

void TViewCalcWindowBase::ReCalc() {
  // The rows are rebuilt only when the calculation reports a change; the diagnosis text is updated
  // on every call.
  if (FCalc->ReCalc()) Fill();
  Label1->setText(FCalc->DiagnosisText());
}

void TViewCalcWindowBase::Fill() {
  const std::vector<TCalcRow>& rows = FCalc->Rows();
  // setRowCount drops the old rows first, and each setItem hands ownership of the new item to the
  // table.
  ListView1->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    ListView1->setItem(r, 0, new QTableWidgetItem(rows[r].Curve));
    ListView1->setItem(r, 1, new QTableWidgetItem(rows[r].Parameter));
    ListView1->setItem(r, 2, new QTableWidgetItem(rows[r].Value));
  }
  // The columns are refitted after each fill because longer values may need wider columns.
  FitColumns();
}

void TViewCalcWindowBase::closeEvent(QCloseEvent* event) {
  // Marked inactive here so that a later SetActive(true) does not return early and shows the
  // window again.
  FActive = false;
  QWidget::closeEvent(event);
  emit Closed();
}

TfrmViewCalc::TfrmViewCalc(QWidget* owner) : TViewCalcWindowBase(std::make_unique<TViewCalcStatistics>(), owner) {
  setObjectName(QStringLiteral("frmViewCalc"));
  LoadLanguageRes();
}

void TfrmViewCalc::LoadLanguageRes() {
  setWindowTitle(GetLanguageText(rsViewCalcTitle));
  // Statistics layout: designed widths of 150, 100 and 100 pixels.
  SetColumns(GetLanguageText(rsViewCalcCurve), 150, GetLanguageText(rsViewCalcParameter), 100,
             GetLanguageText(rsViewCalcValue), 100);
}

TfrmViewLimit::TfrmViewLimit(QWidget* owner) : TViewCalcWindowBase(std::make_unique<TViewCalcLimit>(), owner) {
  setObjectName(QStringLiteral("frmViewLimit"));
  LoadLanguageRes();
}

void TfrmViewLimit::LoadLanguageRes() {
  setWindowTitle(GetLanguageText(rsViewLimitTitle));
  // The limit-time layout widens the parameter column to 150.
  SetColumns(GetLanguageText(rsViewLimitCurve), 150, GetLanguageText(rsViewLimitParameter), 150,
             GetLanguageText(rsViewLimitValue), 100);
}

namespace {

void ShowToolWindow(TViewCalcWindowBase& window, QWidget* main, bool on, int dx, int dy) {
  if (!on) {
    window.SetActive(false);
    return;
  }
  window.SetActive(true);
  if (main) {
    // Beside the main window, and wholly on its screen however wide the main window is.
    const QRect r = main->frameGeometry();
    const QScreen* screen = main->screen();
    // Without a screen, the main window's own frame is the area the tool window must stay within.
    const QRect area = screen ? screen->availableGeometry() : r;
    window.move(ToolWindowPosition(area, r, window.frameGeometry().size(), dx, dy));
    // The tool window was just shown, so the focus is handed back to the main window.
    main->activateWindow();
  }
}

}  // namespace

void ShowCalcWindow(TfrmViewCalc& window, QWidget* main, bool on) { ShowToolWindow(window, main, on, -20, 40); }

void ShowLimitWindow(TfrmViewLimit& window, QWidget* main, bool on) { ShowToolWindow(window, main, on, -10, 80); }

}  // namespace tz8::viewer
