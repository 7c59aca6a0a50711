/*
 * Runs the search for loggers on the serial ports. StartPortSearch fills SearchPorts with one
 * entry per system port and starts probe threads. Each thread receives copies of the shared entry
 * pointers, writes its results into them and posts WM_PORTSEARCH with its mode and index. For each
 * message the window calls FinishPortProbe, which ends the search when no entry is still flagged.
 * HandOverPortResults then moves the entries into FoundPorts. gRunningThreads counts live probe
 * threads, and TPortChangePoll posts device-change messages that HandleDeviceChange turns into a
 * list search.
 */
#include "KeldaPortList.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <exception>

#include "KeldaPortProbe.h"
#include "KeldaRegSettings.h"
#include "SerialPortList.h"
#include "WinTools.h"
#include "WorkerThread.h"

namespace tz8 {

// SearchPorts holds the entries of the search in progress; FoundPorts holds the entries handed
// over at the last hand-over.
TKeldaPortList SearchPorts;
TKeldaPortList FoundPorts;
bool PortSearchRunning = false;
bool PortSearchDone = false;
QString LastPort;
QString LastPortText;
std::vector<TValidKeldaClass> ValidClasses;

namespace {

bool gFinderBuild = false;
// Counts probe threads from construction until run ends or the object is destroyed;
// WaitForPortSearchThreads waits for it to reach zero.
std::atomic<int> gRunningThreads{0};

// The preselected port of a program started by the device finder.
void ReadPortSwitches() {
  LastPort = GetSwitchValue(QStringLiteral("p:"), QString());
  LastPortText = GetSwitchValue(QStringLiteral("n:"), QString());
}

}  // namespace

// Registered as a start-up function, so LastPort and LastPortText hold the switch values before
// any window asks for the selected port.
Q_COREAPP_STARTUP_FUNCTION(ReadPortSwitches)

void SetPortSearchFinderBuild(bool finderBuild) { gFinderBuild = finderBuild; }
bool PortSearchFinderBuild() { return gFinderBuild; }

// ---- classes ---------------------------------------------------------------------------------------------------

void SetValidClassCount(int n) { ValidClasses.resize(size_t(std::max(0, n))); }

// An index outside the size set by SetValidClassCount is ignored, so SetValidClassCount must come
// first.
void SetValidClass(int index, uint16_t deviceClass, uint16_t from, uint16_t until) {
  if (index < 0 || size_t(index) >= ValidClasses.size()) return;
  ValidClasses[size_t(index)] = {deviceClass, from, until};
}

// An empty list accepts every device. Otherwise a class must match, and a zero "from" accepts any
// version. A zero "until" makes "from" a lower bound only: {class, 0x0100, 0} accepts id_ver_pc
// 0x0105 and rejects 0x00FF.
bool IsValidClass(const TKeldaPort& port, const std::vector<TValidKeldaClass>& classes) {
  if (classes.empty()) return true;
  return std::any_of(classes.begin(), classes.end(), [&port](const TValidKeldaClass& c) {
    if (c.id_class != port.id_class) return false;
    if (c.id_ver_pc_from == 0) return true;
    if (c.id_ver_pc_until == 0) return port.id_ver_pc >= c.id_ver_pc_from;
    return port.id_ver_pc >= c.id_ver_pc_from && port.id_ver_pc <= c.id_ver_pc_until;
  });
}

bool IsValidClass(const TKeldaPort& port) { return IsValidClass(port, ValidClasses); }

// ---- search ----------------------------------------------------------------------------------------------------

TPortProbeSettings CurrentPortProbeSettings(TKeldaPortThreadMode mode) {
  // The vector and values are copied into the settings, so each thread works on the state as it
  // was at start.
  TPortProbeSettings s;
  s.Classes = ValidClasses;
  s.PrototypeVersionPC = RegPrototype.VersionPC;
  s.FinderBuild = gFinderBuild;
  s.WindowsVersionCode = GetWindowsVersionCode();
  s.Mode = mode;
  return s;
}

namespace {
// The thread receives a copy of the vector of shared pointers, so the entries stay alive even
// after SearchPorts is cleared.
void StartThread(QObject* hWindow, TKeldaPortThreadMode mode, int index) {
  (new TKeldaPortThread(hWindow, mode, index, SearchPorts.Items(), CurrentPortProbeSettings(mode)))->start();
}
}  // namespace

int StartPortSearch(QObject* hWindow, TKeldaPortThreadMode mode) {
  // While a search runs, a new call starts nothing and returns 0.
  if (PortSearchRunning) return 0;
  PortSearchRunning = true;

  SearchPorts.Clear();
  int usbPorts = 0;
  // One entry per system port in the order listed; USB virtual ports (vcp) are counted for the
  // fast mode.
  for (const TSerialPortEntry& entry : ListSerialPorts()) {
    auto port = std::make_shared<TKeldaPort>();
    port->port = entry.Name;
    port->vcp = entry.Vcp;
    if (port->vcp) ++usbPorts;
    SearchPorts.Add(std::move(port));
  }

  switch (mode) {
    case mptSEARCH_ALL:
    case mptSEARCH_FAST:
    case mptSEARCH_LIST: {
      // With no port at all, one thread is still started with cPORT_INDEX_NONE; its message makes
      // FinishPortProbe end the search.
      if (SearchPorts.Count() == 0) {
        StartThread(hWindow, mode, cPORT_INDEX_NONE);
        return 1;
      }
      // Fast mode probes only the virtual ports, and only if there is at least one; otherwise it
      // probes every port.
      const bool onlyUsb = mode == mptSEARCH_FAST && usbPorts > 0;
      std::vector<int> probed;
      for (int i = 0; i < SearchPorts.Count(); ++i) {
        TKeldaPort* port = SearchPorts.GetItem(i);
        if (onlyUsb && !port->vcp) continue;
        port->search = true;
        probed.push_back(i);
      }
      // Every search flag is set before the first thread can report, so no early message ends the search.
      for (int i : probed) StartThread(hWindow, mode, i);
      // Returns the number of threads started, which is one per flagged port.
      return int(probed.size());
    }
    case mptLIST:
      // List mode uses a single thread that probes every entry in turn.
      StartThread(hWindow, mode, cPORT_INDEX_ALL);
      return 1;
  }
  return 0;
}

void StartPortSearchOnce(QObject* hWindow) {
  // The flag is set even when StartPortSearch refuses because a search is running, so later calls
  // do nothing in either case.
  if (PortSearchDone) return;
  PortSearchDone = true;
  StartPortSearch(hWindow, mptLIST);
}

void HandOverPortResults() {
  // FoundPorts shares the same entry objects rather than copies, and clearing PortSearchRunning
  // allows a new search.
  FoundPorts.Clear();
  for (const auto& port : SearchPorts.Items()) FoundPorts.Add(port);
  SearchPorts.Clear();
  PortSearchRunning = false;
}

QString GetPortText(const TKeldaPort& port) {
  // For example "COM3, SN1234, <name>"; the comma and name are left out when id_name is empty.
  QString text = port.port + QStringLiteral(", SN") + QString::number(port.id_sn);
  if (!port.id_name.isEmpty()) text += QStringLiteral(", ") + port.id_name;
  return text;
}

bool FinishPortProbe(int index, std::shared_ptr<TKeldaPort>& port, bool& allDone) {
  // Three outcomes: cPORT_INDEX_NONE ends the search with no port; an index outside SearchPorts
  // returns false and changes nothing; a valid index clears that entry's flag. With three flagged
  // ports, the third message is the one that sets allDone.
  allDone = false;
  if (index == cPORT_INDEX_NONE) {
    allDone = true;
    PortSearchRunning = false;
    return false;
  }
  if (index < 0 || index >= SearchPorts.Count()) return false;
  port = SearchPorts.Share(index);
  port->search = false;
  const auto& items = SearchPorts.Items();
  if (std::none_of(items.begin(), items.end(), [](const auto& p) { return p->search; })) {
    allDone = true;
    PortSearchRunning = false;
  }
  return true;
}

int CountFoundPorts(std::shared_ptr<TKeldaPort>& first) {
  // Counts entries of SearchPorts, not FoundPorts, that ended with mpeOK, and returns the first of
  // them through first (left empty when the count is 0).
  first.reset();
  int n = 0;
  for (const auto& port : SearchPorts.Items()) {
    if (port->error != mpeOK) continue;
    if (n++ == 0) first = port;
  }
  return n;
}

bool WaitForPortSearchThreads(int timeoutMs) {
  // Polls every 10 ms; returns false if threads are still counted when the deadline expires.
  QDeadlineTimer deadline(timeoutMs);
  while (gRunningThreads.load() > 0) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(10);
  }
  return true;
}

