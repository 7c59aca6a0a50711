#include "ResultPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "FinderTexts.h"
#include "StandardCaptions.h"

namespace tz8::finder {

namespace {
constexpr int cCOLUMN_MARGIN = 5;
constexpr int cLAST_COLUMN_MIN_REST = 20;
constexpr int cCOLUMN_MIN = 40;  // a shortened port or device column keeps at least this width
}  // namespace

TResultPage::TResultPage(QWidget* parent) : QWidget(parent) {
  lvwComport = new QTreeWidget(this);
  lvwComport->setObjectName(QStringLiteral("lvwComport"));
  lvwComport->setColumnCount(4);
  lvwComport->setRootIsDecorated(false);
  lvwComport->setItemsExpandable(false);
  lvwComport->setUniformRowHeights(true);
  lvwComport->setSelectionMode(QAbstractItemView::SingleSelection);
  lvwComport->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvwComport->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvwComport->setSortingEnabled(false);
  lvwComport->header()->setSectionsClickable(false);
  lvwComport->header()->setStretchLastSection(false);
  lvwComport->setTextElideMode(Qt::ElideMiddle);  // a shortened path keeps its start and its end

  btnSearchOK = new QPushButton(this);
  btnSearchOK->setObjectName(QStringLiteral("btnSearchOK"));
  btnSearchOK->setDefault(true);
  btnSearchRepeat = new QPushButton(this);
  btnSearchRepeat->setObjectName(QStringLiteral("btnSearchRepeat"));
  btnSearchBack = new QPushButton(this);
  btnSearchBack->setObjectName(QStringLiteral("btnSearchBack"));

  // The list fits its columns again whenever its width changes (the page gets its true size only when shown).
  lvwComport->viewport()->installEventFilter(this);

  auto* panel = new QHBoxLayout;
  panel->addWidget(btnSearchOK);
  panel->addWidget(btnSearchRepeat);
  panel->addStretch(1);
  panel->addWidget(btnSearchBack);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lvwComport, 1);
  layout->addLayout(panel);
}

void TResultPage::LoadLanguageRes() {
  lvwComport->setHeaderLabels({GetLanguageText(rsColumnPort), GetLanguageText(rsColumnDevice),
                               GetLanguageText(rsColumnSerial), GetLanguageText(rsColumnName)});
  btnSearchOK->setText(GetLanguageText(rsBtnOK));
  btnSearchRepeat->setText(GetLanguageText(rsBtnRepeat));
  btnSearchBack->setText(GetLanguageText(rsBtnBack));
}

void TResultPage::FitListColumns() {
  const int last = lvwComport->columnCount() - 1;
  const int view = lvwComport->viewport()->width();
  std::vector<int> widths(size_t(last + 1));
  for (int column = 0; column <= last; ++column) {
    lvwComport->resizeColumnToContents(column);  // the larger of the header's and the widest cell's width
    widths[size_t(column)] = lvwComport->columnWidth(column) + cCOLUMN_MARGIN;
  }
  // The serial number and the name are what the user looks for: a long port or device text gives up width first,
  // down to an equal share of what the serial number and the name leave, and shows the rest of its text shortened
  // (the whole text in the cell's tool tip).
  const int serial = widths[size_t(last - 1)];
  const int nameWanted = std::min(widths[size_t(last)], view / 3);
  const int free = std::max(0, view - serial - nameWanted);
  int& port = widths[0];
  int& device = widths[1];
  if (port + device > free) {
    const int half = free / 2;
    if (port <= half)
      device = free - port;
    else if (device <= half)
      port = free - device;
    else
      port = device = half;
    port = std::max(port, cCOLUMN_MIN);
    device = std::max(device, cCOLUMN_MIN);
  }
  int used = 0;
  for (int column = 0; column < last; ++column) {
    lvwComport->setColumnWidth(column, widths[size_t(column)]);
    used += widths[size_t(column)];
  }
  const int rest = view - used;
  if (rest > cLAST_COLUMN_MIN_REST) lvwComport->setColumnWidth(last, rest);
}

bool TResultPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lvwComport->viewport() && event->type() == QEvent::Resize && !FbFitting &&
      lvwComport->topLevelItemCount() > 0) {
    const auto* resize = static_cast<QResizeEvent*>(event);
    if (resize->size().width() != resize->oldSize().width()) {
      FbFitting = true;
      FitListColumns();
      FbFitting = false;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TResultPage::AddRow(const QStringList& cells) {
  auto* item = new QTreeWidgetItem(cells);
  for (int column = 0; column < cells.size(); ++column) item->setToolTip(column, cells[column]);
  lvwComport->addTopLevelItem(item);
}

int TResultPage::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = lvwComport->selectedItems();
  return selected.isEmpty() ? -1 : lvwComport->indexOfTopLevelItem(selected.first());
}

}  // namespace tz8::finder
