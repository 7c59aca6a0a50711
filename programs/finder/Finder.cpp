/*
 * Carries the finder's rules. It reads the start switches and picks a search mode, then runs the
 * port search through StartPortSearch and takes each probe's end in WMPortSearch. It keeps the
 * found ports sorted by name in FRows and mirrors them into the view, then picks the program for
 * the chosen logger and starts it from the program folder. Calls follow a set order: FormCreate
 * first, FirstIdle once the window is up, then StartSearch (from FirstIdle or the window) followed
 * by one WMPortSearch per ended probe. SearchOK and LaunchForDevice read FRows, which each
 * StartSearch empties.
 */
#include "Finder.h"

#include <QFileInfo>
#include <algorithm>

#include "FinderTexts.h"
#include "KeldaID.h"
#include "KeldaRegSettings.h"
#include "ProgramNames.h"
#include "WinTools.h"

namespace tz8::finder {

namespace {

// FormCreate sets this as the single valid class of a validated build, in place of any "t:"
// filter.
constexpr uint16_t cCLASS_VALIDATED = 0x6601;  // the only class a validated build accepts

// Inclusive on both ends: InRange(0x6617, 0x6615, 0x6617) is true.
bool InRange(uint16_t c, uint16_t from, uint16_t until) { return c >= from && c <= until; }

// A decimal number; nothing for any other text.
std::optional<int> DecimalValue(const QString& text) {
  bool ok = false;
  // QString::toInt fails on an empty text or on trailing letters, so a missing switch value yields
  // nothing rather than 0.
  const int value = text.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

// The prototype's cell is its model name, a space and its id_ver_pc, e.g. a version of 3 ends in "
// 3".
QString PrototypeModelText(const TKeldaPort& port) {
  return FinderModelName(port.id_class) + QLatin1Char(' ') + QString::number(port.id_ver_pc);
}

}  // namespace

// Only these two classes reach GetDeviceProgram; the prototype class goes to GetPrototypeProgram
// and any other to the no-hardware message.
bool IsSuiteDeviceClass(uint16_t deviceClass) { return deviceClass == cCLASS_KELDAT9 || deviceClass == cCLASS_TZ8; }

std::optional<TKeldaPortThreadMode> SearchModeOfSetting(int comportSearch) {
  // Example: 0 or a negative setting starts no search; 5 falls through to the list search like 3.
  if (comportSearch <= 0) return std::nullopt;
  if (comportSearch == 1) return mptSEARCH_ALL;
  if (comportSearch == 2) return mptSEARCH_FAST;
  return mptSEARCH_LIST;
}

QString FinderModelName(uint16_t deviceClass) {
  // The class is printed in decimal: 0x6615 appears as "? [26133]".
  if (InRange(deviceClass, 0x6615, 0x6617)) return QStringLiteral("? [") + QString::number(deviceClass) + "]";
  return GetModelName(deviceClass);
}

QStringList PortRowCells(const TKeldaPort& port) {
  const bool prototype = port.id_class == cCLASS_PROTOTYPE;
  switch (port.error) {
    // A port that could not be opened has no class to show, so only the message cell is filled.
    case mpePORT:
      return {GetLanguageText(rsPortNotOpened), QString(), QString()};
    // The class was read but refused: prototypes still show serial number and name, other classes
    // only the model name.
    case mpeCLASS:
      if (prototype) return {PrototypeModelText(port), QString::number(port.id_sn), port.id_name};
      return {FinderModelName(port.id_class), QString(), QString()};
    case mpeOK:
      return {prototype ? PrototypeModelText(port) : FinderModelName(port.id_class), QString::number(port.id_sn),
              port.id_name};
    // Any other probe result counts as a port without device.
    default:
      return {GetLanguageText(rsNoHardware), QString(), QString()};
  }
}

namespace {
// The first switch of the program started for each application number (reader, online, set-up, format).
constexpr const char* cStartActions[] = {"r:r", "r:o", "r:s", "r:f"};
// The check also guards the array indexing in both program lookups: an "a:" of 4 or -1 gives false
// before programs[application] is read.
bool IsApplication(int application) { return application >= cAPP_READER && application <= cAPP_FORMAT; }
}  // namespace

bool GetDeviceProgram(int application, QString& exe, QString& action) {
  if (!IsApplication(application)) return false;
  // Formatting has no program of its own: application 3 starts the set-up program with the switch
  // "r:f".
  constexpr TSuiteProgram programs[] = {TSuiteProgram::Reader, TSuiteProgram::Online, TSuiteProgram::SetUp,
                                        TSuiteProgram::SetUp};
  exe = GetSuiteExeName(programs[application]);
  action = QLatin1String(cStartActions[application]);
  return true;
}

bool GetPrototypeProgram(int application, QString& exe, QString& action) {
  if (!IsApplication(application)) return false;
  // The prototype's program names come from the settings record as it stands at the time of the
  // call, not from fixed names.
  const QString programs[] = {RegPrototype.ReaderExe, RegPrototype.OnlineExe, RegPrototype.SetupExe,
                              RegPrototype.FormatExe};
  exe = MapSuiteExeName(programs[application]);
  action = QLatin1String(cStartActions[application]);
  return true;
}

TFinder::TFinder(TFinderView& view, QObject* hWindow)
    : FView(view), FhWindow(hWindow), FsProgramFolder(GetProgramFolder()) {
  SetPortSearchFinderBuild(true);
  // The default starter shows the program normally; tests replace it through SetStarter.
  FStarter = [](const QString& path, const QStringList& arguments) {
    return StartProgram(path, arguments, cSW_SHOWNORMAL, 0);
  };
}

void TFinder::FormCreate(const QStringList& arguments, bool validated) {
  // An absent or non-numeric "a:" leaves -1, which IsApplication rejects later, so a launch then
  // reports that no application was chosen.
  FnApplication = DecimalValue(GetSwitchValue(arguments, QStringLiteral("a:"), QString())).value_or(-1);
  FsAction = GetSwitchValue(arguments, QStringLiteral("r:"), QString());

  // Only the page is chosen here; the search itself waits for FirstIdle so the window can appear
  // first.
  if (StartActionMode()) {
    FView.ShowPage(cPAGE_WAIT);
  } else {
    FView.SetHint(GetLanguageText(rsHintConnect));
    FView.ShowPage(cPAGE_SELECT);
  }

  const std::optional<int> filter = DecimalValue(GetSwitchValue(arguments, QStringLiteral("t:"), QString()));
  // A validated build ignores "t:"; a "t:" outside 0..65535 or not a number clears the filter
  // (count 0), as an absent one does.
  if (validated) {
    SetValidClassCount(1);
    SetValidClass(0, cCLASS_VALIDATED, 0, 0);
  } else if (filter && *filter >= 0 && *filter <= 0xFFFF) {
    SetValidClassCount(1);
    SetValidClass(0, uint16_t(*filter), 0, 0);
  } else {
    SetValidClassCount(0);
  }
}

// "r:l": list; "r:s": by the setting ComportSearch; anything else (compared exactly): no search at start.
std::optional<TKeldaPortThreadMode> TFinder::StartActionMode() const {
  // Compared exactly: "L" or " l" start nothing.
  if (FsAction == QLatin1String("l")) return mptSEARCH_LIST;
  if (FsAction == QLatin1String("s")) return SearchModeOfSetting(RegGeneral.iRegPortSearch);
  return std::nullopt;
}

void TFinder::FirstIdle() {
  // Guarded so that a second idle call cannot start a second search.
  if (FbFirstIdleDone) return;
  FbFirstIdleDone = true;
  if (const auto mode = StartActionMode()) StartSearch(*mode);
}

void TFinder::StartSearch(TKeldaPortThreadMode mode) {
  FView.SetSearchLabel(QString());
  // Reset before the search starts, so the new search's messages count from 0 towards
  // StartPortSearch's return value as the maximum.
  FiProgress = 0;
  FiProgressMax = 0;
  FView.SetProgress(0, 0);
  FView.ShowPage(cPAGE_WAIT);
  FView.ClearList();
  // Emptied together with the view's list, so view rows and FRows stay index-aligned for
  // CanLaunchRow and SearchOK.
  FRows.clear();
  FiProgressMax = StartPortSearch(FhWindow, mode);
  FView.SetProgress(FiProgress, FiProgressMax);
}

bool PortNameLess(const QString& a, const QString& b) {
  // Runs of digits compare by their value, so "ttyUSB2" comes before "ttyUSB10".
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].isDigit() && b[j].isDigit()) {
      qsizetype ei = i, ej = j;
      while (ei < a.size() && a[ei].isDigit()) ++ei;
      while (ej < b.size() && b[ej].isDigit()) ++ej;
      // Leading zeros are dropped (one is kept for a run of zeros only), so runs of equal length
      // compare textually as they would by value, without overflow on long runs.
      QStringView da = QStringView(a).mid(i, ei - i), db = QStringView(b).mid(j, ej - j);
      while (da.size() > 1 && da.front() == u'0') da = da.mid(1);
      while (db.size() > 1 && db.front() == u'0') db = db.mid(1);
      // A longer run without leading zeros is the larger number: "10" sorts after "2".
      if (da.size() != db.size()) return da.size() < db.size();
      if (const int c = da.compare(db); c != 0) return c < 0;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  // The shorter remainder comes first; on a full tie the plain comparison keeps the order total:
  // "COM01" and "COM1" tie above, and "COM01" sorts first because '0' precedes '1'.
  if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
  return a < b;
}

void TFinder::AddRow(const std::shared_ptr<TKeldaPort>& port) {
  // The list stays in the order of the port names, whatever order the probes end in.
  const auto at = std::upper_bound(FRows.begin(), FRows.end(), port,
                                   [](const auto& a, const auto& b) { return PortNameLess(a->port, b->port); });
  // upper_bound places a port after any of equal name, so duplicates keep the order in which their
  // probes ended.
  const bool last = at == FRows.end();
  FRows.insert(at, port);
  // The view can only append: a row at the end is appended alone, and any other position clears
  // and refills the whole list from FRows.
  if (last) {
    FView.AddListRow(QStringList{port->port} + PortRowCells(*port));
    return;
  }
  FView.ClearList();
  for (const auto& row : FRows) FView.AddListRow(QStringList{row->port} + PortRowCells(*row));
}

void TFinder::WMPortSearch(qintptr wParam, qintptr lParam) {
  // Each message is one ended probe, counted first so the bar moves even when the probe yields
  // nothing to list.
  FView.SetProgress(++FiProgress, FiProgressMax);

  std::shared_ptr<TKeldaPort> port;
  bool allDone = false;
  // Only a probe that yields a port adds a row; allDone tells whether this was the last
  // outstanding probe.
  if (FinishPortProbe(int(lParam), port, allDone)) {
    AddRow(port);
    FView.SetSearchLabel(port->port);
  }
  // No serial port at all: the no-device path alone (one beep, the selection page with its hint).
  if (lParam == cPORT_INDEX_NONE) {
    HandleNoDevice();
    return;
  }
  // Rows arrive one by one; the hint and page are settled only after the last probe.
  if (!allDone) return;

  std::shared_ptr<TKeldaPort> first;
  const int found = CountFoundPorts(first);
  if (found == 0) {
    if (HandleNoDevice()) return;
    FView.SetHint(GetLanguageText(rsHintNoDevice));
  } else {
    FView.SetHint(GetLanguageText(rsHintConnect));
  }

  // A list search always ends on the list page; otherwise exactly one found logger launches at
  // once and any other count shows the list.
  if (wParam == mptSEARCH_LIST) {
    FView.FitListColumns();
    FView.ShowPage(cPAGE_LIST);
  } else if (found == 1) {
    FView.ShowPage(cPAGE_SELECT);
    LaunchForDevice(*first);
  } else {
    FView.FitListColumns();
    FView.ShowPage(cPAGE_LIST);
  }
}

bool TFinder::CanLaunchRow(int row) const {
  // Only rows whose probe ended with mpeOK can be launched; out-of-range rows such as -1 for no
  // selection give false.
  return row >= 0 && size_t(row) < FRows.size() && FRows[size_t(row)]->error == mpeOK;
}

void TFinder::SearchOK(int row) {
  if (CanLaunchRow(row))
    LaunchForDevice(*FRows[size_t(row)]);
  else
    FView.Beep();
}

bool TFinder::HandleNoDevice() {
  FView.Beep();
  FView.ShowPage(cPAGE_SELECT);
  FView.SetHint(GetLanguageText(rsHintNoDevice));
  // Always false: there is no fallback program, so callers go on with their own handling.
  return false;
}

void TFinder::LaunchForDevice(const TKeldaPort& port) {
  QString exe, action;
  const bool suiteDevice = IsSuiteDeviceClass(port.id_class);
  if (suiteDevice || port.id_class == cCLASS_PROTOTYPE) {
    const bool known =
        suiteDevice ? GetDeviceProgram(FnApplication, exe, action) : GetPrototypeProgram(FnApplication, exe, action);
    if (known) {
      // One list element per argument: the logger's own name cannot add or change a switch, whatever it holds.
      StartDeviceProgram(exe, {action, QStringLiteral("p:") + port.port, QStringLiteral("n:") + GetPortText(port)});
    } else {
      FView.Beep();
      FView.ShowMessage(GetLanguageText(rsNoApplication));
    }
  } else {
    // Another device family (its programs are not part of this suite) or an unknown class: no program here.
    FView.ShowMessage(GetLanguageText(rsNoHardware));
  }
  // The window is asked to close after every path above, whether a program started or a message
  // was shown.
  FView.Close();
}

void TFinder::StartDeviceProgram(const QString& exe, const QStringList& arguments) {
  // The folder is joined directly to the name, so it must already end in a separator.
  const QString path = FsProgramFolder + exe;
  if (!exe.isEmpty() && QFileInfo(path).isFile()) {
    FStarter(path, arguments);
  } else {
    FView.Beep();
    // %s is replaced by the full path that was tested.
    FView.ShowMessage(GetLanguageText(rsProgramMissing).replace(QLatin1String("%s"), path));
  }
}

}  // namespace tz8::finder
