/*
 * Holds the settings of the suite's programs as global records and moves them between memory and
 * the settings store. LoadSettings resets every record to its defaults, then reads the sections
 * that belong to the given program key. Each read passes the current value as its default, so a
 * missing value keeps the default. It then replaces a data folder or template file that no longer
 * exists. SaveSettings writes only the values that the given program owns. The set-up and CSV
 * sections pass through visitor templates, so reading and writing use the same names in the same
 * order.
 */
#include "KeldaRegSettings.h"

#include <QGuiApplication>
#include <QScreen>

#include "Files.h"
#include "KeldaReg.h"
#include "NumberFormat.h"
#include "SelfPath.h"

namespace tz8 {

bool QuentrixEdition = true;

namespace {

// QuentrixEdition is read on each call, so SetDefaultSettings picks up its current value.
TRegGeneral DefaultGeneral() {
  TRegGeneral g;
  g.sRegPort = QStringLiteral("ttyS0");  // the first serial port
  g.sRegFileExt = QuentrixEdition ? QStringLiteral(".qlg") : QStringLiteral(".kelda");
  g.sRegTemplateExt = QStringLiteral(".mse");
  g.sKelda = QuentrixEdition ? QStringLiteral("LOG") : QStringLiteral("KELDA");
  g.sRegValReportFirma = QuentrixEdition ? QStringLiteral("Quentrix AG") : QStringLiteral("Kelda Electronics GmbH");
  return g;
}

QString DataSubFolder() { return QuentrixEdition ? QStringLiteral("LOG-Tz8/data") : QStringLiteral("Kelda/data"); }

QSize PrimaryScreenSize() {
  // Without a GUI application there is no screen to ask. The invalid size then makes
  // ApplyWindowSizeRule skip its screen-bound check.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return {};
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->size() : QSize();
}

// Indexed("Rec", 3) gives "Rec3".
QString Indexed(const char* name, int i) { return QLatin1String(name) + QString::number(i); }

// A floating value stored as text: missing keeps the current value (rounded to 15 digits), no number gives 0.
double ReadFloat(const TKeldaRegistry& reg, const QString& name, double current) {
  return RegTextToFloat(reg.ReadS(name, FloatToRegText(current)), 0);
}

void WriteFloat(TKeldaRegistry& reg, const QString& name, double value) {
  QString text;
  FloatToRegText(QStringLiteral("0"), text, value);
  reg.WriteS(name, text);
}

void ReadScreen(const TKeldaRegistry& reg, bool& full, int& width, int& height, const QSize& screen) {
  // While full is true the stored width and height are not read, and the current values stay.
  full = reg.ReadB(QStringLiteral("ScreenFull"), full);
  if (full) return;
  width = reg.ReadI(QStringLiteral("ScreenWidth"), width);
  height = reg.ReadI(QStringLiteral("ScreenHeight"), height);
  ApplyWindowSizeRule(full, width, height, screen);
}

void WriteScreen(TKeldaRegistry& reg, bool full, int width, int height) {
  reg.WriteB(QStringLiteral("ScreenFull"), full);
  // A full-screen save leaves the previously stored size as it was.
  if (full) return;
  reg.WriteI(QStringLiteral("ScreenWidth"), width);
  reg.WriteI(QStringLiteral("ScreenHeight"), height);
}

// The set-up section, read and written in one order.
template <typename IntOp, typename BoolOp, typename FloatOp>
void VisitSetup(TRegSetup& s, IntOp intOp, BoolOp boolOp, FloatOp floatOp) {
  // Rec0 to Rec5 are stored as integers.
  for (int i = 0; i < 6; ++i) intOp(Indexed("Rec", i), s.Rec[size_t(i)]);
  boolOp(QStringLiteral("Peak1"), s.Peak1);
  intOp(QStringLiteral("RecRate1"), s.RecRate1);
  intOp(QStringLiteral("RecRate2"), s.RecRate2);
  intOp(QStringLiteral("RecMode"), s.RecMode);
  boolOp(QStringLiteral("RecStop"), s.RecStop);
  boolOp(QStringLiteral("RecLED"), s.RecLED);
  boolOp(QStringLiteral("RecMem"), s.RecMem);
  boolOp(QStringLiteral("RecLevelH"), s.RecLevelH);
  floatOp(QStringLiteral("RecStartTime"), s.RecStartTime);
  floatOp(QStringLiteral("RecStopTime"), s.RecStopTime);
  boolOp(QStringLiteral("RecLimit"), s.RecLimit);
  for (int i = 0; i < cSETUP_CHANNELS; ++i) {
    const size_t k = size_t(i);
    intOp(Indexed("Limit_RL_EXT", i), s.Limit_RL_EXT[k]);
    intOp(Indexed("Limit_AL_EXT", i), s.Limit_AL_EXT[k]);
    // The limits are float fields routed through the double visitor. They are copied out and
    // narrowed back, so a stored value keeps only float precision.
    double v1 = s.Limit_Value[k], v2 = s.Limit_ValueH[k];
    floatOp(Indexed("Limit_Value", i), v1);
    floatOp(Indexed("Limit_ValueH", i), v2);
    s.Limit_Value[k] = float(v1);
    s.Limit_ValueH[k] = float(v2);
  }
}

// The CSV converter's section, read and written in one order.
template <typename IntOp, typename StrOp>
void VisitCsv(TRegCsv& c, IntOp intOp, StrOp strOp) {
  intOp(QStringLiteral("iListSeparator"), c.iListSeparator);
  intOp(QStringLiteral("iDecimalSeparator"), c.iDecimalSeparator);
  intOp(QStringLiteral("iNumberFormat"), c.iNumberFormat);
  intOp(QStringLiteral("iNanFormat"), c.iNanFormat);
  intOp(QStringLiteral("iTimeColumn"), c.iTimeColumn);
  intOp(QStringLiteral("iDateFormat"), c.iDateFormat);
  strOp(QStringLiteral("sDateFormat"), c.sDateFormat);
  intOp(QStringLiteral("iTimeFormat"), c.iTimeFormat);
  strOp(QStringLiteral("sTimeFormat"), c.sTimeFormat);
  intOp(QStringLiteral("iFileExt"), c.iFileExt);
  strOp(QStringLiteral("sFileExt"), c.sFileExt);
}

// General and prototype values are read for every key; the other sections are read only for their
// own program or the panel. Each OpenKeyRead reloads the store and closes the previous key.
void LoadSections(const QString& key, const QSize& screen) {
  const bool panel = key == QLatin1String(cKEY_PANEL);
  TKeldaRegistry reg;

  reg.OpenKeyRead(QString());
  TRegGeneral& g = RegGeneral;
  g.iRegPortSearch = reg.ReadI(QStringLiteral("ComportSearch"), g.iRegPortSearch);
  g.iRegPortDevice = reg.ReadI(QStringLiteral("ComportDevice"), g.iRegPortDevice);
  g.sRegPort = reg.ReadS(QStringLiteral("Comport"), g.sRegPort);
  g.sRegFileDir = reg.ReadS(QStringLiteral("FileDir"), g.sRegFileDir);
  g.sRegTemplateFile = reg.ReadS(QStringLiteral("TemplateFile"), g.sRegTemplateFile);
  g.bRegShowTools = reg.ReadB(QStringLiteral("ShowTools"), g.bRegShowTools);
  g.iRegLanguage = reg.ReadI(QStringLiteral("Language"), g.iRegLanguage);
  g.bRegMultipleInstances = reg.ReadB(QStringLiteral("MultipleInstances"), g.bRegMultipleInstances);
  g.iRegTest = reg.ReadI(QStringLiteral("Test"), g.iRegTest);
  g.iRegIntern = reg.ReadI(QStringLiteral("intern"), g.iRegIntern);
  g.bRegCheckRange = reg.ReadB(QStringLiteral("CheckRange"), g.bRegCheckRange);
  g.sRegValReportFirma = reg.ReadS(QStringLiteral("ValReportFirma"), g.sRegValReportFirma);

  reg.OpenKeyRead(QLatin1String(cREG_PROTOTYPE));
  TRegPrototype& p = RegPrototype;
  p.VersionPC = reg.ReadI(QStringLiteral("VersionPC"), p.VersionPC);
  p.SetupExe = reg.ReadS(QStringLiteral("SetupExe"), p.SetupExe);
  p.ReaderExe = reg.ReadS(QStringLiteral("ReaderExe"), p.ReaderExe);
  p.OnlineExe = reg.ReadS(QStringLiteral("OnlineExe"), p.OnlineExe);
  p.FormatExe = reg.ReadS(QStringLiteral("FormatExe"), p.FormatExe);

  if (panel || key == QLatin1String(cKEY_READER)) {
    reg.OpenKeyRead(QLatin1String(cREG_READER));
    TRegReader& r = RegReader;
    r.Report = reg.ReadB(QStringLiteral("Report"), r.Report);
    r.FileMode = reg.ReadI(QStringLiteral("FileMode"), r.FileMode);
    r.OutputMode = reg.ReadI(QStringLiteral("OutputMode"), r.OutputMode);
    r.MultipleKelda = reg.ReadB(QStringLiteral("MultipleKelda"), r.MultipleKelda);
  }
  if (panel || key == QLatin1String(cKEY_VIEWER)) {
    reg.OpenKeyRead(QLatin1String(cREG_VIEWER));
    TRegViewer& v = RegViewer;
    v.bRegViewerExtended = reg.ReadB(QStringLiteral("Extended"), v.bRegViewerExtended);
    for (int i = 0; i < cVIEWER_RECENT_FILES; ++i)
      v.sRegViewerFiles[size_t(i)] = reg.ReadS(Indexed("File", i), v.sRegViewerFiles[size_t(i)]);
    ReadScreen(reg, v.bRegViewerScreenFull, v.iRegViewerScreenWidth, v.iRegViewerScreenHeight, screen);
  }
  if (panel || key == QLatin1String(cKEY_ONLINE)) {
    reg.OpenKeyRead(QLatin1String(cREG_ONLINE));
    TRegOnline& o = RegOnline;
    o.Rate = reg.ReadI(QStringLiteral("Rate"), o.Rate);
    o.Autostart = reg.ReadB(QStringLiteral("Autostart"), o.Autostart);
    o.ShowServerError = reg.ReadB(QStringLiteral("ShowServerError"), o.ShowServerError);
    o.Port = reg.ReadI(QStringLiteral("Port"), o.Port);
    ReadScreen(reg, o.ScreenFull, o.ScreenWidth, o.ScreenHeight, screen);
  }
  // The panel does not read the CSV section; only the CSV program does.
  if (key == QLatin1String(cKEY_CSV)) {
    reg.OpenKeyRead(QLatin1String(cREG_CSV));
    VisitCsv(
        RegCsv, [&](const QString& n, int& v) { v = reg.ReadI(n, v); },
        [&](const QString& n, QString& v) { v = reg.ReadS(n, v); });
  }
  if (panel || key == QLatin1String(cKEY_SETUP)) {
    reg.OpenKeyRead(QLatin1String(cREG_SETUP));
    VisitSetup(
        RegSetup, [&](const QString& n, int& v) { v = reg.ReadI(n, v); },
        [&](const QString& n, bool& v) { v = reg.ReadB(n, v); },
        [&](const QString& n, double& v) { v = ReadFloat(reg, n, v); });
  }
  reg.CloseKey();
}

// Saving covers less than loading. The general section is written only by the panel and the
// loader, and the viewer, CSV and set-up sections only by their own programs.
void SaveSections(const QString& key) {
  const bool panel = key == QLatin1String(cKEY_PANEL);
  const bool loader = key == QLatin1String(cKEY_LOADER);
  TKeldaRegistry reg;

  if (panel || loader) {
    const TRegGeneral& g = RegGeneral;
    reg.OpenKeyWrite(QString());
    reg.WriteS(QStringLiteral("Comport"), g.sRegPort);
    // The loader stores only the port and its device; the panel stores everything else in the root
    // key except the device.
    if (loader) reg.WriteI(QStringLiteral("ComportDevice"), g.iRegPortDevice);
    if (panel) {
      reg.WriteI(QStringLiteral("ComportSearch"), g.iRegPortSearch);
      reg.WriteS(QStringLiteral("FileDir"), g.sRegFileDir);
      reg.WriteS(QStringLiteral("TemplateFile"), g.sRegTemplateFile);
      reg.WriteB(QStringLiteral("ShowTools"), g.bRegShowTools);
      reg.WriteI(QStringLiteral("Language"), g.iRegLanguage);
      reg.WriteS(QStringLiteral("ValReportFirma"), g.sRegValReportFirma);
    }
  }
  if (panel || key == QLatin1String(cKEY_READER)) {
    reg.OpenKeyWrite(QLatin1String(cREG_READER));
    if (panel) {
      reg.WriteI(QStringLiteral("FileMode"), RegReader.FileMode);
      reg.WriteI(QStringLiteral("OutputMode"), RegReader.OutputMode);
    } else {
      reg.WriteB(QStringLiteral("MultipleKelda"), RegReader.MultipleKelda);
    }
  }
  if (key == QLatin1String(cKEY_VIEWER)) {
    const TRegViewer& v = RegViewer;
    reg.OpenKeyWrite(QLatin1String(cREG_VIEWER));
    for (int i = 0; i < cVIEWER_RECENT_FILES; ++i) reg.WriteS(Indexed("File", i), v.sRegViewerFiles[size_t(i)]);
    WriteScreen(reg, v.bRegViewerScreenFull, v.iRegViewerScreenWidth, v.iRegViewerScreenHeight);
  }
  if (panel || key == QLatin1String(cKEY_ONLINE)) {
    const TRegOnline& o = RegOnline;
    reg.OpenKeyWrite(QLatin1String(cREG_ONLINE));
    reg.WriteI(QStringLiteral("Rate"), o.Rate);
    if (panel) {
      reg.WriteB(QStringLiteral("Autostart"), o.Autostart);
      reg.WriteB(QStringLiteral("ShowServerError"), o.ShowServerError);
      reg.WriteI(QStringLiteral("Port"), o.Port);
    }
    WriteScreen(reg, o.ScreenFull, o.ScreenWidth, o.ScreenHeight);
  }
  if (key == QLatin1String(cKEY_CSV)) {
    reg.OpenKeyWrite(QLatin1String(cREG_CSV));
    // The visitors take non-const references, so the write pass works on a copy and leaves the
    // global untouched.
    TRegCsv copy = RegCsv;
    VisitCsv(
        copy, [&](const QString& n, int& v) { reg.WriteI(n, v); },
        [&](const QString& n, QString& v) { reg.WriteS(n, v); });
  }
  if (key == QLatin1String(cKEY_SETUP)) {
    reg.OpenKeyWrite(QLatin1String(cREG_SETUP));
    // VisitSetup assigns the narrowed limits back, which here changes only the copy.
    TRegSetup copy = RegSetup;
    VisitSetup(
        copy, [&](const QString& n, int& v) { reg.WriteI(n, v); }, [&](const QString& n, bool& v) { reg.WriteB(n, v); },
        [&](const QString& n, double& v) { WriteFloat(reg, n, v); });
  }
  // The last key's writes are stored here rather than at destruction.
  reg.CloseKey();
}

}  // namespace

TRegGeneral RegGeneral = DefaultGeneral();
TRegPrototype RegPrototype;
TRegReader RegReader;
TRegViewer RegViewer;
TRegOnline RegOnline;
TRegCsv RegCsv;
TRegSetup RegSetup;

// Only this exact value of the "intern" setting enables internal mode.
bool InternalMode() { return RegGeneral.iRegIntern == cINTERNAL_MODE_CODE; }

void SetDefaultSettings() {
  RegGeneral = DefaultGeneral();
  RegPrototype = TRegPrototype();
  RegReader = TRegReader();
  RegViewer = TRegViewer();
  RegOnline = TRegOnline();
  RegCsv = TRegCsv();
  // RecLimit is the one field that survives a reset; every other set-up field returns to its
  // default.
  const bool recLimit = RegSetup.RecLimit;
  RegSetup = TRegSetup();
  RegSetup.RecLimit = recLimit;
}

void LoadSettings(const QString& programKey) { LoadSettings(programKey, PrimaryScreenSize()); }

void LoadSettings(const QString& programKey, const QSize& screen) {
  SetDefaultSettings();
  try {
    // Whatever sections were read before an exception keep their values; the rest keep defaults.
    LoadSections(programKey, screen);
  } catch (...) {
    // The settings are never a reason to stop: what was read so far stays.
  }
  // The same string serves as input and output. This works because CheckDataFolder stops using
  // stored before it writes folder.
  CheckDataFolder(RegGeneral.sRegFileDir, RegGeneral.sRegFileDir);
  CheckTemplateFile(RegGeneral.sRegTemplateFile, RegGeneral.sRegTemplateFile);
}

void SaveSettings(const QString& programKey) {
  try {
    SaveSections(programKey);
  } catch (...) {
    // Failures are swallowed as the store's are.
  }
}

// Restores the defaults in memory only; nothing is written to the store.
void ResetSettings() {
  SetDefaultSettings();
  CheckDataFolder(RegGeneral.sRegFileDir, RegGeneral.sRegFileDir);
  CheckTemplateFile(RegGeneral.sRegTemplateFile, RegGeneral.sRegTemplateFile);
}

QString DefaultDataSubFolder() { return DataSubFolder(); }

// The result stays empty when there is no documents folder or the data folder cannot be created,
// and otherwise ends with a path delimiter.
void GetDefaultDataFolder(QString& folder) {
  folder.clear();
  const QString documents = GetDocumentsFolder();
  if (documents.isEmpty()) return;
  const QString path = AddPathDelimiter(documents) + DataSubFolder();
  if (ForceFolders(path)) folder = AddPathDelimiter(path);
}

void CheckDataFolder(const QString& stored, QString& folder) {
  if (!stored.isEmpty() && IsExistingFolder(stored)) {
    folder = stored;
    return;
  }
  GetDefaultDataFolder(folder);
}

void CheckTemplateFile(const QString& stored, QString& fileName) {
  if (!stored.isEmpty() && IsExistingFile(stored)) {
    fileName = stored;
    return;
  }
  // With the default extension ".mse", an executable "panel.exe" gives "panel.mse". The fallback
  // is not checked for existence.
  fileName = ReplaceFileExt(SelfExecutablePath(), RegGeneral.sRegTemplateExt);
}

// This can only switch full on, never off. On a 1920x1080 screen, a size of 2000x800 or 15x600
// turns it on. With an invalid screen only the minimum of 20 applies.
void ApplyWindowSizeRule(bool& full, int width, int height, const QSize& screen) {
  if (width < 20 || height < 20) full = true;
  if (screen.isValid() && (width > screen.width() || height > screen.height())) full = true;
}

}  // namespace tz8
