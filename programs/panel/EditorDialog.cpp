/*
 * Shows a display template as plain text for editing and writes it back on Save. ShowMseFile runs
 * the steps in order: BeginEdit reads the file as Windows-1252 and turns CRLF into LF for the
 * editor, exec runs the modal loop, and FinishEdit turns LF back into CRLF and writes only when
 * the dialog was accepted. FinishEdit writes to the name BeginEdit stored, so the two must run as
 * a pair around the loop.
 */
#include "EditorDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "KeldaDlg.h"
#include "PanelTexts.h"
#include "SaveFile.h"
#include "Win1252.h"

namespace tz8::panel {

void CentreOverMainWindow(QWidget* dialog) {
  QWidget* main = KeldaDlg.MainForm();
  // With no main window, or when the dialog is itself the main window, the dialog keeps its
  // position. Example: a main frame at left 100 and width 801 with a 640-wide dialog gives x = 100
  // + 161/2 = 180.
  if (main == nullptr || main == dialog) return;
  const QRect m = main->frameGeometry();
  dialog->move(m.left() + (m.width() - dialog->width()) / 2, m.top() + (m.height() - dialog->height()) / 2);
}

TfrmEditor::TfrmEditor(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmEditor"));
  OvcTextFileEditor1 = new QPlainTextEdit(this);
  OvcTextFileEditor1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  OvcTextFileEditor1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  OvcTextFileEditor1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  OvcTextFileEditor1->setLineWrapMode(QPlainTextEdit::NoWrap);
  btnSave = new QPushButton(this);
  btnClose = new QPushButton(this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSave);
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(OvcTextFileEditor1);
  layout->addLayout(buttons);
  connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);  // Escape closes the same way
  resize(640, 480);
  LoadLanguageRes();
}

void TfrmEditor::LoadLanguageRes() {
  btnSave->setText(GetLanguageText(rsEditorSave));
  btnClose->setText(GetLanguageText(rsEditorClose));
}

void TfrmEditor::BeginEdit(const QString& sFilename) {
  FFileName = sFilename;
  setWindowTitle(sFilename);
  QFile f(sFilename);
  // A file that cannot be opened loads as empty text, with no message.
  const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  QString text = FromWin1252(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  OvcTextFileEditor1->setPlainText(text);
}

bool TfrmEditor::FinishEdit(bool ok) {
  // Close or Escape counts as success, and nothing is written.
  if (!ok) return true;
  // Display templates are 8-bit INI text with CRLF line ends, as the INI engine writes them.
  QString text = OvcTextFileEditor1->toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return SaveWholeFile(FFileName, ToWin1252(text));
}

int TfrmEditor::ShowMseFile(const QString& sFilename) {
  BeginEdit(sFilename);
  const int result = exec();
  if (!FinishEdit(result == QDialog::Accepted))
    KeldaDlg.ShowErrMsg(GetLanguageText(rsCannotOpenFile).replace(QStringLiteral("%s"), sFilename));
  return result;
}

void TfrmEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring runs on every show, after the base handler, and then focus goes to Close rather than
  // into the text.
  CentreOverMainWindow(this);
  btnClose->setFocus();
}

}  // namespace tz8::panel
