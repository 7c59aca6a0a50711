#pragma once
// The command line of tz8_loggersim.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace tz8::loggersim {

struct TSimOptions {
  QString sLink;                   // --link PATH
  uint32_t dwSerial = 1000001;     // --serial N
  QByteArray sName = "TZ8-SIM";    // --name TEXT
  QStringList Faults;              // --fault SCRIPT (repeatable)
  bool bPace = false;              // --pace
  int iIdleResetMs = 1000;         // --idle-reset MS
  QString sLogFile;                // --log FILE (empty: standard error)
  bool bQuiet = false;             // --quiet
  bool bDemoMemory = false;        // --demo-memory
  QStringList LiveScripts;         // --live CH=SCRIPT (repeatable)
  int iFormatBusyPolls = 0;        // --format-busy N
  bool bFormatNeverReady = false;  // --format-never-ready
  bool bHelp = false;              // --help
};

// Parses the arguments after the program name; false with *error on a bad command line.
bool ParseSimOptions(const QStringList& args, TSimOptions* options, QString* error);

QString SimHelpText();

}  // namespace tz8::loggersim
