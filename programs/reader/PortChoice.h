#pragma once
// The port list of the reader's window: the ports to offer in a port combo box and the port a reading takes.
// The port preset on the command line ("p:" the port, "n:" its display text) is the last used port until the
// user picks another one.
#include <QString>

class QComboBox;

namespace tz8::reader {

// The last used port and its display text; preset from "p:" and "n:" at the first use.
QString& LastPort();
QString& LastPortText();

// Fills the box with this computer's ports (each item's data is the port name) and selects the last used port.
void FillPortCombo(QComboBox* box);

// The port a reading takes: the box's selected port when there is one (it becomes the last used port), else the
// last used port.
void GetSelectedPort(QComboBox* box, QString& sText, QString& sPort);

}  // namespace tz8::reader
