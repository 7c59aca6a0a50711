/*
 * Builds the help window as its own top-level window, using the Qt::Window flag while keeping a
 * parent. It holds a read-only text view that wraps at its width and a close button pushed to the
 * right. All visible texts come from the language table through LoadLanguageRes.
 */
#include "HelpWindow.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CalcTexts.h"

namespace tz8::calc {

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
  auto* layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  btnClose = new QPushButton(this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  layout->addWidget(Memo1, 1);
  layout->addLayout(buttons);
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  resize(640, 460);
  // Called last so that the texts are filled only after every widget exists; calling
  // LoadLanguageRes again refreshes the title, button and help text in place.
  LoadLanguageRes();
}

void TForm2::LoadLanguageRes() {
  setWindowTitle(GetLanguageText(rsHelpCaption));
  btnClose->setText(GetLanguageText(rsClose));
  Memo1->setPlainText(GetLanguageText(rsHelpText));
}

}  // namespace tz8::calc
