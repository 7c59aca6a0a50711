// The set-up pages write through their commands what the simulated logger then stores, and a fresh read shows it
// again: user settings and channel list with the format and calibration dialogs (4/5), display (6/7), internal
// block (12/13); formatting with progress, its success text and code 41.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "ChannelCalDialog.h"
#include "ChannelCalc.h"
#include "ChannelFormatDialog.h"
#include "DisplayPage.h"
#include "FormatPage.h"
#include "GeneralPage.h"
#include "InternPage.h"
#include "InternSettings.h"
#include "KeldaProtocol.h"
#include "PagesFixture.h"
#include "SetupTexts.h"
#include "ValidateEdit.h"

using namespace tz8;
using namespace tz8::setup;
using namespace tz8::testing;
using loggersim::TSimChannelInfo;
using loggersim::TSimLogger;

namespace {

// Wraps TextToBytes at width 6, the width every name and unit field of the simulated channel infos
// in this file uses, so that the byte-wise comparisons of TSimChannelInfo further down match.
QByteArray T6(const char* text) { return TextToBytes(text, 6); }

// Selects the row of channel ch in the channel list.
bool SelectChannelRow(TGeneralPage& page, int ch) {
  // Matches the channel number kept in UserRole of column 0 rather than the row index, because
  // unlisted channels (channel 9 here) leave gaps, so row r need not be channel r; returns false
  // when the channel has no row.
  for (int r = 0; r < page.lvwChannels->topLevelItemCount(); ++r) {
    QTreeWidgetItem* item = page.lvwChannels->topLevelItem(r);
    if (item->data(0, Qt::UserRole).toInt() == ch) {
      page.lvwChannels->setCurrentItem(item);
      return true;
    }
  }
  return false;
}

// Same UserRole search as SelectChannelRow; returns the first six column texts, or an empty list
// when the channel is not listed, which the check on channel 9 relies on.
QStringList RowTexts(TGeneralPage& page, int ch) {
  for (int r = 0; r < page.lvwChannels->topLevelItemCount(); ++r) {
    QTreeWidgetItem* item = page.lvwChannels->topLevelItem(r);
    if (item->data(0, Qt::UserRole).toInt() == ch) {
      QStringList texts;
      for (int c = 0; c < 6; ++c) texts << item->text(c);
      return texts;
    }
  }
  return {};
}

// findData gives -1 for a channel the combo box does not hold, and setCurrentIndex(-1) would then
// clear the selection instead of failing.
int IndexOfChannel(QComboBox* box, int ch) { return box->findData(ch); }

// Fills the simulated logger with 15 channels of known scaling before every test, then reads it so
// the model matches the simulator when the test starts.
class PagesRoundTrip : public SetupPagesTest {
 protected:
  void SetUp() override {
    SetupPagesTest::SetUp();
    Logger([](TSimLogger& l) {
      l.SetName("Store 7");
      // Each channel gets device scaling gain 0.01 and offset -5, an identity base scaling (gain
      // 1, offset 0, Fmt 0x80) that the display scaling copies, and its own index as task.
      for (int ch = 0; ch < 15; ++ch) {
        auto& c = l.Setup.Channels[size_t(ch)];
        c.Device = {T6(QString("Dev%1").arg(ch).toLatin1()), T6("u"), 0.01f, -5.0f, 1, 0};
        c.Info = c.Device;
        c.Base = {T6(""), T6(""), 1.0f, 0.0f, 0x80, 0};
        c.Disp = c.Base;
        c.Task = uint8_t(ch);
      }
      l.Setup.Channels[4].Device.Option = 1;  // calibration not changeable
      l.Setup.Channels[9].Device.Option = 3;  // not listed
      // Channel 6's own base scaling feeds the calibration check: raw 1000 gives 1000 * 0.01 - 5 =
      // 5 in device units and 2 * 5 + 1 = 11 in the base unit K.
      l.Setup.Channels[6].Base = {T6("Tb"), T6("K"), 2.0f, 1.0f, 2, 0};
      l.Setup.AdcPretime = 120;
    });
    // Runs after the Logger call so the model takes in the set-up just stored in the simulator.
    ReadLogger();
  }
};

TEST_F(PagesRoundTrip, UserSettingsAndChannelDialogs) {
  TGeneralPage page;
  Attach(page);
  page.SetPort(Sim.PortName());
  page.show();
  // Before a read, writing is disabled and Label1 stands in for the settings pages.
  EXPECT_FALSE(page.btnCfgWrite->isEnabled());
  EXPECT_TRUE(page.Label1->isVisible());
  ASSERT_TRUE(Click(page.btnCfgRead).Done(cCMD_READ_CONFIG));
  EXPECT_TRUE(page.SettingsPages->isVisible());
  EXPECT_FALSE(page.Label1->isVisible());
  EXPECT_TRUE(page.btnCfgWrite->isEnabled());
  EXPECT_EQ(page.edtKeldaName->text(), "Store 7");

  EXPECT_FALSE(page.gbxSettingsAnalog->isHidden());
  EXPECT_EQ(page.vedAnalogPre->text(), "120");
  // 15 channels less channel 9, whose Option 3 keeps it out of the list, gives 14 rows.
  EXPECT_EQ(page.lvwChannels->topLevelItemCount(), 14);
  // The first column shows the channel number from 1; channel 4's Option 1 produces the "nicht
  // änderbar" text in the last column.
  EXPECT_EQ(RowTexts(page, 4), (QStringList{"5", "Dev4", "u", "0.0", "nein", QString::fromUtf8("nicht änderbar")}));
  // Channel 6 shows its own base name and unit with the two decimals of its base format 2.
  EXPECT_EQ(RowTexts(page, 6), (QStringList{"7", "Tb", "K", "0.00", "ja", "nein"}));
  EXPECT_TRUE(RowTexts(page, 9).isEmpty());

  // These edits reach the logger only with the write further down, where the simulator's stored
  // name and pre-time are checked, and again after the fresh read.
  page.edtKeldaName->setText("Cold room 2");
  page.edtCalInfo->setText("Lab 4");
  page.dtpCal->setDate(QDate(2025, 6, 30));
  page.vedAnalogPre->setText("0");

  // Display scaling of channel 6 through the format dialog.
  page.SettingsPages->setCurrentIndex(1);
  // Selection decides which channel the format dialog opens for.
  ASSERT_TRUE(SelectChannelRow(page, 6));
  // Registered before the click, because btnCfgShowClick opens the dialog modally and only returns
  // once the handler presses OK.
  tz8::test::WhenModalShown([](QWidget* w) {
    auto* d = qobject_cast<TfrmChannelFormat*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->edtBaseName->text(), "Tb");  // builds on the base scaling in use
    EXPECT_FALSE(d->chkUser->isChecked());
    d->medUserName->setText("TF");
    d->medUserUnit->setText("F");
    d->vedGain->setText("1.8");
    d->vedOfs->setText("32");
    // Changing the user fields ticks chkUser by itself, as the next check shows.
    d->cbxUserFmt->setCurrentIndex(1);
    EXPECT_TRUE(d->chkUser->isChecked());
    d->btnOK->click();
  });
  page.btnCfgShowClick();
  // User format index 1 shows one decimal, stored as Fmt 1 on the logger after the write.
  EXPECT_EQ(RowTexts(page, 6), (QStringList{"7", "TF", "F", "0.0", "ja", "nein"}));

