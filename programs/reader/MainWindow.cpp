/*
 * TfrmMain builds its seven notebook pages in code, sets their captions from the language texts
 * and owns a TReaderWizard, which makes every decision. The wizard drives the window in two ways:
 * through signals for page switches, state changes, editor text, record-list changes and renewed
 * close requests, and through the TReaderView calls implemented here for dialogs, audit log and
 * port choice. Button handlers mostly disable their buttons before calling the wizard, and
 * ShowPage enables them again when the wizard switches pages. Port combos are filled when a port
 * search reports back through event(). Check states edited in the record lists are written back to
 * the wizard before it acts on them.
 */
#include "MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Files.h"
#include "KeldaDlg.h"
#include "KeldaPortCombo.h"
#include "KeldaPortList.h"
#include "KeldaRegSettings.h"
#include "Logging.h"
#include "ReaderTexts.h"
#include "StandardCaptions.h"
#include "WinTools.h"

namespace tz8::reader {

namespace {

QString Text(const TResString& s) { return GetLanguageText(s); }

// Read-only and unwrapped, so long report lines scroll sideways instead of breaking.
QPlainTextEdit* NewEditor(QWidget* parent) {
  auto* editor = new QPlainTextEdit(parent);
  editor->setReadOnly(true);
  editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  return editor;
}

// A flat list with one selectable row and no in-place editing, and its header ignores clicks;
// check boxes are added per item by the fill methods.
QTreeWidget* NewCheckList(QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->header()->setSectionsClickable(false);
  return list;
}

// A row of buttons aligned to the right.
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (QWidget* b : buttons) row->addWidget(b);
  return row;
}

}  // namespace

