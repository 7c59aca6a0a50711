#pragma once
// The port combo box of the device programs, filled from the port search's results (KeldaPortList.h).
//
// The helpers take any box with the calls of QComboBox (hidePopup, clear, addItem(text, data), count, currentIndex,
// setCurrentIndex, itemData), so this library stays free of widgets; the programs pass their QComboBox. Each item's
// data is the index of its entry in FoundPorts. GUI thread only.
#include <QString>
#include <QVariant>

#include "KeldaPortList.h"

namespace tz8 {

// On WM_PORTSEARCH: hands the results over, then lists every port on which a device was identified (text
// GetPortText) and selects the item of LastPort, else the first item.
template <class TComboBox>
void FillPortCombo(TComboBox& box) {
  HandOverPortResults();
  box.hidePopup();
  box.clear();
  int select = -1;
  for (int i = 0; i < FoundPorts.Count(); ++i) {
    const TKeldaPort& port = *FoundPorts.GetItem(i);
    if (port.error != mpeOK) continue;
    box.addItem(GetPortText(port), QVariant(i));
    if (select < 0 && port.port == LastPort) select = box.count() - 1;
  }
  if (box.count() > 0) box.setCurrentIndex(select >= 0 ? select : 0);
}

// The port for a command: LastPort and LastPortText, unless the box selects a found port, which then becomes the
// last selected one.
template <class TComboBox>
void GetSelectedPortName(TComboBox& box, QString& sPort, QString* sText = nullptr) {
  sPort = LastPort;
  if (sText != nullptr) *sText = LastPortText;
  if (FoundPorts.Count() == 0 || box.currentIndex() < 0) return;
  bool ok = false;
  const int index = box.itemData(box.currentIndex()).toInt(&ok);
  if (!ok || index < 0 || index >= FoundPorts.Count()) return;
  LastPort = FoundPorts.GetItem(index)->port;
  LastPortText = GetPortText(*FoundPorts.GetItem(index));
  sPort = LastPort;
  if (sText != nullptr) *sText = LastPortText;
}

template <class TComboBox>
void GetSelectedPort(TComboBox& box, QString& sText, QString& sPort) {
  GetSelectedPortName(box, sPort, &sText);
}

}  // namespace tz8
