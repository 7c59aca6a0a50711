#include "ResultPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "FinderTexts.h"
#include "StandardCaptions.h"

namespace tz8::finder {

namespace {
constexpr int cCOLUMN_MARGIN = 5;
constexpr int cLAST_COLUMN_MIN_REST = 20;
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

  btnSearchOK = new QPushButton(this);
  btnSearchOK->setObjectName(QStringLiteral("btnSearchOK"));
  btnSearchOK->setDefault(true);
  btnSearchRepeat = new QPushButton(this);
  btnSearchRepeat->setObjectName(QStringLiteral("btnSearchRepeat"));
  btnSearchBack = new QPushButton(this);
  btnSearchBack->setObjectName(QStringLiteral("btnSearchBack"));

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
  int used = 0;
  for (int column = 0; column < last; ++column) {
    lvwComport->resizeColumnToContents(column);  // the larger of the header's and the widest cell's width
    const int width = lvwComport->columnWidth(column) + cCOLUMN_MARGIN;
    lvwComport->setColumnWidth(column, width);
    used += width;
  }
  const int rest = lvwComport->viewport()->width() - used;
  if (rest > cLAST_COLUMN_MIN_REST) lvwComport->setColumnWidth(last, rest);
}

int TResultPage::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = lvwComport->selectedItems();
  return selected.isEmpty() ? -1 : lvwComport->indexOfTopLevelItem(selected.first());
}

}  // namespace tz8::finder