TfrmMain::TfrmMain(const TReaderOptions& options, QWidget* parent) : QWidget(parent) {
  CreateComponents();
  lblBaudrate->clear();
  lblInfo->clear();
  LoadLanguageRes();
  InitListColumns();
  OvcNotebook1->setFocusPolicy(Qt::NoFocus);

  // The wizard receives this window as its TReaderView. The cast is allowed here because the
  // private base is reachable inside the class. The widgets must exist first, because the wizard's
  // signals are connected to them below.
  FWizard = std::make_unique<TReaderWizard>(static_cast<TReaderView&>(*this), options);
  TReaderWizard& w = *FWizard;
  // The title is also kept in FApplicationTitle, so UpdateState re-applies it only when the
  // wizard's title actually changes.
  SetApplicationTitle(w.ApplicationTitle(), this);
  FApplicationTitle = w.ApplicationTitle();
  btnStartReport->setVisible(w.ReportButtonVisible());
  cbxMultipleLoggers->setVisible(w.MultipleLoggersVisible());
  cbxMultipleLoggers->setChecked(w.MultipleLoggers());
  // The port list offers loggers of this class, from PC version 0x106 on.
  SetValidClassCount(1);
  SetValidClass(0, 0x660E, 0x106, 0);
  // Created with the window as parent; no pointer to it is kept.
  new TPortChangePoll(this);

  connect(&w, &TReaderWizard::PageChanged, this, &TfrmMain::ShowPage);
  connect(&w, &TReaderWizard::Changed, this, &TfrmMain::UpdateState);
  // Text the wizard produces goes straight into the matching editor, with no copy kept in the
  // window.
  connect(&w, &TReaderWizard::ReportAppended, oedReport, &QPlainTextEdit::appendPlainText);
  connect(&w, &TReaderWizard::ResultAppended, oedResult, &QPlainTextEdit::appendPlainText);
  connect(&w, &TReaderWizard::NextAppended, oedNext, &QPlainTextEdit::appendPlainText);
  connect(&w, &TReaderWizard::ReportCleared, oedReport, &QPlainTextEdit::clear);
  connect(&w, &TReaderWizard::ResultCleared, oedResult, &QPlainTextEdit::clear);
  connect(&w, &TReaderWizard::NextCleared, oedNext, &QPlainTextEdit::clear);
  connect(&w, &TReaderWizard::RecordListChanged, this, &TfrmMain::FillRecordList);
  // When CloseQuery has refused a close, the wizard can call close() again through this signal,
  // and closeEvent then asks CloseQuery once more.
  connect(&w, &TReaderWizard::CloseAgain, this, &QWidget::close);

  // Buttons.
  connect(btnStart, &QPushButton::clicked, this, [this] {
    // Both start buttons are disabled before the wizard runs so they can't be clicked again
    // meanwhile; ShowPage enables them again on the start page.
    btnStart->setEnabled(false);
    btnStartReport->setEnabled(false);
    FWizard->StartClick();
  });
  // Only the report button is disabled here; the start button stays usable.
  connect(btnStartReport, &QPushButton::clicked, this, [this] {
    btnStartReport->setEnabled(false);
    FWizard->StartReportClick();
  });
  connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
  connect(btnInfoSelect, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < lvwInfoRecords->topLevelItemCount(); ++i)
      lvwInfoRecords->topLevelItem(i)->setCheckState(0, Qt::Checked);
  });
  connect(btnInfoDeselect, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < lvwInfoRecords->topLevelItemCount(); ++i)
      lvwInfoRecords->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
  });
  // The shown record's details are stored first so module checks aren't lost. The records' check
  // states are then passed in list order, with the multiple-loggers choice. The page buttons are
  // disabled only if the wizard accepts; on refusal the page stays usable.
  connect(btnInfoOK, &QPushButton::clicked, this, [this] {
    StoreRecordDetails();
    std::vector<bool> checked;
    for (int i = 0; i < lvwInfoRecords->topLevelItemCount(); ++i)
      checked.push_back(lvwInfoRecords->topLevelItem(i)->checkState(0) == Qt::Checked);
    FWizard->SetMultipleLoggers(cbxMultipleLoggers->isChecked());
    if (!FWizard->InfoOkClick(checked)) return;
    for (QPushButton* b : {btnInfoOK, btnInfoCancel, btnInfoSelect, btnInfoDeselect}) b->setEnabled(false);
  });
  // Here the buttons are disabled before the wizard call, so they are already off whatever
  // InfoCancelClick does.
  connect(btnInfoCancel, &QPushButton::clicked, this, [this] {
    for (QPushButton* b : {btnInfoOK, btnInfoCancel, btnInfoSelect, btnInfoDeselect}) b->setEnabled(false);
    FWizard->InfoCancelClick();
  });
  connect(cbxMultipleLoggers, &QCheckBox::toggled, this, [this](bool on) { FWizard->SetMultipleLoggers(on); });
  connect(cbxInfoDetails, &QCheckBox::toggled, this, &TfrmMain::ShowRecordDetails);
  // The details of the record being left are stored before the new record's details replace them.
  // item can be null when the list loses its current row, and then the details list is left alone.
  connect(lvwInfoRecords, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    StoreRecordDetails();
    if (item) FillRecordDetails(lvwInfoRecords->indexOfTopLevelItem(item));
  });
  connect(btnFinishOk, &QPushButton::clicked, this, [this] {
    btnFinishOk->setEnabled(false);
    FWizard->FinishOkClick();
  });
  connect(btnReportOK, &QPushButton::clicked, this, [this] { FWizard->ReportOkClick(); });
  // Both cancel buttons share one handler, and each disables only itself.
  for (QPushButton* cancel : {btnProgressCancel, btnSaveCancel}) {
    connect(cancel, &QPushButton::clicked, this, [this, cancel] {
      cancel->setEnabled(false);
      FWizard->CancelClick();
    });
  }
  connect(btnNextContinue, &QPushButton::clicked, this, [this] { FWizard->NextContinueClick(); });
  connect(btnNextSave, &QPushButton::clicked, this, [this] { FWizard->NextSaveClick(); });
  connect(btnNextCancel, &QPushButton::clicked, this, [this] { FWizard->NextCancelClick(); });
  // Setting FShowInterfaceList makes FillPortCombos drop the combo down once this search has
  // finished.
  for (QToolButton* refresh : {sbnInterfaceRefresh, sbnInterfaceRefresh2}) {
    connect(refresh, &QToolButton::clicked, this, [this] {
      FShowInterfaceList = true;
      StartPortSearch(this, mptLIST);
    });
  }
  // The item data is read as an index into FoundPorts. Data that isn't an int, or an index outside
  // FoundPorts, leaves RegGeneral.sRegPort unchanged.
  connect(cbxPort, &QComboBox::activated, this, [this](int index) {
    bool ok = false;
    const int found = cbxPort->itemData(index).toInt(&ok);
    if (ok && found >= 0 && found < FoundPorts.Count()) RegGeneral.sRegPort = FoundPorts.GetItem(found)->port;
  });

  // The first state and page are shown only once all connections stand, so later wizard signals
  // reach a complete window.
  UpdateState();
  ShowPage(w.Page());
  // The first idle moment of the message loop.
  QTimer::singleShot(0, this, [this] { FWizard->Idle(); });
}

