/*
 * Keeps the last used port and its display text in function-local statics, which are preset from
 * the command-line switches at first use. It fills combo boxes from the computer's serial ports
 * and updates those statics whenever a reading takes the selected port.
 */
#include "PortChoice.h"

#include "SerialPortList.h"
#include "WinTools.h"

#include <QComboBox>

namespace tz8::reader {

QString& LastPort() {
  static QString port = GetSwitchValue(QStringLiteral("p:"), QString());
  return port;
}

QString& LastPortText() {
  static QString text = GetSwitchValue(QStringLiteral("n:"), QString());
  return text;
}

void FillPortCombo(QComboBox* box) {
  QStringList ports;
  for (const TSerialPortEntry& entry : ListSerialPorts()) ports << entry.Name;
  // A preset or earlier port that isn't currently listed is still offered.
  if (!LastPort().isEmpty() && !ports.contains(LastPort())) ports << LastPort();
  box->hidePopup();
  box->clear();
  for (const QString& port : ports) {
    // Only the last used port shows its stored text; every other item shows its port name.
    const bool last = port == LastPort() && !LastPortText().isEmpty();
    box->addItem(last ? LastPortText() : port, port);
  }
  const int index = box->findData(LastPort());
  box->setCurrentIndex(index >= 0 ? index : (box->count() > 0 ? 0 : -1));
}

void GetSelectedPort(QComboBox* box, QString& sText, QString& sPort) {
  const int index = box->currentIndex();
  if (index >= 0) {
    LastPort() = box->itemData(index).toString();
    LastPortText() = box->itemText(index);
  }
  sPort = LastPort();
  // An empty display text falls back to the port name.
  sText = LastPortText().isEmpty() ? LastPort() : LastPortText();
}

}  // namespace tz8::reader
