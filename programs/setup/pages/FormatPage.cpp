/*
 * The format page shows a warning text, a progress bar and a format button. The button asks for
 * confirmation with Cancel as the default, writes an audit entry and requests the format command.
 * Progress reports for that command move the bar. When the command completes, the bar is filled, a
 * message is shown and a second audit entry is written.
 */
#include "FormatPage.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "KeldaDlg.h"
#include "Logging.h"
#include "SetupCommThreadKeldaT9.h"
#include "SetupTexts.h"
#include "StandardCaptions.h"

namespace tz8::setup {

TFormatPage::TFormatPage(QWidget* parent) : TSetupPage(parent) {
  setObjectName("tabFormat");
  auto* top = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  QFont f = Memo1->font();
  f.setBold(true);
  Memo1->setFont(f);
  top->addWidget(Memo1, 1);
  pgbFormat = new QProgressBar(this);
  pgbFormat->setObjectName("pgbFormat");
  pgbFormat->setRange(0, 100);
  pgbFormat->setValue(0);
  top->addWidget(pgbFormat);
  auto* bottom = new QHBoxLayout;
  btnFormat = new QPushButton(this);
  btnFormat->setObjectName("btnFormat");
  bottom->addWidget(btnFormat);
  bottom->addStretch();
  top->addLayout(bottom);
  connect(btnFormat, &QPushButton::clicked, this, &TFormatPage::btnFormatClick);
  LoadLanguageRes();
}

void TFormatPage::LoadLanguageRes() {
  Memo1->setPlainText(GetLanguageText(rsFormatWarning).replace("\r\n", "\n"));
  btnFormat->setText(GetLanguageText(rsBtnFormat));
}

void TFormatPage::btnFormatClick() {
  // Only an explicit Yes proceeds; Cancel is the default answer.
  const int answer = KeldaDlg.ShowMsgBox(GetLanguageText(rsFormatConfirm).replace("\r\n", "\n"), mtWarning,
                                         {mbYes, mbCancel}, mbCancel);
  if (answer != mrYes) return;
  // Without a device model the audit entry uses serial 0.
  LogAuditEntry(FKelda != nullptr ? int(FKelda->SN) : 0, "Start format");
  emit CommandRequested(GetLanguageText(rsStatusFormatting), cCMD_FORMAT);
}

void TFormatPage::CommandProgress(int cmd, int percent) {
  // Progress of other commands is ignored.
  if (cmd == cCMD_FORMAT) pgbFormat->setValue(percent);
}

void TFormatPage::CommandDone(int cmd) {
  if (cmd != cCMD_FORMAT) return;
  // The bar is filled to its maximum whatever the last reported percentage was.
  pgbFormat->setValue(pgbFormat->maximum());
  KeldaDlg.ShowMsg(GetLanguageText(rsFormatDone), mtInformation);
  LogAuditEntry(FKelda != nullptr ? int(FKelda->SN) : 0, "Format: OK");
}

}  // namespace tz8::setup