TfrmMain::~TfrmMain() {
  // Settings are saved while the wizard and all widgets still exist.
  FWizard->SaveSettingsAtEnd();
  // The wizard waits (bounded) for a worker that still runs before the lists go.
  FWizard.reset();
}

void TfrmMain::CreateComponents() {
  resize(520, 360);
  // Pages are added to the stack in creation order, and ShowPage passes the wizard's page number
  // straight to setCurrentIndex. The order below therefore fixes which page each number shows.
  OvcNotebook1 = new QStackedWidget(this);
  auto* top = new QVBoxLayout(this);
  top->addWidget(OvcNotebook1);
  auto newPage = [this] {
    auto* page = new QWidget(OvcNotebook1);
    OvcNotebook1->addWidget(page);
    return page;
  };
  // One icon is shared by both refresh buttons.
  const QIcon refreshIcon = style()->standardIcon(QStyle::SP_BrowserReload);

  // 0 start
  QWidget* pgStart = newPage();
  Label5 = new QLabel(pgStart);
  sbnInterfaceRefresh = new QToolButton(pgStart);
  sbnInterfaceRefresh->setIcon(refreshIcon);
  cbxPort = new QComboBox(pgStart);
  cbxPort->setMinimumWidth(280);
  btnStart = new QPushButton(pgStart);
  btnExit = new QPushButton(pgStart);
  btnStartReport = new QPushButton(pgStart);
  {
    auto* l = new QVBoxLayout(pgStart);
    l->addWidget(Label5);
    auto* portRow = new QHBoxLayout;
    portRow->setSpacing(1);  // the combo box directly right of its refresh button
    portRow->addWidget(sbnInterfaceRefresh);
    // Stretch factor 1 gives the combo all the width the button leaves.
    portRow->addWidget(cbxPort, 1);
    l->addLayout(portRow);
    l->addStretch();
    l->addLayout(ButtonRow({btnStartReport, btnStart, btnExit}));
  }

  // 1 record list
  QWidget* pgInfo = newPage();
  Label6 = new QLabel(pgInfo);
  btnInfoSelect = new QPushButton(pgInfo);
  btnInfoDeselect = new QPushButton(pgInfo);
  lvwInfoRecords = NewCheckList(pgInfo);
  lvwInfoDetails = NewCheckList(pgInfo);
  lblInfoDetail = new QLabel(pgInfo);
  bvlInfo = new QFrame(pgInfo);
  bvlInfo->setFrameShape(QFrame::VLine);
  cbxInfoDetails = new QCheckBox(pgInfo);
  cbxInfoDetails->setVisible(false);  // never shown: the details stay hidden
  cbxMultipleLoggers = new QCheckBox(pgInfo);
  btnInfoOK = new QPushButton(pgInfo);
  btnInfoCancel = new QPushButton(pgInfo);
  {
    auto* l = new QVBoxLayout(pgInfo);
    auto* head = new QHBoxLayout;
    head->addWidget(Label6);
    head->addStretch();
    head->addWidget(btnInfoSelect);
    head->addWidget(btnInfoDeselect);
    l->addLayout(head);
    auto* lists = new QHBoxLayout;
    lists->addWidget(lvwInfoRecords, 1);
    lists->addWidget(bvlInfo);
    // The details take room only while they are shown.
    FDetailsPanel = new QWidget(pgInfo);
    auto* details = new QVBoxLayout(FDetailsPanel);
    details->setContentsMargins(0, 0, 0, 0);
    details->addWidget(lblInfoDetail);
    details->addWidget(lvwInfoDetails);
    lists->addWidget(FDetailsPanel, 1);
    l->addLayout(lists, 1);
    l->addWidget(cbxInfoDetails);
    l->addWidget(cbxMultipleLoggers);
    l->addLayout(ButtonRow({btnInfoOK, btnInfoCancel}));
  }
  // The details start hidden, so the record list takes the full width.
  ShowRecordDetails(false);

  // 2 files generated
  QWidget* pgFinish = newPage();
  Label2 = new QLabel(pgFinish);
  oedResult = NewEditor(pgFinish);
  btnFinishOk = new QPushButton(pgFinish);
  {
    auto* l = new QVBoxLayout(pgFinish);
    l->addWidget(Label2);
    l->addWidget(oedResult, 1);
    l->addLayout(ButtonRow({btnFinishOk}));
  }

  // 3 progress
  QWidget* pgProgress = newPage();
  lblInfo = new QLabel(pgProgress);
  omeProgress = new QProgressBar(pgProgress);
  // The wizard's progress is shown as a percentage; QProgressBar ignores a setValue outside 0..100
  // and keeps the last value.
  omeProgress->setRange(0, 100);
  lblBaudrate = new QLabel(pgProgress);
  btnProgressCancel = new QPushButton(pgProgress);
  {
    auto* l = new QVBoxLayout(pgProgress);
    l->addStretch();
    l->addWidget(lblInfo);
    l->addWidget(omeProgress);
    l->addWidget(lblBaudrate);
    l->addStretch();
    l->addLayout(ButtonRow({btnProgressCancel}));
  }

  // 4 report
  QWidget* pgReport = newPage();
  Label7 = new QLabel(pgReport);
  oedReport = NewEditor(pgReport);
  btnReportOK = new QPushButton(pgReport);
  {
    auto* l = new QVBoxLayout(pgReport);
    l->addWidget(Label7);
    l->addWidget(oedReport, 1);
    l->addLayout(ButtonRow({btnReportOK}));
  }

  // 5 saving
  QWidget* pgSave = newPage();
  Label8 = new QLabel(pgSave);
  omeSave = new QProgressBar(pgSave);
  omeSave->setRange(0, 100);
  btnSaveCancel = new QPushButton(pgSave);
  {
    auto* l = new QVBoxLayout(pgSave);
    l->addStretch();
    l->addWidget(Label8);
    l->addWidget(omeSave);
    l->addStretch();
    l->addLayout(ButtonRow({btnSaveCancel}));
  }

  // 6 next logger
  QWidget* pgNext = newPage();
  lblNextTitle = new QLabel(pgNext);
  oedNext = NewEditor(pgNext);
  // A bold fixed-pitch font keeps the columns of the next-logger text aligned.
  QFont bold = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  bold.setBold(true);
  oedNext->setFont(bold);
  sbnInterfaceRefresh2 = new QToolButton(pgNext);
  sbnInterfaceRefresh2->setIcon(refreshIcon);
  cbxPort2 = new QComboBox(pgNext);
  btnNextContinue = new QPushButton(pgNext);
  btnNextSave = new QPushButton(pgNext);
  btnNextCancel = new QPushButton(pgNext);
  {
    auto* l = new QVBoxLayout(pgNext);
    l->addWidget(lblNextTitle);
    l->addWidget(oedNext, 1);
    auto* portRow = new QHBoxLayout;
    portRow->setSpacing(1);
    portRow->addWidget(sbnInterfaceRefresh2);
    portRow->addWidget(cbxPort2, 1);
    l->addLayout(portRow);
    l->addLayout(ButtonRow({btnNextContinue, btnNextSave, btnNextCancel}));
  }
}

