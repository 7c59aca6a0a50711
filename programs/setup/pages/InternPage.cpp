/*
 * Builds the internal service page with fixed German captions and moves its values through a
 * TInternPageState. InternToPage shows the state derived from the model after a finished read.
 * State collects the widgets into such a state, and PageToIntern checks the serial number before
 * handing that state to setup::PageToIntern ahead of a write. Both sensor lists are filled, all
 * unticked, at construction, so State can read every item before any read. Finished reads and
 * writes are logged under the logger's serial number, and a finished write also raises
 * DeviceInfoChanged.
 */
#include "InternPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "InternSettings.h"
#include "KeldaDlg.h"
#include "Logging.h"
#include "SetupCommThreadKeldaT9.h"
#include "SetupTexts.h"
#include "StandardCaptions.h"
#include "ValidateEdit.h"

namespace tz8::setup {

namespace {
constexpr int cTYPE_TEXT_LEN = 11;
// Turns the UTF-8 literals, umlauts included, into QString.
QString De(const char* text) { return QString::fromUtf8(text); }
}  // namespace

TInternPage::TInternPage(QWidget* parent) : TSetupPage(parent) {
  setObjectName("tabIntern");
  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  top->addLayout(grid, 1);

  auto* gbxGeneral = new QGroupBox(De("Allgemein"), this);
  auto* gl = new QHBoxLayout(gbxGeneral);
  osfSN = new TValidateEdit(gbxGeneral);
  osfSN->setObjectName("osfSN");
  osfSN->SetMode(vmUnsigned);
  osfSN->setMaxLength(11);
  // The validator lets through at most ten digits and leaves the range check to the callback
  // below.
  osfSN->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,10}"), osfSN));
  // Red for anything the logger's serial word cannot hold (or an empty field).
  osfSN->SetOnValidInput([](QObject*, QString& text, bool&, bool& valid) {
    uint32_t sn = 0;
    // Only the boolean result decides the field's state; the parsed number is discarded here.
    valid = SerialNumberFromText(text, sn);
  });
  gl->addWidget(new QLabel(De("SN:"), gbxGeneral));
  gl->addWidget(osfSN);
  grid->addWidget(gbxGeneral, 0, 0);

  auto* gbxSensor = new QGroupBox(De("Intersema"), this);
  auto* il = new QVBoxLayout(gbxSensor);
  rbnBaro = new QRadioButton(De("Barometer"), gbxSensor);
  rbn14 = new QRadioButton(De("14 bar"), gbxSensor);
  chkInternTK = new QCheckBox(De("T-Kompensation 2.Ordnung"), gbxSensor);
  chkInternNeg = new QCheckBox(De("negierte Datenleitung"), gbxSensor);
  // Barometer is ticked at start. The two radio buttons share a parent, so they exclude each
  // other.
  rbnBaro->setChecked(true);
  for (QWidget* w : {static_cast<QWidget*>(rbnBaro), static_cast<QWidget*>(rbn14), static_cast<QWidget*>(chkInternTK),
                     static_cast<QWidget*>(chkInternNeg)})
    il->addWidget(w);
  grid->addWidget(gbxSensor, 1, 0);

  auto* gbxActive = new QGroupBox(De("verfügbare Sensoren"), this);
  auto* al = new QVBoxLayout(gbxActive);
  clbChannelsActive = new QListWidget(gbxActive);
  clbChannelsActive->setObjectName("clbChannelsActive");
  al->addWidget(clbChannelsActive);
  // Both sensor lists span rows 0 and 1, beside the general and sensor boxes.
  grid->addWidget(gbxActive, 0, 1, 2, 1);

  auto* gbxHW = new QGroupBox(De("Hardware Sensoren"), this);
  auto* hl = new QVBoxLayout(gbxHW);
  clbChannelsHW = new QListWidget(gbxHW);
  clbChannelsHW->setObjectName("clbChannelsHW");
  hl->addWidget(clbChannelsHW);
  grid->addWidget(gbxHW, 0, 2, 2, 1);

  gbxInternAccu = new QGroupBox(De("Akku-Kapazität"), this);
  auto* acl = new QHBoxLayout(gbxInternAccu);
  vedInternAccu = new TValidateEdit(gbxInternAccu);
  vedInternAccu->setObjectName("vedInternAccu");
  vedInternAccu->SetMode(vmUnsigned);
  vedInternAccu->setMaxLength(5);
  acl->addWidget(vedInternAccu);
  acl->addWidget(new QLabel(De("mAh"), gbxInternAccu));
  grid->addWidget(gbxInternAccu, 2, 0);

  auto* gbxName = new QGroupBox(De("Name"), this);
  auto* nl = new QHBoxLayout(gbxName);
  Edit1 = new QLineEdit(gbxName);
  Edit2 = new QLineEdit(gbxName);
  Edit1->setObjectName("Edit1");
  Edit2->setObjectName("Edit2");
  Edit1->setMaxLength(cTYPE_TEXT_LEN);
  Edit2->setMaxLength(cTYPE_TEXT_LEN);
  CheckBox3 = new QCheckBox(De("Anwender Name"), gbxName);
  nl->addWidget(Edit1);
  nl->addWidget(Edit2);
  nl->addWidget(CheckBox3);
  grid->addWidget(gbxName, 2, 1, 1, 2);