// ---- device changes --------------------------------------------------------------------------------------------

void HandleDeviceChange(QObject* hWindow, const TWindowMessage& message) {
  // Only port arrival or removal starts a new list search, and StartPortSearch ignores it while a
  // search runs.
  if (message.Msg != WM_DEVICECHANGE) return;
  if (message.WParam != DBT_DEVICEARRIVAL && message.WParam != DBT_DEVICEREMOVECOMPLETE) return;
  if (message.LParam != DBT_DEVTYP_PORT) return;
  StartPortSearch(hWindow, mptLIST);
}

namespace {
QStringList PortNames() {
  QStringList names;
  for (const TSerialPortEntry& entry : ListSerialPorts()) names << entry.Name;
  return names;
}
}  // namespace

TPortChangePoll::TPortChangePoll(QObject* hWindow, int intervalMs)
    : QObject(hWindow), FhWindow(hWindow), FTimer(new QTimer(this)), FPorts(PortNames()) {
  connect(FTimer, &QTimer::timeout, this, &TPortChangePoll::Poll);
  FTimer->start(intervalMs);
}

void TPortChangePoll::Poll() {
  const QStringList now = PortNames();
  // Compares name lists in both directions, so one tick can post both messages: COM3 replaced by
  // COM4 counts as an arrival and a removal.
  const bool arrived = std::any_of(now.begin(), now.end(), [this](const QString& p) { return !FPorts.contains(p); });
  const bool removed = std::any_of(FPorts.begin(), FPorts.end(), [&now](const QString& p) { return !now.contains(p); });
  FPorts = now;
  // Without a window, only the remembered list is updated.
  if (FhWindow == nullptr) return;
  if (arrived)
    QCoreApplication::postEvent(FhWindow, new TWindowMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, DBT_DEVTYP_PORT));
  if (removed)
    QCoreApplication::postEvent(FhWindow,
                                new TWindowMessage(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_PORT));
}