// Captions are set only here, called once from the constructor.
void TfrmMain::LoadLanguageRes() {
  Label5->setText(Text(rsSerialPort));
  btnStart->setText(Text(rsBtnStart));
  btnExit->setText(Text(rsBtnExit));
  btnStartReport->setText(Text(rsBtnReport));
  Label6->setText(Text(rsSelectRecords));
  btnInfoSelect->setText(Text(rsSelectAll));
  btnInfoDeselect->setText(Text(rsSelectNone));
  cbxInfoDetails->setText(Text(rsShowRecordDetails));
  cbxMultipleLoggers->setText(Text(rsMultipleLoggers));
  btnInfoOK->setText(Text(rsBtnOK));
  btnInfoCancel->setText(Text(rsBtnCancel));
  Label2->setText(Text(rsFilesGenerated));
  btnFinishOk->setText(Text(rsBtnOK));
  btnProgressCancel->setText(Text(rsBtnCancel));
  Label7->setText(Text(rsReportTitle));
  btnReportOK->setText(Text(rsBtnOK));
  Label8->setText(Text(rsCreatingFiles));
  btnSaveCancel->setText(Text(rsBtnCancel));
  lblNextTitle->setText(Text(rsLoggersReadSoFar));
  btnNextContinue->setText(Text(rsContinue));
  btnNextSave->setText(Text(rsSave));
  btnNextCancel->setText(Text(rsCancel));
}

