/*
 * Builds the display settings page: a tab for the power-on display and a tab of four group
 * displays with four lines each. Each line has a channel combo and a kind combo. A stacked layout
 * lays the tabs and Label2 over each other, and ShowDisplayPages decides which one is visible. The
 * read button only requests the read command. Its CommandDone fills the combos from the enabled
 * channels of FKelda, selects the device's codes and shows the tabs. The combos must be filled
 * first, because selection maps codes onto their entries. The write button copies the widgets into
 * FKelda and then requests the write.
 */
#include "DisplayPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

#include "DisplayCodes.h"
#include "SetupCommThreadKeldaT9.h"
#include "SetupTexts.h"
#include "StandardCaptions.h"

namespace tz8::setup {

namespace {
// Indexed by group minus 1 and line minus 1.
const std::array<const TResString*, 4> cGROUP_TEXTS{&rsDispGroup1, &rsDispGroup2, &rsDispGroup3, &rsDispGroup4};
const std::array<const TResString*, 4> cLINE_TEXTS{&rsDispLine1, &rsDispLine2, &rsDispLine3, &rsDispLine4};

// The numbers of a channel combo box's entries.
std::vector<uint8_t> EntryNumbers(const QComboBox* a) {
  std::vector<uint8_t> numbers;
  for (int i = 0; i < a->count(); ++i) numbers.push_back(uint8_t(a->itemData(i).toInt()));
  return numbers;
}
}  // namespace

TDisplayPage::TDisplayPage(QWidget* parent) : TSetupPage(parent) {
  setObjectName("tabDisplay");
  auto* top = new QVBoxLayout(this);
  auto* stackHost = new QWidget(this);
  auto* stack = new QStackedLayout(stackHost);
  // StackAll keeps both widgets in place, and ShowDisplayPages switches their visibility instead
  // of the current index.
  stack->setStackingMode(QStackedLayout::StackAll);
  Label2 = new QLabel(stackHost);
  Label2->setAlignment(Qt::AlignCenter);
  DisplayPages = new QTabWidget(stackHost);
  stack->addWidget(DisplayPages);
  stack->addWidget(Label2);
  top->addWidget(stackHost, 1);

  // Page 0: start-up.
  auto* startup = new QWidget;
  auto* sl = new QVBoxLayout(startup);
  gbxDispStartup = new QGroupBox(startup);
  auto* gl = new QGridLayout(gbxDispStartup);
  rbnDispView = new QRadioButton(gbxDispStartup);
  rbnDispChannel = new QRadioButton(gbxDispStartup);
  cbxDMV_VIEW = new QComboBox(gbxDispStartup);
  cbxDMV_VIEW->setObjectName("cbxDMV_VIEW");
  // Entry index 0..3 is what is stored as VW_DMV_VIEW.
  cbxDMV_VIEW->addItems({"1", "2", "3", "4"});
  cbxDMC_CHANNEL = new QComboBox(gbxDispStartup);
  cbxDMC_CHANNEL->setObjectName("cbxDMC_CHANNEL");
  cbxDMC_CHANNEL->setMinimumWidth(120);
  gl->addWidget(rbnDispView, 0, 0);
  gl->addWidget(cbxDMV_VIEW, 0, 1);
  gl->addWidget(rbnDispChannel, 1, 0);
  gl->addWidget(cbxDMC_CHANNEL, 1, 1);
  gl->setColumnStretch(2, 1);
  sl->addWidget(gbxDispStartup);
  sl->addStretch();
  DisplayPages->addTab(startup, QString());

  // Page 1: the four group displays.
  auto* groups = new QWidget;
  auto* grid = new QGridLayout(groups);
  for (int g = 1; g <= 4; ++g) {
    auto* box = new QGroupBox(groups);
    gbxDisplay[size_t(g - 1)] = box;
    auto* bl = new QGridLayout(box);
    for (int l = 1; l <= 4; ++l) {
      // ViewIndex(g, l) gives the slot of this line in the three 16-element arrays.
      const size_t i = size_t(ViewIndex(g, l));
      FLineLabels[i] = new QLabel(box);
      FLineA[i] = new QComboBox(box);
      FLineB[i] = new QComboBox(box);
      FLineA[i]->setObjectName(QString("cbxDisp%1_A%2").arg(g).arg(l));
      FLineB[i]->setObjectName(QString("cbxDisp%1_B%2").arg(g).arg(l));
      FLineA[i]->setMinimumWidth(90);
      bl->addWidget(FLineLabels[i], l - 1, 0);
      bl->addWidget(FLineA[i], l - 1, 1);
      bl->addWidget(FLineB[i], l - 1, 2);
    }
    // A 2 x 2 grid: groups 1 and 2 on top, 3 and 4 below (g = 3 gives row 1, column 0).
    grid->addWidget(box, (g - 1) / 2, (g - 1) % 2);
  }
  DisplayPages->addTab(groups, QString());

  auto* bottom = new QHBoxLayout;
  btnDispRead = new QPushButton(this);
  btnDispWrite = new QPushButton(this);
  bottom->addWidget(btnDispRead);
  bottom->addWidget(btnDispWrite);
  bottom->addStretch();
  top->addLayout(bottom);

  connect(btnDispRead, &QPushButton::clicked, this, &TDisplayPage::btnDispReadClick);
  connect(btnDispWrite, &QPushButton::clicked, this, &TDisplayPage::btnDispWriteClick);
  connect(rbnDispView, &QRadioButton::clicked, this, [this] { SetDisplayMode(dmGroup); });
  connect(rbnDispChannel, &QRadioButton::clicked, this, [this] { SetDisplayMode(dmChannel); });
  LoadLanguageRes();
  // The tabs stay hidden, with the write button disabled, until a display read has completed.
  ShowDisplayPages(false);
}

void TDisplayPage::LoadLanguageRes() {
  Label2->setText(GetLanguageText(rsImportDisplay));
  btnDispRead->setText(GetLanguageText(rsBtnDispRead));
  btnDispWrite->setText(GetLanguageText(rsBtnDispWrite));
  DisplayPages->setTabText(0, GetLanguageText(rsDispStartup));
  DisplayPages->setTabText(1, GetLanguageText(rsDispGroupIndication));
  gbxDispStartup->setTitle(GetLanguageText(rsDispAfterReset));
  rbnDispView->setText(GetLanguageText(rsDispGroupRadio));
  rbnDispChannel->setText(GetLanguageText(rsDispChannelRadio));
  for (int g = 1; g <= 4; ++g) {
    gbxDisplay[size_t(g - 1)]->setTitle(GetLanguageText(*cGROUP_TEXTS[size_t(g - 1)]));
    for (int l = 1; l <= 4; ++l) {
      const size_t i = size_t(ViewIndex(g, l));
      FLineLabels[i]->setText(GetLanguageText(*cLINE_TEXTS[size_t(l - 1)]));
      QComboBox* b = FLineB[i];
      // Kind combos have their three entries only after FillDisplayCombo; before the first read
      // they are empty, and the texts are set when they are filled.
      if (b->count() == 3) {
        b->setItemText(0, GetLanguageText(rsShockMeasurement));
        b->setItemText(1, GetLanguageText(rsShockValueL1));
        b->setItemText(2, GetLanguageText(rsShockValueL2));
      }
    }
  }
}

void TDisplayPage::btnDispReadClick() { emit CommandRequested(GetLanguageText(rsStatusReading), cCMD_READ_DISPLAY); }

void TDisplayPage::btnDispWriteClick() {
  // With no device model nothing is requested; the widgets go into FKelda before the request, so
  // the write sends what is shown.
  if (FKelda == nullptr) return;
  DisplayToDevice();
  emit CommandRequested(GetLanguageText(rsStatusWriting), cCMD_WRITE_DISPLAY);
}

void TDisplayPage::CommandDone(int cmd) {
  // Only a completed display read refreshes the page; every other command is ignored.
  if (cmd != cCMD_READ_DISPLAY || FKelda == nullptr) return;
  FillDisplayCombos();
  DeviceToDisplay();
  ShowDisplayPages(true);
}

void TDisplayPage::ShowDisplayPages(bool shown) {
  DisplayPages->setVisible(shown);
  Label2->setVisible(!shown);
  // Writing is possible only while the tabs are shown, that is, after a read.
  btnDispWrite->setEnabled(shown);
}

void TDisplayPage::SetFreeze(bool freeze) {
  FFreeze = freeze;
  // Freeze disables the tabs and the read button; the write button stays as it is.
  DisplayPages->setEnabled(!freeze);
  btnDispRead->setEnabled(!freeze);
}

void TDisplayPage::FillDisplayCombo(QComboBox* a, QComboBox* b) {
  a->clear();
  // A line combo starts with a blank entry (cVIEW_EMPTY), while the start-up channel combo has
  // none. Only enabled channels are listed, so an index is not a channel number. With channels 0
  // and 2 enabled, a line combo holds blank, channel 0 and channel 2, and index 2 means channel 2.
  if (b != nullptr) a->addItem(" ", int(cVIEW_EMPTY));
  for (int ch = 0; ch < cKELDA_CHANNELS; ++ch)
    if (FKelda->CHANNELS[size_t(ch)].bEnabled) a->addItem(FKelda->GetChName(uint8_t(ch)), ch);
  if (b != nullptr) {
    b->clear();
    b->addItems(
        {GetLanguageText(rsShockMeasurement), GetLanguageText(rsShockValueL1), GetLanguageText(rsShockValueL2)});
  }
}

void TDisplayPage::FillDisplayCombos() {
  FillDisplayCombo(cbxDMC_CHANNEL, nullptr);
  for (size_t i = 0; i < FLineA.size(); ++i) FillDisplayCombo(FLineA[i], FLineB[i]);
}

uint8_t TDisplayPage::ViewCode(QComboBox* a, QComboBox* b) const {
  // Without a kind combo, kind index 0 is passed.
  return setup::ViewCode(EntryNumbers(a), a->currentIndex(), b != nullptr ? b->currentIndex() : 0);
}

void TDisplayPage::SelectViewCode(QComboBox* a, QComboBox* b, uint8_t code) {
  const TViewChoice choice = setup::SelectViewCode(EntryNumbers(a), code);
  // An empty combo gets no selection; the kind combo takes choice.kind directly as its index.
  a->setCurrentIndex(a->count() > 0 ? choice.entry : -1);
  if (b != nullptr) b->setCurrentIndex(choice.kind);
}

void TDisplayPage::DisplayToDevice() {
  TKelda& k = *FKelda;
  // VW_CTRL is 1 for a group display after power-on and 0 for a single channel.
  k.VW_CTRL = rbnDispView->isChecked() ? 1 : 0;
  // With no channel selected, code 0 is written.
  k.VW_DMC_CHANNEL = cbxDMC_CHANNEL->currentIndex() >= 0 ? ViewCode(cbxDMC_CHANNEL, nullptr) : 0;
  k.VW_DMV_VIEW = uint8_t(cbxDMV_VIEW->currentIndex());
  for (size_t i = 0; i < FLineA.size(); ++i) k.VW_VIEWS[i] = ViewCode(FLineA[i], FLineB[i]);
}

void TDisplayPage::DeviceToDisplay() {
  const TKelda& k = *FKelda;
  // Only bit 0 of VW_CTRL decides the mode.
  if (k.VW_CTRL & 1) {
    rbnDispView->setChecked(true);
    SetDisplayMode(dmGroup);
  } else {
    rbnDispChannel->setChecked(true);
    SetDisplayMode(dmChannel);
  }
  // A stored view beyond "4" falls back to the first entry.
  cbxDMV_VIEW->setCurrentIndex(k.VW_DMV_VIEW < cbxDMV_VIEW->count() ? k.VW_DMV_VIEW : 0);
  SelectViewCode(cbxDMC_CHANNEL, nullptr, k.VW_DMC_CHANNEL);
  for (size_t i = 0; i < FLineA.size(); ++i) SelectViewCode(FLineA[i], FLineB[i], k.VW_VIEWS[i]);
}

void TDisplayPage::SetDisplayMode(TDisplayMode mode) {
  // Only the combo of the chosen mode can be changed.
  cbxDMV_VIEW->setEnabled(mode == dmGroup);
  cbxDMC_CHANNEL->setEnabled(mode == dmChannel);
}

}  // namespace tz8::setup