  // Calibration of channel 6 with two live measurements: raw 1000 and 3000 in the base unit.
  Logger([](TSimLogger& l) {
    // Channel 6 now answers measurements with raw 1000 and then 3000; Rewind makes the first
    // measurement take 1000.
    l.Setup.Live.SetSequence(6, {1000, 3000}, false);
    l.Setup.Live.Rewind();
  });
  tz8::test::WhenModalShown([this](QWidget* w) {
    auto* d = qobject_cast<TfrmChannelCal*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Justierung von Kanal 7 : Tb");
    EXPECT_EQ(d->lblU1->text(), "K");
    // Measuring runs without blocking: while it runs OK and the second measurement are disabled,
    // but Cancel stays usable.
    d->btnMeasureP1->click();
    EXPECT_FALSE(d->btnOK->isEnabled());
    EXPECT_FALSE(d->btnMeasureP2->isEnabled());
    EXPECT_TRUE(d->btnCancel->isEnabled());
    ASSERT_TRUE(tz8::test::WaitFor([d] { return d->btnOK->isEnabled(); }, LimitMs));
    EXPECT_EQ(d->vedA1L_adc->text(), "11.00");  // 2 * (1000 * 0.01 - 5) + 1
    d->btnMeasureP2->click();
    ASSERT_TRUE(tz8::test::WaitFor([d] { return d->btnOK->isEnabled(); }, LimitMs));
    // 2 * (3000 * 0.01 - 5) + 1 = 51; the first point keeps its 11.
    EXPECT_EQ(d->vedA1H_adc->text(), "51.00");
    EXPECT_EQ(d->vedA1L_adc->text(), "11.00");
    // The user maps measured 11 to 0 and measured 51 to 100.
    d->vedA1L_out->setText("0");
    d->vedA1H_out->setText("100");
    d->chkUserCal->setChecked(true);
    d->btnOK->click();
  });
  page.btnCfgCalClick();
  // Mask 0x0040 has only bit 6 set, so only channel 6 was measured.
  EXPECT_EQ(Logger([](TSimLogger& l) { return l.Setup.LastMeasureMask; }), 0x0040);
  const TKeldaChannelCal& cal = CurrentKelda->CHANNELS[6].Cal;
  // Fields in order: on, P1S = 0, P1I = 11, P2S = 100, P2I = 51, matching the stored values
  // checked after the write.
  EXPECT_EQ(cal, (TKeldaChannelCal{true, 0, 11, 100, 51}));
  // The straight line through the two measured points.
  double gain = 0, ofs = 0;
  // Gain (100 - 0) / (51 - 11) = 2.5 and offset 0 - 2.5 * 11 = -27.5; check: 2.5 * 51 - 27.5 =
  // 100.
  ASSERT_TRUE(CalcGainOffset(cal.P1S, cal.P1I, cal.P2S, cal.P2I, gain, ofs));
  EXPECT_DOUBLE_EQ(gain, 2.5);
  EXPECT_DOUBLE_EQ(ofs, -27.5);
  // The last column turns to "ja" once calibration is on.
  EXPECT_EQ(RowTexts(page, 6)[5], "ja");