// The column order must match the setText indices in FillRecordList (0 caption to 4 status) and
// the item order in FillRecordDetails.
void TfrmMain::InitListColumns() {
  lvwInfoRecords->setHeaderLabels(
      {Text(rsColRecord), Text(rsColStartTime), Text(rsColModules), Text(rsColPages), Text(rsColStatus)});
  lvwInfoDetails->setHeaderLabels({Text(rsColModule), Text(rsColStartTime), Text(rsColPages)});
}

// cbxPort2 copies cbxPort item by item, text and data, and then selects its first item. The list
// drops down only after a refresh click, and only for the combo on the page currently shown.
void TfrmMain::FillPortCombos() {
  FillPortCombo(*cbxPort);
  cbxPort2->clear();
  for (int i = 0; i < cbxPort->count(); ++i) cbxPort2->addItem(cbxPort->itemText(i), cbxPort->itemData(i));
  cbxPort2->setCurrentIndex(cbxPort2->count() > 0 ? 0 : -1);
  if (FShowInterfaceList) {
    if (OvcNotebook1->currentIndex() == cPAGE_START) cbxPort->showPopup();
    if (OvcNotebook1->currentIndex() == cPAGE_NEXT) cbxPort2->showPopup();
  }
}

bool TfrmMain::event(QEvent* e) {
  // Window messages arrive as TWindowMessage events; every other event keeps QWidget's handling.
  if (e->type() != TWindowMessage::EventType()) return QWidget::event(e);
  const auto* m = static_cast<TWindowMessage*>(e);
  if (m->Msg == WM_PORTSEARCH) {
    FillPortCombos();
  } else if (m->Msg == WM_DEVICECHANGE) {
    // A device change clears the flag, so a search it triggers refreshes the combos without
    // opening their lists.
    FShowInterfaceList = false;
    HandleDeviceChange(this, *m);
  }
  // Every window message is reported as handled, including those with another Msg.
  return true;
}

