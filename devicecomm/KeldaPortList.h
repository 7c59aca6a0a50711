#pragma once
// The port list and the port search: which serial ports this computer has, and which loggers answer on them.
//
// A search lists the ports (the system's ports and those named in TZ8_EXTRA_PORTS), probes them in worker threads
// with the two probe protocols (KeldaPortProbe.h), and posts WM_PORTSEARCH (wParam the search mode, lParam the port's
// index in SearchPorts, -1 for the thread that probes every port in turn, -2 when there is no port at all) to the
// window when each probe thread ends. The window reads a port's entry only after that entry's message.
//
// The device programs fill their port combo box from the results (KeldaPortCombo.h), run a list search once and
// again whenever the port list changes (TPortChangePoll); the device finder runs one probe thread per port and picks
// the results up with FinishPortProbe and CountFoundPorts.
//
// Everything here but the threads themselves runs in the GUI thread. Nothing is locked: a search cannot start while
// one runs (PortSearchRunning, cleared on the window's side only), each probe thread writes only its own entries,
// and it works on copies of the settings it needs (accepted classes, prototype version), so a window may close
// while its probes still run.
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "WindowMessage.h"

class QTimer;

namespace tz8 {

// The result of probing one port.
enum TKeldaPortError {
  mpeUNKNOWN = 0,  // not probed
  mpePORT = 1,     // a probe started; stays when the port cannot be opened
  mpeCOM = 2,      // the port opened but gave no valid answer
  mpeCLASS = 3,    // a device answered whose class is not accepted
  mpeOK = 4,       // a device was identified
};

// One serial port and what answered on it.
struct TKeldaPort {
  QString port;             // port name ("ttyUSB0", or the path of an extra port)
  bool vcp = false;         // a USB virtual port (every extra port counts as one)
  bool search = false;      // a probe thread for this port has started and not reported yet
  uint16_t id_class = 0;    // device class
  uint16_t id_version = 0;  // firmware version (the probes do not fill it)
  uint16_t id_ver_pc = 0;   // PC version
  uint32_t id_sn = 0;       // serial number
  QString id_name;          // the device's own name (may be empty)
  TKeldaPortError error = mpeUNKNOWN;
};

// A list of ports. Entries are shared with the probe threads that fill them, so clearing the list while a thread
// still runs leaves that thread its entry.
class TKeldaPortList {
 public:
  void Clear() { FItems.clear(); }
  int Count() const { return int(FItems.size()); }
  TKeldaPort* GetItem(int index) const { return FItems.at(size_t(index)).get(); }
  std::shared_ptr<TKeldaPort> Share(int index) const { return FItems.at(size_t(index)); }
  void Add(std::shared_ptr<TKeldaPort> port) { FItems.push_back(std::move(port)); }
  const std::vector<std::shared_ptr<TKeldaPort>>& Items() const { return FItems; }