// ---- probe threads -----------------------------------------------------------------------------------------------

TPortProbeKind GetPortProbeKind(TKeldaPortThreadMode mode, bool vcp, int windowsVersionCode) {
  // Search modes on an old system try CRC-8, then CRC-16; otherwise virtual ports get CRC-8 and
  // the others get CRC-16. List mode probes virtual ports, or every port on an old system, with
  // CRC-8 and skips the rest.
  const bool oldSystem = IsOldWindowsVersion(windowsVersionCode);
  switch (mode) {
    case mptSEARCH_ALL:
    case mptSEARCH_FAST:
    case mptSEARCH_LIST:
      if (oldSystem) return TPortProbeKind::Crc8ThenCrc16;
      return vcp ? TPortProbeKind::Crc8 : TPortProbeKind::Crc16;
    case mptLIST:
      return vcp || oldSystem ? TPortProbeKind::Crc8 : TPortProbeKind::None;
  }
  return TPortProbeKind::None;
}

TKeldaPortThread::TKeldaPortThread(QObject* hWindow, TKeldaPortThreadMode mode, int index,
                                   std::vector<std::shared_ptr<TKeldaPort>> ports, TPortProbeSettings settings)
    : FhWindow(new TMessagePoster(hWindow, this)),
      FMode(mode),
      FIdx(index),
      FPorts(std::move(ports)),
      FSettings(std::move(settings)) {
  // The mode argument overrides the one in the settings, so the probe and the posted message
  // agree.
  FSettings.Mode = mode;
  // The count rises in the creating thread before start, so a wait that begins right after
  // StartPortSearch already sees this thread.
  ++gRunningThreads;
  SetThreadFreeOnTerminate(*this, true);
}

TKeldaPortThread::~TKeldaPortThread() { Uncount(); }

void TKeldaPortThread::Uncount() {
  // The exchange makes the decrement happen once, although both run and the destructor call
  // Uncount.
  if (FbCounted.exchange(false)) --gRunningThreads;
}

void TKeldaPortThread::run() {
  Execute();
  Uncount();
}

void TKeldaPortThread::ProbePort(TKeldaPort& port) {
  TKeldaPortProbe probe(FSettings);
  switch (GetPortProbeKind(FMode, port.vcp, FSettings.WindowsVersionCode)) {
    case TPortProbeKind::None:
      break;
    case TPortProbeKind::Crc8:
      probe.ProbeCrc8(port);
      break;
    case TPortProbeKind::Crc16:
      probe.ProbeCrc16(port);
      break;
    case TPortProbeKind::Crc8ThenCrc16:
      probe.ProbeCrc8(port);
      // CRC-16 is tried only when the CRC-8 probe ended with mpeCOM.
      if (port.error == mpeCOM) probe.ProbeCrc16(port);
      break;
  }
}

void TKeldaPortThread::Execute() {
  try {
    // A valid index probes one entry and cPORT_INDEX_ALL probes every entry; any other index
    // probes nothing but still posts the message.
    if (FIdx >= 0 && size_t(FIdx) < FPorts.size()) {
      ProbePort(*FPorts[size_t(FIdx)]);
    } else if (FIdx == cPORT_INDEX_ALL) {
      for (const auto& port : FPorts) ProbePort(*port);
    }
  } catch (...) {
    // A probe that fails in any way leaves its result where it got to; the window hears of the end regardless.
  }
  // Posted even after an exception, with mode and index, so FinishPortProbe can find the entry and
  // the search can end.
  FhWindow->PostMessage(WM_PORTSEARCH, FMode, FIdx);
}

}  // namespace tz8