void TfrmMain::ShowPage(int page) {
  switch (page) {
    case cPAGE_START:
      QApplication::restoreOverrideCursor();
      btnStart->setEnabled(true);
      btnStartReport->setEnabled(true);
      StartPortSearchOnce(this);
      break;
    case cPAGE_INFO:
      QApplication::restoreOverrideCursor();
      for (QPushButton* b : {btnInfoOK, btnInfoCancel, btnInfoSelect, btnInfoDeselect}) b->setEnabled(true);
      // Each entry into the record list starts with the details hidden and their box unchecked.
      ShowRecordDetails(false);
      cbxInfoDetails->setChecked(false);
      break;
    case cPAGE_FINISH:
      QApplication::restoreOverrideCursor();
      btnFinishOk->setEnabled(true);
      break;
    case cPAGE_PROGRESS:
      // setOverrideCursor stacks. Pushing only when no override cursor is set keeps at most one
      // level, so the single restoreOverrideCursor on the next idle page clears it. Pages without
      // a case keep the current cursor.
      if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
      btnProgressCancel->setEnabled(true);
      break;
    case cPAGE_SAVE:
      if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
      btnSaveCancel->setEnabled(true);
      break;
    case cPAGE_NEXT:
      QApplication::restoreOverrideCursor();
      break;
    default:
      break;
  }
  OvcNotebook1->setCurrentIndex(page);
  // Indexed by page number, so the order must follow the page creation order; for example, page 3
  // focuses btnProgressCancel. Numbers outside 0..6 change no focus.
  QWidget* focus[] = {btnStart, btnInfoOK, btnFinishOk, btnProgressCancel, btnReportOK, btnSaveCancel, btnNextContinue};
  if (page >= 0 && page < int(std::size(focus))) focus[page]->setFocus();
  UpdateState();
}

// Every value is re-read from the wizard on each Changed signal and page switch; the window keeps
// no copy of its own except the title.
void TfrmMain::UpdateState() {
  const TReaderWizard& w = *FWizard;
  setWindowTitle(w.Caption());
  lblInfo->setText(w.InfoText());
  lblBaudrate->setText(w.BaudRateText());
  omeProgress->setValue(w.Progress());
  omeSave->setValue(w.SaveProgress());
  if (w.ApplicationTitle() != FApplicationTitle) {
    FApplicationTitle = w.ApplicationTitle();
    SetApplicationTitle(FApplicationTitle, this);
  }
}

void TfrmMain::FillRecordList() {
  // Blocking signals keeps clear() and setCurrentItem from firing currentItemChanged, which would
  // store or load details against a half-built list.
  const QSignalBlocker block(lvwInfoRecords);
  const int current =
      lvwInfoRecords->currentItem() ? lvwInfoRecords->indexOfTopLevelItem(lvwInfoRecords->currentItem()) : -1;
  const auto& rows = FWizard->RecordRows();
  // The list is rebuilt only when the row count changes; otherwise the rows are updated in place.
  // For example, with 3 rows shown and 3 reported, the texts are refreshed and the user's checks
  // are kept. With 4 reported, the list is cleared, checks come from bChecked, and row 0 becomes
  // current.
  const bool rebuild = lvwInfoRecords->topLevelItemCount() != int(rows.size());
  if (rebuild) lvwInfoRecords->clear();
  for (size_t i = 0; i < rows.size(); ++i) {
    const TRecordRow& r = rows[i];
    QTreeWidgetItem* item = rebuild ? new QTreeWidgetItem(lvwInfoRecords) : lvwInfoRecords->topLevelItem(int(i));
    item->setText(0, r.sCaption);
    item->setText(1, r.sStartTime);
    item->setText(2, r.sModules);
    item->setText(3, r.sPages);
    item->setText(4, r.sStatus);
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    if (rebuild) item->setCheckState(0, r.bChecked ? Qt::Checked : Qt::Unchecked);
  }
  // Column widths are recomputed each time because the status and page texts can grow.
  for (int c = 0; c < lvwInfoRecords->columnCount(); ++c) lvwInfoRecords->resizeColumnToContents(c);
  if (rebuild && lvwInfoRecords->topLevelItemCount() > 0) {
    lvwInfoRecords->setCurrentItem(lvwInfoRecords->topLevelItem(0));
    // Resetting the shown record keeps StoreRecordDetails from writing old module checks onto a
    // record at the same index after a rebuild.
    FInfoDetailsRec = -1;
  } else if (current >= 0) {
    lvwInfoRecords->setCurrentItem(lvwInfoRecords->topLevelItem(current));
  }
}