  // "Justieren" on a channel whose calibration cannot be changed does nothing.
  ASSERT_TRUE(SelectChannelRow(page, 4));
  // Channel 4 has Option 1 and no modal handler is registered, so the click must come back without
  // opening the calibration dialog.
  page.btnCfgCalClick();

  ASSERT_TRUE(Click(page.btnCfgWrite).Done(cCMD_WRITE_CONFIG));
  Logger([](TSimLogger& l) {
    // The stored name ends in one space after the typed text; the fresh read below shows it
    // without that space.
    EXPECT_EQ(l.Name(), "Cold room 2 ");
    EXPECT_EQ(l.Setup.AdcPretime, 0);
    const auto& c = l.Setup.Channels[6];
    // The dialog's gain 1.8, offset 32 and Fmt 1 arrive unchanged; on failure the byte fields are
    // streamed to show which name or unit differs.
    EXPECT_EQ(c.Disp, (TSimChannelInfo{T6("TF"), T6("F"), 1.8f, 32.0f, 1, 0}))
        << c.Disp.Name.toStdString() << "|" << c.Disp.Unit.toStdString();
    EXPECT_TRUE(c.CalOn);
    EXPECT_EQ(c.P1S, 0.0f);
    EXPECT_EQ(c.P1I, 11.0f);
    EXPECT_EQ(c.P2S, 100.0f);
    EXPECT_EQ(c.P2I, 51.0f);
    // Writing display scaling and calibration leaves channel 6's base scaling as it was.
    EXPECT_EQ(c.Base, (TSimChannelInfo{T6("Tb"), T6("K"), 2.0f, 1.0f, 2, 0}));
  });

  // A fresh read shows what was written (the restart makes the window read the logger anew first).
  TKelda& k = *CurrentKelda;
  // The model is cleared, and ADC_PRETIME set to 999, which matches neither 0 nor 120, so the read
  // below can only pass by restoring what the logger holds.
  k.NAME.clear();
  k.CAL_INFO.clear();
  k.CAL_DATE = 0;
  k.ADC_PRETIME = 999;
  for (auto& c : k.CHANNELS) c.Cal = {}, c.DispInfo = {};
  // HideContents returns the page to its unread state, disables writing and leaves the model
  // marked new, which the next assertion requires before ReadLogger reads it again.
  page.HideContents();
  EXPECT_FALSE(page.btnCfgWrite->isEnabled());
  ASSERT_TRUE(k.bNEW);
  ReadLogger();
  ASSERT_TRUE(Click(page.btnCfgRead).Done(cCMD_READ_CONFIG));
  EXPECT_EQ(page.edtKeldaName->text(), "Cold room 2");
  EXPECT_EQ(page.edtCalInfo->text(), "Lab 4");
  EXPECT_EQ(page.dtpCal->date(), QDate(2025, 6, 30));
  EXPECT_EQ(page.vedAnalogPre->text(), "0");
  // Unlike before the write, the last column reads "ja" after the fresh read.
  EXPECT_EQ(RowTexts(page, 6), (QStringList{"7", "TF", "F", "0.0", "ja", "ja"}));
  EXPECT_EQ(k.CHANNELS[6].Cal, (TKeldaChannelCal{true, 0, 11, 100, 51}));
}