 private:
  std::vector<std::shared_ptr<TKeldaPort>> FItems;
};

// One accepted device class with a range of PC versions (from 0: any version; until 0: no upper bound).
struct TValidKeldaClass {
  uint16_t id_class = 0;
  uint16_t id_ver_pc_from = 0;
  uint16_t id_ver_pc_until = 0;
};

enum TKeldaPortThreadMode {
  mptSEARCH_ALL = 0,   // one thread per port
  mptSEARCH_FAST = 1,  // one thread per USB port; every port when there is none
  mptSEARCH_LIST = 2,  // one thread per port (the finder's list)
  mptLIST = 3,         // one thread probes the USB ports in turn (the device programs' port list)
};

// Message posted by a probe thread when it ends: wParam the mode, lParam the index (-1 all ports, -2 no port).
// (WM_PORTSEARCH itself is defined with the other worker messages in WindowMessage.h.)
constexpr int cPORT_INDEX_ALL = -1;
constexpr int cPORT_INDEX_NONE = -2;

// The device-change message a window receives when a serial port arrives or is removed.
constexpr unsigned WM_DEVICECHANGE = 0x0219;
constexpr qintptr DBT_DEVICEARRIVAL = 0x8000;
constexpr qintptr DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr qintptr DBT_DEVTYP_PORT = 3;  // lParam: the kind of device (only ports start a search)

// ---- module state (GUI thread) -----------------------------------------------------------------------------------

extern TKeldaPortList SearchPorts;  // the ports of the running (or last) search
extern TKeldaPortList FoundPorts;   // results handed over to a device program's combo box
extern bool PortSearchRunning;      // a search runs; no new one starts
extern bool PortSearchDone;         // StartPortSearchOnce has started its search
// The last selected port and its description; preset from the switches "p:" and "n:" when the program starts.
extern QString LastPort;
extern QString LastPortText;
extern std::vector<TValidKeldaClass> ValidClasses;  // empty: every class the probe knows

// The device finder's search: it refuses the classes 0x6615..0x6617 in the CRC-8 probe. Set once at start.
void SetPortSearchFinderBuild(bool finderBuild);
bool PortSearchFinderBuild();

// ---- classes ---------------------------------------------------------------------------------------------------

void SetValidClassCount(int n);
void SetValidClass(int index, uint16_t deviceClass, uint16_t from, uint16_t until);

// True when classes is empty, or an entry has the port's class and its PC-version range admits the port's PC version.
bool IsValidClass(const TKeldaPort& port, const std::vector<TValidKeldaClass>& classes);
bool IsValidClass(const TKeldaPort& port);  // against ValidClasses

// ---- search ----------------------------------------------------------------------------------------------------

// Lists the ports and starts the probe threads of the mode; returns the number of threads started (1 for the
// index -1 and -2 cases, 0 when a search already runs). hWindow receives WM_PORTSEARCH (may be null).
int StartPortSearch(QObject* hWindow, TKeldaPortThreadMode mode);
// The first call starts a search in mode mptLIST; later calls do nothing.
void StartPortSearchOnce(QObject* hWindow);

// FoundPorts := the entries of SearchPorts (SearchPorts emptied); the search counts as finished.
void HandOverPortResults();

// "<port>, SN<serial>" and, when the device has a name, ", <name>".
QString GetPortText(const TKeldaPort& port);

// The finder's handling of one probe message. Index -2: allDone, the search ends, result false. Index of a
// SearchPorts entry: port := that entry, its search flag cleared; allDone when no entry is still searched (the
// search then ends); result true. Any other index: result false.
bool FinishPortProbe(int index, std::shared_ptr<TKeldaPort>& port, bool& allDone);
// The number of SearchPorts entries with result mpeOK; first := the first of them (null when none).
int CountFoundPorts(std::shared_ptr<TKeldaPort>& first);

// Waits up to timeoutMs for every probe thread to end (a program calls it before it exits); false on time-out.
bool WaitForPortSearchThreads(int timeoutMs);

// ---- device changes --------------------------------------------------------------------------------------------

// A device-change message that reports a port arriving or being removed starts a list search; others are ignored.
void HandleDeviceChange(QObject* hWindow, const TWindowMessage& message);

// Watches the port list: every intervalMs it lists the ports, and when a port has appeared (or gone) it posts
// WM_DEVICECHANGE with DBT_DEVICEARRIVAL (or DBT_DEVICEREMOVECOMPLETE) and DBT_DEVTYP_PORT to the window. Lives in
// the window's thread, as the window's child.
class TPortChangePoll : public QObject {
 public:
  explicit TPortChangePoll(QObject* hWindow, int intervalMs = 2000);

  // One look at the port list now (also what the timer runs).
  void Poll();

 private:
  QObject* FhWindow;
  QTimer* FTimer;
  QStringList FPorts;
};

// ---- probe threads -----------------------------------------------------------------------------------------------

// Which probes a thread runs on one port.
enum class TPortProbeKind { None, Crc8, Crc16, Crc8ThenCrc16 };
// Modes 0..2: an old system probes with CRC-8 and, when nothing valid answered, with CRC-16; otherwise a USB port
// gets the CRC-8 probe and any other port the CRC-16 probe. mptLIST: CRC-8 on USB ports (on every port of an old
// system), no probe on the others. Only the system version codes 1 to 5 name an old system; 0 (unknown or newer,
// which this system always answers) does not.
TPortProbeKind GetPortProbeKind(TKeldaPortThreadMode mode, bool vcp, int windowsVersionCode);

// What a probe needs besides its port, copied when its thread is made.
struct TPortProbeSettings {
  std::vector<TValidKeldaClass> Classes;  // accepted classes (empty: all the probe knows)
  int PrototypeVersionPC = -1;            // the prototype class counts only with this PC version
  bool FinderBuild = false;
  int WindowsVersionCode = 0;
  TKeldaPortThreadMode Mode = mptLIST;
};
// The settings in force now (ValidClasses, the prototype record of the settings, the finder switch, this system).
TPortProbeSettings CurrentPortProbeSettings(TKeldaPortThreadMode mode);

class TKeldaPortThread : public QThread {
 public:
  // Probes ports[FIdx], or every port in turn for index -1, or nothing for -2; then posts WM_PORTSEARCH to hWindow.
  // The thread object deletes itself once it has ended.
  TKeldaPortThread(QObject* hWindow, TKeldaPortThreadMode mode, int index,
                   std::vector<std::shared_ptr<TKeldaPort>> ports, TPortProbeSettings settings);
  ~TKeldaPortThread() override;

  // The thread body (runs in the worker thread; public so that tests can run it in their own thread).
  void Execute();

 protected:
  void run() override;

 private:
  void ProbePort(TKeldaPort& port);
  void Uncount();  // this thread no longer counts for WaitForPortSearchThreads

  std::atomic<bool> FbCounted{true};
  TMessagePoster* FhWindow;
  TKeldaPortThreadMode FMode;
  int FIdx;
  std::vector<std::shared_ptr<TKeldaPort>> FPorts;
  TPortProbeSettings FSettings;
};

}  // namespace tz8
