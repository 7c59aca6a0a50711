/*
 * Builds page 0 of the device finder from labels and buttons made by the local helpers and lays
 * them out as a hint, a three-row grid and a bottom row. The constructor creates the widgets with
 * empty texts, so LoadLanguageRes must run before the page shows anything readable.
 */
#include "SelectPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "FinderTexts.h"

namespace tz8::finder {

namespace {

// A borderless, read-only text that wraps.
QLabel* MakeMemo(QWidget* parent, const char* name) {
  // The memo is a word-wrapping QLabel, so a long description grows in height instead of widening
  // the page.
  auto* memo = new QLabel(parent);
  memo->setObjectName(QLatin1String(name));
  memo->setWordWrap(true);
  // Plain text, so a table text is always shown literally and never read as rich text.
  memo->setTextFormat(Qt::PlainText);
  memo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return memo;
}

// Each search row gets its own bullet label in grid column 0; the bullet takes no translated text.
QLabel* MakeBullet(QWidget* parent) {
  auto* bullet = new QLabel(QStringLiteral("\u25CF"), parent);
  bullet->setAlignment(Qt::AlignCenter);
  bullet->setStyleSheet(QStringLiteral("color: #1f5fa8;"));
  return bullet;
}

QPushButton* MakeButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  // The shared minimum width keeps the three search buttons and the exit button of a common size
  // when their texts are short.
  button->setMinimumWidth(110);
  return button;
}

}  // namespace

TSelectPage::TSelectPage(QWidget* parent) : QWidget(parent) {
  Memo1 = MakeMemo(this, "Memo1");
  // Only the hint gets the bold font; the other memos keep the page's font.
  QFont hint = Memo1->font();
  hint.setBold(true);
  Memo1->setFont(hint);
  Memo2 = MakeMemo(this, "Memo2");
  Memo3 = MakeMemo(this, "Memo3");
  Memo4 = MakeMemo(this, "Memo4");
  btnSerachAll = MakeButton(this, "btnSerachAll");
  btnSearchFast = MakeButton(this, "btnSearchFast");
  btnSearchList = MakeButton(this, "btnSearchList");
  btnClose = MakeButton(this, "btnClose");

  auto* rows = new QGridLayout;
  rows->setHorizontalSpacing(10);
  rows->setVerticalSpacing(14);
  int row = 0;
  // Row r of the grid holds bullet, description and button in columns 0, 1 and 2, in the order
  // complete search, quick search, list.
  for (auto [memo, button] : {std::pair{Memo2, btnSerachAll}, {Memo3, btnSearchFast}, {Memo4, btnSearchList}}) {
    rows->addWidget(MakeBullet(this), row, 0);
    rows->addWidget(memo, row, 1);
    rows->addWidget(button, row, 2);
    ++row;
  }
  // Only the description column stretches, so extra width goes to the texts and the buttons keep
  // their size.
  rows->setColumnStretch(1, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(btnClose);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo1);
  layout->addSpacing(8);
  layout->addLayout(rows);
  // The stretch pushes the exit button to the bottom edge.
  layout->addStretch(1);
  layout->addLayout(bottom);
}

void TSelectPage::LoadLanguageRes() {
  btnClose->setText(GetLanguageText(rsBtnExit));
  Memo2->setText(GetLanguageText(rsSearchAllText));
  btnSerachAll->setText(GetLanguageText(rsBtnSearchAll));
  Memo3->setText(GetLanguageText(rsSearchFastText));
  btnSearchFast->setText(GetLanguageText(rsBtnSearchFast));
  Memo4->setText(GetLanguageText(rsSearchListText));
  btnSearchList->setText(GetLanguageText(rsBtnSearchList));
}

}  // namespace tz8::finder