void TfrmMain::ShowRecordDetails(bool on) {
  // The panel and its separator line are shown or hidden together.
  FDetailsPanel->setVisible(on);
  bvlInfo->setVisible(on);
}

void TfrmMain::FillRecordDetails(int rec) {
  lvwInfoDetails->clear();
  for (const TRecordDetailRow& r : FWizard->RecordDetails(rec)) {
    auto* item = new QTreeWidgetItem(lvwInfoDetails, {r.sModule, r.sStartTime, r.sPages});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, r.bChecked ? Qt::Checked : Qt::Unchecked);
  }
  // rec is zero-based while the label counts from one, so record 0 is labelled with the number 1.
  lblInfoDetail->setText(Text(rsColRecord) + QLatin1Char(' ') + QString::number(rec + 1));
  FInfoDetailsRec = rec;
}

void TfrmMain::StoreRecordDetails() {
  // Nothing is stored while no record is shown or the panel is hidden. The flags go in the same
  // order as the rows RecordDetails returned.
  if (FInfoDetailsRec < 0 || !FDetailsPanel->isVisible()) return;
  std::vector<bool> checked;
  for (int i = 0; i < lvwInfoDetails->topLevelItemCount(); ++i)
    checked.push_back(lvwInfoDetails->topLevelItem(i)->checkState(0) == Qt::Checked);
  FWizard->SetRecordDetails(FInfoDetailsRec, checked);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // The exit button stays disabled even when CloseQuery refuses; the window then stays open, and
  // the wizard can retry through CloseAgain.
  btnExit->setEnabled(false);
  if (FWizard->CloseQuery())
    event->accept();
  else
    event->ignore();
}

// ---- TReaderView ----------------------------------------------------------------------------------------------

bool TfrmMain::SaveKeldaFile(const QString& proposed, QString& chosen) {
  return KeldaDlg.SaveKeldaFile(proposed, false, chosen);
}

bool TfrmMain::AskSaveNamedFiles() {
  // Yes is the default button.
  return KeldaDlg.ShowMsgBox(Text(rsSaveNamedFiles), mtConfirmation, {mbYes, mbNo}, mbYes) == mrYes;
}

void TfrmMain::ShowErrMsg(const QString& text) { KeldaDlg.ShowErrMsg(text); }

bool TfrmMain::SelectDataFolder(const QString& current, QString& chosen) {
  // The dialog starts in the nearest folder that exists.
  QDir start(current.isEmpty() ? QDir::homePath() : current);
  // The loop climbs until it reaches an existing folder: if "/data/a/b" is missing but "/data/a"
  // exists, the dialog starts there. The loop stops at the root even if that doesn't exist either.
  while (!start.exists() && start.cdUp()) {
  }
  return KeldaDlg.SelectDir(AddPathDelimiter(start.absolutePath()), chosen);
}

bool TfrmMain::AskStopRecord(const QString& question) {
  // No is the default button, so a plain Enter keeps the record running.
  return KeldaDlg.ShowMsgBox(question, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes;
}

void TfrmMain::LogAuditEntry(int number, const QString& text) { tz8::LogAuditEntry(number, text); }

void TfrmMain::LogAuditText(const QString& text) { tz8::LogAuditText(text); }

void TfrmMain::RestoreApplication() {
  // Un-minimises the window and brings it to the front, but only when it isn't already active.
  if (isMinimized()) showNormal();
  if (!isActiveWindow()) {
    raise();
    activateWindow();
  }
}

void TfrmMain::GetSelectedPort(bool nextPage, QString& port, QString& portText) {
  // The next-logger page has its own combo; every other caller reads the start page's combo.
  tz8::GetSelectedPort(*(nextPage ? cbxPort2 : cbxPort), portText, port);
}

}  // namespace tz8::reader