// With AdcMode 0 the analog group stays hidden, and copying the page into the model must keep the
// start-up time as read, even with 77 typed into the hidden field.
TEST_F(PagesRoundTrip, LoggerWithoutAnalogInputsKeepsItsStartUpTime) {
  Logger([](TSimLogger& l) { l.Setup.AdcMode = 0; });
  // Marks the model new, as HideContents does in the first test, before the logger is read again
  // with the changed AdcMode.
  Model().bNEW = true;
  ReadLogger();
  TGeneralPage page;
  Attach(page);
  page.show();
  ASSERT_TRUE(Click(page.btnCfgRead).Done(cCMD_READ_CONFIG));
  EXPECT_TRUE(page.gbxSettingsAnalog->isHidden());
  const uint16_t before = CurrentKelda->ADC_PRETIME;
  page.vedAnalogPre->setText("77");
  // PageToGeneral copies the page into the model and reports success.
  ASSERT_TRUE(page.PageToGeneral());
  EXPECT_EQ(CurrentKelda->ADC_PRETIME, before);
}

TEST_F(PagesRoundTrip, DisplaySetUp) {
  Logger([](TSimLogger& l) {
    // 0x7FEF is all 15 channel bits except bit 4.
    l.Setup.ChannelMask = 0x7FEF;  // channel 4 missing
    l.Setup.VwCtrl = 1;
    l.Setup.VwDmvView = 2;
    l.Setup.VwDmcChannel = 5;
    // Sixteen entries, four lines for each of four groups; entry (g - 1) * 4 + (l - 1) belongs to
    // group g, line l, as the written array below confirms for groups 1/1, 3/2 and 4/4.
    l.Setup.Views = {0x00, 0x81, 0x42, 0xFE, 0xC3, 0x04, 0x0E, 0x05, 0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x08, 0x09};
  });
  Model().bNEW = true;
  ReadLogger();
  TDisplayPage page;
  Attach(page);
  page.show();
  EXPECT_TRUE(page.Label2->isVisible());
  ASSERT_TRUE(Click(page.btnDispRead).Done(cCMD_READ_DISPLAY));
  EXPECT_TRUE(page.DisplayPages->isVisible());
  // VwCtrl 1 picks the view display, so only the view combo box is enabled.
  EXPECT_TRUE(page.rbnDispView->isChecked());
  EXPECT_TRUE(page.cbxDMV_VIEW->isEnabled());
  EXPECT_FALSE(page.cbxDMC_CHANNEL->isEnabled());
  EXPECT_EQ(page.cbxDMV_VIEW->currentIndex(), 2);
  EXPECT_EQ(page.cbxDMC_CHANNEL->currentData().toInt(), 5);
  struct Line {
    int g, l, ch, kind;
  };
  // Groups and lines count from 1; ch is compared with the combo box data, where 0xFE is the blank
  // entry.
  for (const Line& x : {Line{1, 1, 0, 0}, Line{1, 2, 1, 1}, Line{1, 3, 2, 2}, Line{1, 4, 0xFE, 0}, Line{2, 1, 3, 1},
                        Line{2, 2, 0xFE, 0} /* channel 4 missing */, Line{2, 3, 14, 0}}) {
    EXPECT_EQ(page.LineChannel(x.g, x.l)->currentData().toInt(), x.ch) << x.g << "/" << x.l;
    EXPECT_EQ(page.LineKind(x.g, x.l)->currentIndex(), x.kind) << x.g << "/" << x.l;
  }
  EXPECT_EQ(page.LineKind(1, 2)->currentText(), "L1-Wert");

  // Choosing the channel display enables the channel combo box.
  page.rbnDispChannel->click();
  EXPECT_TRUE(page.cbxDMC_CHANNEL->isEnabled());
  page.cbxDMC_CHANNEL->setCurrentIndex(IndexOfChannel(page.cbxDMC_CHANNEL, 3));
  // Index 0 is the blank entry, written back as 0xFE in the first view byte.
  page.LineChannel(1, 1)->setCurrentIndex(0);  // blank
  page.LineChannel(4, 4)->setCurrentIndex(IndexOfChannel(page.LineChannel(4, 4), 14));
  page.LineKind(4, 4)->setCurrentIndex(2);
  page.LineChannel(3, 2)->setCurrentIndex(IndexOfChannel(page.LineChannel(3, 2), 3));
  page.LineKind(3, 2)->setCurrentIndex(2);
  ASSERT_TRUE(Click(page.btnDispWrite).Done(cCMD_WRITE_DISPLAY));
  Logger([](TSimLogger& l) {
    EXPECT_EQ(l.Setup.VwCtrl, 0);
    EXPECT_EQ(l.Setup.VwDmcChannel, 3);
    EXPECT_EQ(l.Setup.VwDmvView, 2);  // written with the channel display chosen as well
    const std::array<uint8_t, 16> views{0xFE, 0x81, 0x42, 0xFE, 0x83, 0xFE, 0x0E, 0x05,
                                        0x01, 0x43, 0x03, 0x05, 0x06, 0x07, 0x08, 0x4E};
    EXPECT_EQ(l.Setup.Views, views);
  });

  // VW_CTRL 1 and zeroed views are the opposite of what was written, so the checks below only pass
  // if the read restores the logger's values.
  CurrentKelda->VW_CTRL = 1;
  CurrentKelda->VW_VIEWS.fill(0);
  page.HideContents();
  ASSERT_TRUE(Click(page.btnDispRead).Done(cCMD_READ_DISPLAY));
  EXPECT_TRUE(page.rbnDispChannel->isChecked());
  EXPECT_EQ(page.cbxDMC_CHANNEL->currentData().toInt(), 3);
  EXPECT_EQ(page.LineChannel(1, 1)->currentData().toInt(), 0xFE);
  EXPECT_EQ(page.LineChannel(4, 4)->currentData().toInt(), 14);
  EXPECT_EQ(page.LineKind(4, 4)->currentIndex(), 2);
  EXPECT_EQ(page.LineKind(3, 2)->currentIndex(), 2);

  // A group number beyond the four groups selects group 1.
  CurrentKelda->VW_DMV_VIEW = 7;
  // Refills the page from the model without a read.
  page.DeviceToDisplay();
  EXPECT_EQ(page.cbxDMV_VIEW->currentIndex(), 0);

  // Freeze: nothing to change or read; the set-up shown is written as it is.
  page.SetFreeze(true);
  EXPECT_FALSE(page.DisplayPages->isEnabled());
  EXPECT_FALSE(page.btnDispRead->isEnabled());
  EXPECT_TRUE(page.btnDispWrite->isEnabled());
}

