/*
 * Builds page 2 of the device finder: a large bold waiting text, a centred port label and a busy
 * indicator stacked vertically, with more stretch below than above.
 */
#include "WaitPage.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "FinderTexts.h"

namespace tz8::finder {

TWaitPage::TWaitPage(QWidget* parent) : QWidget(parent) {
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  QFont big = Label1->font();
  // The waiting text is 1.4 times the label font's point size, so a 9 pt font gives 12.6 pt.
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  Label1->setFont(big);
  lblSearch = new QLabel(this);
  lblSearch->setObjectName(QStringLiteral("lblSearch"));
  lblSearch->setAlignment(Qt::AlignCenter);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  // A range of 0 to 0 makes the QProgressBar a busy indicator rather than a percentage bar.
  ProgressBar1->setRange(0, 0);

  auto* layout = new QVBoxLayout(this);
  layout->addStretch(2);
  layout->addWidget(Label1);
  layout->addSpacing(10);
  layout->addWidget(lblSearch);
  layout->addSpacing(10);
  layout->addWidget(ProgressBar1);
  layout->addStretch(3);
}

// Only the waiting text comes from the table; lblSearch and the progress bar are left as they are.
void TWaitPage::LoadLanguageRes() { Label1->setText(GetLanguageText(rsPleaseWait)); }

}  // namespace tz8::finder
