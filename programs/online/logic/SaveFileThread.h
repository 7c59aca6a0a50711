#pragma once
// Saving what the online display recorded: the chart's series (one per chosen channel) become one data file, and
// the chart's display settings an ".mse" file beside it.
//
// The window takes a snapshot in its own thread (TakeSaveSnapshot): the channels' descriptions, a copy of every
// series' points and of the display settings. The save thread works on that snapshot alone, so the window may
// poll, clear or close while it runs without the thread ever reading a widget or the live chart.
//
// File layout: block 1 the creator (program name, version), block 9 the logger's name, block 2 the start time
// (days since 2000-01-01), then one block per kind with one item per curve (3 module text, 4 serial number, 5 class
// and version, 6 channel name, 7 unit), then the record blocks: the series merged into rows through the suite's
// record writer (a row per distinct x; a curve without a point at that x gets the no-value marker), each row's time
// being x / 24 / 60 / 60 days after the start time.
//
// Messages to the window (WM_FILETHREAD): cMSG_START first, cMSG_PROGRESS with a percentage when it changes,
// cMSG_ERROR (lParam 0, the reason in GetLastExceptionText) when the data file cannot be written, and cMSG_DONE
// last, whatever happened. Terminate (cancel) ends the records after the current row: the data file keeps the rows
// written so far and the display settings are still written. A failed save leaves neither file.
#include <QString>
#include <QThread>
#include <cstdint>
#include <memory>
#include <vector>

#include "DataBlocks.h"
#include "MseSettings.h"
#include "WindowMessage.h"

namespace tz8 {
class TKelda;
}

namespace tz8::online {

class TSettings;

struct TSaveChannel {
  QString sModulName;
  QString sChannelName;
  QString sUnitName;
  int SN = 0;
  uint16_t ModulClass = 0;
  uint16_t ModulVersion = 0;
  std::vector<TTimedValue<double>> Points;  // x in seconds after the start time, ascending
};

struct TSaveSnapshot {
  QString sFileName;              // the data file; the display settings go beside it with the ".mse" extension
  QString sCreatorName;           // block 1
  uint32_t dwCreatorVersion = 0;  // major in the high word
  QString sDeviceName;            // block 9
  double StartTime = -1;          // date-time of the first sample
  std::vector<TSaveChannel> Channels;
  TMseSettings Display;  // the chart's display settings
};

// Takes what a save needs, in the window's thread: one TSaveChannel per curve (chosen channel i with the points of
// series i), the logger's name, the start time and the display settings as FileSave would write them.
std::unique_ptr<TSaveSnapshot> TakeSaveSnapshot(TSettings& settings, const TKelda& kelda, const QString& sFileName);

// A copy of a snapshot that writes into another file (a kept recording may be saved more than once).
std::unique_ptr<TSaveSnapshot> CopySaveSnapshot(const TSaveSnapshot& snapshot, const QString& sFileName);

// Writes the data file of a snapshot. OnProgress gets the percentage of the points written after each row and
// answers false to cancel (the rows so far are kept and the file is closed). Throws on a write failure (the file is
// then not left behind).
void WriteOnlineFile(const TSaveSnapshot& snapshot, const std::function<bool(int percent)>& OnProgress = {});

class TSaveFileThread : public QThread {
  Q_OBJECT
 public:
  // hWindow receives the messages (may be null). The thread frees itself when it has ended.
  explicit TSaveFileThread(QObject* hWindow);
  ~TSaveFileThread() override;

  void Start(std::unique_ptr<TSaveSnapshot> snapshot);
  void Terminate() { requestInterruption(); }
  bool Terminated() const { return isInterruptionRequested(); }
  void SetFreeOnTerminate(bool bFree);

 protected:
  void run() override;

 private:
  void Execute();
  void Post(int wParam, qintptr lParam) { FPoster->PostMessage(WM_FILETHREAD, wParam, lParam); }

  TMessagePoster* FPoster;  // FhWindow
  std::unique_ptr<TSaveSnapshot> FSnapshot;
};

}  // namespace tz8::online