TEST_F(PagesRoundTrip, InternalBlock) {
  Logger([](TSimLogger& l) {
    // All 15 hardware bits set; only the two lists' item 4 is changed later.
    l.Setup.IntChannelHw = 0x7FFF;
    l.Setup.IntChannelActive = 0x43FF;  // no analog inputs active
    // Without cINT_MS_14BAR the barometric range is shown; cINT_MS_TC ticks chkInternTK.
    l.wCfgWord = TKelda::Cfg2Word({cINT_MS_TC});
    l.wAccu = 2600;
  });
  TInternPage page;
  Attach(page);
  page.show();
  // While the scope lives, dialogs land in Script.ShownDialogs and take their answers from
  // Script.Answers.
  TDialogAnswererScope scope(Script);
  ASSERT_TRUE(Click(page.btnInternRead).Done(cCMD_READ_INTERNAL));
  EXPECT_EQ(page.osfSN->text(), "1000001");
  // The first six hardware items are all checked.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(page.clbChannelsHW->item(i)->checkState(), Qt::Checked) << i;
  EXPECT_EQ(page.clbChannelsActive->item(5)->checkState(), Qt::Unchecked);
  EXPECT_EQ(page.clbChannelsActive->item(4)->checkState(), Qt::Checked);
  EXPECT_TRUE(page.rbnBaro->isChecked());
  EXPECT_TRUE(page.chkInternTK->isChecked());
  EXPECT_FALSE(page.chkInternNeg->isChecked());
  EXPECT_EQ(page.vedInternAccu->text(), "2600");

  // Light active without its hardware: refused with the fixed message, nothing sent.
  page.clbChannelsHW->item(4)->setCheckState(Qt::Unchecked);
  Script.Answers = {TDialogAnswer::Confirm()};
  EXPECT_EQ(Click(page.btnInternWrite).Messages.size(), 0u);
  ASSERT_EQ(Script.ShownDialogs.size(), 1u);
  EXPECT_EQ(Script.ShownDialogs[0].Text, QString::fromUtf8(cINTERN_SENSORS_MISSING));
  EXPECT_EQ(Requested.back(), cCMD_READ_INTERNAL);

  // With Light inactive as well, the hardware and active lists agree again and the write can go
  // ahead.
  page.clbChannelsActive->item(4)->setCheckState(Qt::Unchecked);
  page.osfSN->setText("2000002");
  page.rbn14->setChecked(true);
  page.CheckBox3->setChecked(true);
  page.vedInternAccu->setText("3000");
  page.Edit1->setText("MyLogger");
  page.Edit2->setText("M-2");
  int infoChanged = 0;
  // Counts DeviceInfoChanged, which one successful write must emit exactly once.
  QObject::connect(&page, &TInternPage::DeviceInfoChanged, [&infoChanged] { ++infoChanged; });
  ASSERT_TRUE(Click(page.btnInternWrite).Done(cCMD_WRITE_INTERNAL));
  EXPECT_EQ(infoChanged, 1);
  Logger([](TSimLogger& l) {
    EXPECT_EQ(l.dwSerial, 2000002u);
    // Unchecking item 4 in both lists clears the same single bit, 0x0200, in each word: 0x7FFF to
    // 0x7DFF and 0x43FF to 0x41FF.
    EXPECT_EQ(l.Setup.IntChannelHw, 0x7DFF);
    EXPECT_EQ(l.Setup.IntChannelActive, 0x41FF);
    // rbn14 adds cINT_MS_14BAR and CheckBox3 adds cINT_USER_NAME; cINT_MS_TC stays as read.
    EXPECT_EQ(l.wCfgWord, TKelda::Cfg2Word({cINT_MS_14BAR, cINT_MS_TC, cINT_USER_NAME}));
    EXPECT_EQ(l.wAccu, 3000);
  });
  EXPECT_EQ(CurrentKelda->SN, 2000002u);
  // The model takes the serial and the typed type name at once, without a further read.
  EXPECT_EQ(CurrentKelda->GetTypeName(), "MyLogger");

  // Clearing these model fields makes the following read the only way the page can show the
  // written values.
  CurrentKelda->FM_INT_CHANNEL_HW = 0;
  CurrentKelda->FM_INT_CFG = {};
  CurrentKelda->LOG_NAME.clear();
  ASSERT_TRUE(Click(page.btnInternRead).Done(cCMD_READ_INTERNAL));
  EXPECT_EQ(page.osfSN->text(), "2000002");
  EXPECT_EQ(page.clbChannelsHW->item(4)->checkState(), Qt::Unchecked);
  EXPECT_EQ(page.clbChannelsActive->item(4)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(page.rbn14->isChecked());
  EXPECT_TRUE(page.CheckBox3->isChecked());
  EXPECT_EQ(page.vedInternAccu->text(), "3000");
  EXPECT_EQ(page.Edit1->text(), "MyLogger");
  EXPECT_EQ(page.Edit2->text(), "M-2");
}

TEST_F(PagesRoundTrip, SerialNumberBeyondTheSerialWordIsRefused) {
  // The serial word holds 32 bits: 4294967296 would become 0 and an empty field would write 0 as well.
  TInternPage page;
  Attach(page);
  page.show();
  TDialogAnswererScope scope(Script);
  ASSERT_TRUE(Click(page.btnInternRead).Done(cCMD_READ_INTERNAL));
  ASSERT_EQ(page.osfSN->text(), "1000001");
  // White marks an accepted serial; a refused one turns the field red.
  EXPECT_EQ(page.osfSN->Color(), clWhite);
  // 2^32, a larger ten-digit number and the empty text are each refused with the same message, and
  // nothing is sent.
  for (const char* text : {"4294967296", "9999999999", ""}) {
    SCOPED_TRACE(text);
    page.osfSN->setText(QString::fromLatin1(text));
    // Cleared in each round so the size check counts only this round's message.
    Script.ShownDialogs.clear();
    Script.Answers = {TDialogAnswer::Confirm()};
    EXPECT_EQ(Click(page.btnInternWrite).Messages.size(), 0u);
    EXPECT_EQ(Requested.back(), cCMD_READ_INTERNAL);
    EXPECT_EQ(page.osfSN->Color(), clRed);
    ASSERT_EQ(Script.ShownDialogs.size(), 1u);
    EXPECT_EQ(Script.ShownDialogs[0].Text, GetLanguageText(rsErrSerialNumber));
  }
  EXPECT_TRUE(GetLanguageText(rsErrSerialNumber).startsWith("Abbruch, da die Seriennummer"));
  // None of the refused values reached the simulated logger.
  Logger([](TSimLogger& l) { EXPECT_EQ(l.dwSerial, 1000001u); });

  // The largest number the word holds is written as typed.
  page.osfSN->setText("4294967295");
  ASSERT_TRUE(Click(page.btnInternWrite).Done(cCMD_WRITE_INTERNAL));
  EXPECT_EQ(page.osfSN->Color(), clWhite);
  Logger([](TSimLogger& l) { EXPECT_EQ(l.dwSerial, 4294967295u); });
  EXPECT_EQ(CurrentKelda->SN, 4294967295u);
}

TEST_F(PagesRoundTrip, FormatRunsWithProgressToItsSuccessText) {
  Logger([](TSimLogger& l) { l.Setup.PollsUntilReady = 2; });
  TFormatPage page;
  Attach(page);
  page.show();
  TDialogAnswererScope scope(Script);
  std::vector<int> shown;
  // Records every value the bar shows, so the checks below can tell whether it only rises and
  // passes 50.
  QObject::connect(page.pgbFormat, &QProgressBar::valueChanged, [&shown](int v) { shown.push_back(v); });

  // Cancel on the question sends nothing; the question offers Cancel as its default button.
  Script.Answers = {TDialogAnswer::Cancel()};
  Click(page.btnFormat);
  EXPECT_TRUE(Requested.empty());  // Cancel sends nothing
  ASSERT_EQ(Script.ShownDialogs.size(), 1u);
  EXPECT_EQ(Script.ShownDialogs[0].DefaultButton, "Cancel");
  EXPECT_TRUE(Script.ShownDialogs[0].Text.startsWith("Wollen Sie wirklich den Speicher formatieren ?"));

  // Yes to the question and Confirm for the success text; with the cancelled question that makes
  // three dialogs, so the success text is the third.
  Script.Answers = {TDialogAnswer::Press("Yes"), TDialogAnswer::Confirm()};
  const TCommandResult r = Click(page.btnFormat);
  ASSERT_TRUE(r.Done(cCMD_FORMAT));
  // The command reports progress 1024 times, matching the simulator's EraseCount below, and ends
  // with the bar at 100.
  EXPECT_EQ(r.Progress().size(), 1024u);
  EXPECT_EQ(page.pgbFormat->value(), 100);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_NE(std::find(shown.begin(), shown.end(), 50), shown.end());
  ASSERT_EQ(Script.ShownDialogs.size(), 3u);
  EXPECT_EQ(Script.ShownDialogs[2].Text, "Formatierung erfolgreich beendet !");
  EXPECT_EQ(Logger([](TSimLogger& l) { return l.Setup.EraseCount; }), 1024);
}

// A logger that never reports ready ends the format with cERR_FORMAT; the page shows only its
// question, and the bar stays at its last value, 0.
TEST_F(PagesRoundTrip, ALoggerThatNeverBecomesReadyEndsWithCode41) {
  Logger([](TSimLogger& l) { l.Setup.NeverReady = true; });
  TFormatPage page;
  Attach(page);
  page.show();
  TDialogAnswererScope scope(Script);
  Script.Answers = {TDialogAnswer::Press("Yes")};
  const TCommandResult r = Click(page.btnFormat);
  EXPECT_EQ(r.Error(), cERR_FORMAT);
  EXPECT_EQ(page.pgbFormat->value(), 0);      // keeps its last position
  EXPECT_EQ(Script.ShownDialogs.size(), 1u);  // the failure is the window's to show
}

}  // namespace
