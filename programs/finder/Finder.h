#pragma once
// The rules of the device finder: it searches the serial ports for a logger, lists what it found and starts the
// device program that fits the logger's class with the port and its description, then closes itself; when nothing
// is found it beeps and shows its hint again.
//
// TFinder holds every rule; the window (TForm1, FinderWindow.h) only shows what it is told through TFinderView and
// passes the user's actions and the port search's WM_PORTSEARCH messages on. Tests drive TFinder with a view of
// their own. GUI thread only.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "KeldaPortList.h"

namespace tz8::finder {

// The pages of the window.
constexpr int cPAGE_SELECT = 0;  // the three search kinds and the hint
constexpr int cPAGE_LIST = 1;    // the result list
constexpr int cPAGE_WAIT = 2;    // a search runs

// What the rules need from the window.
class TFinderView {
 public:
  virtual ~TFinderView() = default;
  virtual void ShowPage(int page) = 0;
  virtual void SetHint(const QString& text) = 0;  // the text on the selection page
  virtual void ClearList() = 0;
  // Appends a row: port, device, serial number, name.
  virtual void AddListRow(const QStringList& cells) = 0;
  virtual void FitListColumns() = 0;
  virtual void SetSearchLabel(const QString& text) = 0;  // the port of the probe that ended last
  virtual void SetProgress(int position, int maximum) = 0;
  virtual void Beep() = 0;
  virtual void ShowMessage(const QString& text) = 0;  // a plain message box with OK
  virtual void Close() = 0;                           // closes the window once the current work is done
};

// The application numbers of the switch "a:" (the control panel's program entries).
constexpr int cAPP_READER = 0;
constexpr int cAPP_ONLINE = 1;
constexpr int cAPP_SETUP = 2;
constexpr int cAPP_FORMAT = 3;

// The device classes for which the suite has programs.
bool IsSuiteDeviceClass(uint16_t deviceClass);

// The search mode of the setting ComportSearch for "r:s": 1 complete, 2 quick, 3 or more list; none for 0 or less.
std::optional<TKeldaPortThreadMode> SearchModeOfSetting(int comportSearch);

// The class name in the finder's list: the model name, but "? [<class>]" for the classes the finder's search
// refuses (0x6615..0x6617), which its model table does not name.
QString FinderModelName(uint16_t deviceClass);

// The three cells after the port name of a list row.
QStringList PortRowCells(const TKeldaPort& port);
// The order of the list rows: by port name, runs of digits by their value ("ttyUSB2" before "ttyUSB10").
bool PortNameLess(const QString& a, const QString& b);

// The program and first switch for a device of the suite's classes and an application number; false when the
// number names none.
bool GetDeviceProgram(int application, QString& exe, QString& action);
// The same for the prototype class, from the prototype record of the settings.
bool GetPrototypeProgram(int application, QString& exe, QString& action);

class TFinder {
 public:
  // Starts a program (path and one element per argument) without waiting; false when it cannot be started.
  using TStarter = std::function<bool(const QString& path, const QStringList& arguments)>;

  // hWindow receives the port search's WM_PORTSEARCH messages and hands them to WMPortSearch.
  TFinder(TFinderView& view, QObject* hWindow);

  // Window creation: the application number ("a:"), the start action ("r:"), the first page and the class filter
  // ("t:"; a validated build always filters class 0x6601).
  void FormCreate(const QStringList& arguments, bool validated);
  // The first idle moment after the window is shown: the search that "r:" asks for.
  void FirstIdle();

  void StartSearch(TKeldaPortThreadMode mode);
  void WMPortSearch(qintptr wParam, qintptr lParam);
  // Whether the OK button may launch the list row (a row whose port has a device).
  bool CanLaunchRow(int row) const;
  // OK or a double click on a row.
  void SearchOK(int row);
  // Beeps; shows the selection page with the no-device hint. True when a program was started instead (never in
  // this suite).
  bool HandleNoDevice();
  void LaunchForDevice(const TKeldaPort& port);
  void StartDeviceProgram(const QString& exe, const QStringList& arguments);

  int FnApplication = -1;  // the program to start ("a:"); -1 when absent or not a number
  QString FsAction;        // the value of "r:"

  // The port behind each list row.
  const std::vector<std::shared_ptr<TKeldaPort>>& Rows() const { return FRows; }
  int ProgressPosition() const { return FiProgress; }
  int ProgressMaximum() const { return FiProgressMax; }

  // Test seams: the folder programs are started from (default: the finder's own), and how they are started.
  void SetProgramFolder(const QString& folder) { FsProgramFolder = folder; }
  void SetStarter(TStarter starter) { FStarter = std::move(starter); }

 private:
  std::optional<TKeldaPortThreadMode> StartActionMode() const;
  void AddRow(const std::shared_ptr<TKeldaPort>& port);

  TFinderView& FView;
  QObject* FhWindow;
  std::vector<std::shared_ptr<TKeldaPort>> FRows;
  int FiProgress = 0;
  int FiProgressMax = 0;
  bool FbFirstIdleDone = false;
  QString FsProgramFolder;
  TStarter FStarter;
};

}  // namespace tz8::finder
