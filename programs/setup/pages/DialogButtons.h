#pragma once
// The OK and Cancel buttons of the set-up dialogs: a row of their own at the foot, right-aligned, OK the default
// button. The dialog connects them and gives them their texts.
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace tz8::setup {

inline void AddOkCancelRow(QWidget* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel) {
  auto* row = new QHBoxLayout;
  ok = new QPushButton(dialog);
  cancel = new QPushButton(dialog);
  ok->setDefault(true);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
}

}  // namespace tz8::setup