  chkDefault = new QCheckBox(De("Default-Werte für Geräte-, Basis-, Anzeigeeinheit und Justierung"), this);
  top->addWidget(chkDefault);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(
      new QLabel(De("Hinweis: Die Einstellungen werden erst nach einem Power-On-Reset übernommen !"), this));
  bottom->addStretch();
  btnInternRead = new QPushButton(De("Lesen"), this);
  btnInternWrite = new QPushButton(De("Schreiben"), this);
  bottom->addWidget(btnInternRead);
  bottom->addWidget(btnInternWrite);
  top->addLayout(bottom);

  // Filled at once so that State finds cINTERN_SENSOR_ITEMS items in each list even before the
  // first read.
  FillSensorList(clbChannelsActive, {});
  FillSensorList(clbChannelsHW, {});
  connect(btnInternRead, &QPushButton::clicked, this, &TInternPage::btnInternReadClick);
  connect(btnInternWrite, &QPushButton::clicked, this, &TInternPage::btnInternWriteClick);
}

// Rebuilds the list with one user-checkable item per entry of InternSensorItems, ticked from the
// same position in ticked, so that table may hold at most six entries.
void TInternPage::FillSensorList(QListWidget* list, const std::array<bool, 6>& ticked) {
  list->clear();
  const auto& items = InternSensorItems();
  for (size_t i = 0; i < items.size(); ++i) {
    auto* item = new QListWidgetItem(De(items[i].text), list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(ticked[i] ? Qt::Checked : Qt::Unchecked);
  }
}

void TInternPage::btnInternReadClick() { emit CommandRequested(GetLanguageText(rsStatusReading), cCMD_READ_INTERNAL); }

void TInternPage::btnInternWriteClick() {
  if (!PageToIntern()) return;
  emit CommandRequested(GetLanguageText(rsStatusWriting), cCMD_WRITE_INTERNAL);
}

void TInternPage::CommandDone(int cmd) {
  // Without a model nothing is done, and commands other than the two handled here are ignored.
  if (FKelda == nullptr) return;
  if (cmd == cCMD_READ_INTERNAL) {
    InternToPage();
    LogAuditEntry(int(FKelda->SN), "Read internal settings");
  } else if (cmd == cCMD_WRITE_INTERNAL) {
    emit DeviceInfoChanged();
    LogAuditEntry(int(FKelda->SN), "Write internal settings");
  }
}

void TInternPage::InternToPage() {
  const TInternPageState p = setup::InternToPage(*FKelda);
  // The default flag is cleared on every read, so it must be ticked again for each write that
  // should use it.
  chkDefault->setChecked(false);
  osfSN->setText(QString::number(p.sn));
  // The check runs again on the text just set; its result is not used here.
  osfSN->IsValid();
  FillSensorList(clbChannelsActive, p.active);
  FillSensorList(clbChannelsHW, p.hw);
  (p.b14Bar ? rbn14 : rbnBaro)->setChecked(true);
  chkInternTK->setChecked(p.bTempComp);
  chkInternNeg->setChecked(p.bNegated);
  CheckBox3->setChecked(p.bUserName);
  vedInternAccu->SetIntValue(int(p.accu));
  Edit1->setText(p.name);
  Edit2->setText(p.model);
}

TInternPageState TInternPage::State() const {
  TInternPageState p;
  // The result is ignored because PageToIntern refuses invalid text before State is called.
  SerialNumberFromText(osfSN->text(), p.sn);
  for (int i = 0; i < cINTERN_SENSOR_ITEMS; ++i) {
    p.active[size_t(i)] = clbChannelsActive->item(i)->checkState() == Qt::Checked;
    p.hw[size_t(i)] = clbChannelsHW->item(i)->checkState() == Qt::Checked;
  }
  p.b14Bar = rbn14->isChecked();
  p.bTempComp = chkInternTK->isChecked();
  p.bNegated = chkInternNeg->isChecked();
  p.bUserName = CheckBox3->isChecked();
  // The capacity counts only while its box is enabled, otherwise it is 0; an empty field also
  // gives 0.
  p.accu = gbxInternAccu->isEnabled() ? vedInternAccu->text().toUInt() : 0;
  p.name = Edit1->text();
  p.model = Edit2->text();
  p.bDefault = chkDefault->isChecked();
  return p;
}

bool TInternPage::PageToIntern() {
  if (FKelda == nullptr) return false;
  // The serial number goes out only as typed: a number the field does not hold is refused before anything is set.
  if (!osfSN->IsValid()) {
    KeldaDlg.ShowMsg(GetLanguageText(rsErrSerialNumber), mtInformation);
    return false;
  }
  // The result of setup::PageToIntern alone decides between a write and the missing-sensor
  // message.
  if (setup::PageToIntern(State(), *FKelda)) return true;
  KeldaDlg.ShowMsg(De(cINTERN_SENSORS_MISSING), mtInformation);
  return false;
}

}  // namespace tz8::setup
