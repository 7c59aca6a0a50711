/*
 * Builds the finder's fixed-size window of three stacked pages and serves as TFinderView for the
 * TFinder it owns. The finder's view calls become page switches, list rows, hint and progress
 * changes, and message boxes. Buttons, list clicks, the first show and the port search's window
 * messages are passed on to the finder. UpdateOkButton runs again whenever the page, the list or
 * the selection changes, so the OK button follows CanLaunchRow.
 */
#include "FinderWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "FinderTexts.h"
#include "KeldaDlg.h"
#include "KeldaValidateSW.h"
#include "ResultPage.h"
#include "SelectPage.h"
#include "SelfPath.h"
#include "WaitPage.h"
#include "WinTools.h"

namespace tz8::finder {

namespace {
constexpr int cCLIENT_WIDTH = 456;
constexpr int cCLIENT_HEIGHT = 312;
}  // namespace

// FFinder gets this window both as its view and as the receiver of the search messages; its
// constructor only stores them, so the pages need not exist yet.
TForm1::TForm1(const QStringList& arguments, QWidget* parent) : QWidget(parent), FFinder(*this, this) {
  setObjectName(QStringLiteral("Form1"));
  onbPage = new QStackedWidget(this);
  onbPage->setObjectName(QStringLiteral("onbPage"));
  Page0 = new TSelectPage(onbPage);
  Page1 = new TResultPage(onbPage);
  Page2 = new TWaitPage(onbPage);
  // Added in the order of cPAGE_SELECT, cPAGE_LIST and cPAGE_WAIT, because ShowPage uses those
  // numbers as stack indexes.
  onbPage->addWidget(Page0);
  onbPage->addWidget(Page1);
  onbPage->addWidget(Page2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(onbPage);
  setFixedSize(cCLIENT_WIDTH, cCLIENT_HEIGHT);
  // Centred on the primary screen's free area; without a screen the window keeps its default
  // position.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  LoadLanguageRes();
  setWindowTitle(MarkInternalTitle(QStringLiteral("Log-Tz8 Loader ") + GetLanguageText(rsVersionPrefix) +
                                   GetVersionString(SelfExecutablePath())));
  SetApplicationTitle(QStringLiteral("Loader "), this);
  KeldaDlg.SetMainForm(this);

  connect(Page0->btnSerachAll, &QPushButton::clicked, this, [this] { FFinder.StartSearch(mptSEARCH_ALL); });
  connect(Page0->btnSearchFast, &QPushButton::clicked, this, [this] { FFinder.StartSearch(mptSEARCH_FAST); });
  connect(Page0->btnSearchList, &QPushButton::clicked, this, [this] { FFinder.StartSearch(mptSEARCH_LIST); });
  connect(Page1->btnSearchRepeat, &QPushButton::clicked, this, [this] { FFinder.StartSearch(mptSEARCH_LIST); });
  connect(Page1->btnSearchBack, &QPushButton::clicked, this, [this] { ShowPage(cPAGE_SELECT); });
  connect(Page0->btnClose, &QPushButton::clicked, this, &QWidget::close);
  connect(Page1->btnSearchOK, &QPushButton::clicked, this, [this] { FFinder.SearchOK(Page1->SelectedRow()); });
  connect(Page1->lvwComport, &QTreeWidget::itemDoubleClicked, this, [this] { FFinder.SearchOK(Page1->SelectedRow()); });
  connect(Page1->lvwComport, &QTreeWidget::itemSelectionChanged, this, &TForm1::UpdateOkButton);

  // Called last, because FormCreate already shows a page and sets the hint on the pages built
  // above.
  FFinder.FormCreate(arguments, IsValidatedBuild);
  UpdateOkButton();
}

void TForm1::LoadLanguageRes() {
  Page0->LoadLanguageRes();
  Page1->LoadLanguageRes();
  Page2->LoadLanguageRes();
}

void TForm1::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // showEvent runs each time the window is shown; the flag lets only the first show schedule
  // FirstIdle.
  if (FbShown) return;
  FbShown = true;
  // The search a switch asks for starts once the window is up and the event loop is idle.
  QTimer::singleShot(0, this, [this] { FFinder.FirstIdle(); });
}

bool TForm1::event(QEvent* e) {
  if (e->type() == TWindowMessage::EventType()) {
    const auto* m = static_cast<TWindowMessage*>(e);
    if (m->Msg == WM_PORTSEARCH) FFinder.WMPortSearch(m->WParam, m->LParam);
    // Every message of this event type is consumed, also those other than WM_PORTSEARCH.
    return true;
  }
  return QWidget::event(e);
}

void TForm1::UpdateOkButton() { Page1->btnSearchOK->setEnabled(FFinder.CanLaunchRow(Page1->SelectedRow())); }

void TForm1::ShowPage(int page) {
  onbPage->setCurrentIndex(page);
  UpdateOkButton();
}

void TForm1::SetHint(const QString& text) {
  QString shown = text;
  // The texts carry \r\n; the label gets plain \n.
  Page0->Memo1->setText(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void TForm1::ClearList() {
  Page1->lvwComport->clear();
  UpdateOkButton();
}

void TForm1::AddListRow(const QStringList& cells) { Page1->AddRow(cells); }

void TForm1::FitListColumns() {
  // The list page may not be shown yet: give it its size first, so that the last column gets the true rest.
  Page1->resize(onbPage->size());
  Page1->layout()->activate();
  Page1->FitListColumns();
}

void TForm1::SetSearchLabel(const QString& text) { Page2->lblSearch->setText(text); }

void TForm1::SetProgress(int position, int maximum) {
  // A maximum of 0 shows an empty bar (not the busy animation).
  Page2->ProgressBar1->setRange(0, std::max(maximum, 1));
  // Clamped so the bar cannot pass its end, e.g. position 7 with maximum 5 shows 5.
  Page2->ProgressBar1->setValue(std::min(position, std::max(maximum, 1)));
}

void TForm1::Beep() {
  // Counted so tests can read BeepCount.
  ++FiBeeps;
  QApplication::beep();
}

void TForm1::ShowMessage(const QString& text) { KeldaDlg.ShowMsgBox(text, mtCustom, {mbOK}, mbOK); }

// Queued, so the finder's current call returns before the window closes.
void TForm1::Close() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

}  // namespace tz8::finder
