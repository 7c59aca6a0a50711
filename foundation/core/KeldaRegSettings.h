#pragma once
// The suite settings: one set of global records, shared in layout by all ten programs, filled once at start by
// LoadSettings under the program's key and written back (by the programs that keep settings) with SaveSettings.
// Values live in the settings store below the base key (KeldaReg.h): root values in the base key itself, one
// section per program. Reads never fail (a missing, unreadable or mistyped value keeps its default); writes are
// stored per section in one locked step, so programs saving at the same time keep each other's values.
//
// Floating values (the set-up section's times and limits) are stored as 23-character texts (NumberFormat.h).
#include <QSize>
#include <QString>
#include <array>

namespace tz8 {

// The product variant: true selects the Tz8 names and defaults (every program of this suite sets it).
extern bool QuentrixEdition;

// The registry value intern equal to this code switches the internal mode on.
constexpr int cINTERNAL_MODE_CODE = 3948;

// Program keys (the argument of LoadSettings / SaveSettings, compared exactly).
inline constexpr char cKEY_VIEWER[] = "kelda_viewer.exe";
inline constexpr char cKEY_PANEL[] = "kelda.exe";
inline constexpr char cKEY_ONLINE[] = "online";
inline constexpr char cKEY_SETUP[] = "keldat9_set_up.exe";
inline constexpr char cKEY_READER[] = "reader";
inline constexpr char cKEY_CUTTER[] = "kelda_cutter.exe";
inline constexpr char cKEY_LOADER[] = "Loader.exe";
inline constexpr char cKEY_CALC[] = "kelda_calc.exe";
inline constexpr char cKEY_CONCAT[] = "kelda_concat.exe";
inline constexpr char cKEY_CSV[] = "kelda2csv.exe";

// Sections below the base key.
inline constexpr char cREG_PROTOTYPE[] = "\\Prototype";
inline constexpr char cREG_READER[] = "\\reader";
inline constexpr char cREG_VIEWER[] = "\\kelda_viewer.exe";
inline constexpr char cREG_ONLINE[] = "\\online";
inline constexpr char cREG_CSV[] = "\\kelda2csv.exe";
inline constexpr char cREG_SETUP[] = "\\keldat9_set_up.exe";

// Root values (the base key). Fields marked "never stored" only carry the variant's constants.
struct TRegGeneral {
  int iRegPortSearch = 2;              // ComportSearch: port-search mode of the device finder
  int iRegPortDevice = 0;              // ComportDevice
  QString sRegPort;                    // Comport: last serial port
  QString sRegFileDir;                 // FileDir: data folder (checked at load)
  QString sRegFileExt;                 // never stored: data-file extension ".qlg"
  QString sRegTemplateFile;            // TemplateFile: default display-settings template (checked at load)
  QString sRegTemplateExt;             // never stored: ".mse"
  QString sKelda;                      // never stored: product word "LOG"
  bool bRegShowTools = false;          // ShowTools
  int iRegLanguage = -1;               // Language: 0 German, 1 English, 2 French, other: the user's language
  bool bRegMultipleInstances = false;  // MultipleInstances: the set-up program may run more than once
  int iRegTest = 0;                    // Test
  int iRegIntern = 0;                  // intern: cINTERNAL_MODE_CODE switches the internal mode on
  bool bRegCheckRange = true;          // CheckRange: channel range test of the device model
  QString sRegValReportFirma;          // ValReportFirma: company line of the reports
  QString sRegValAuditDir;             // never stored
  QString sRegValUsersDir;             // never stored
};

// "\Prototype": the programs of the prototype device class (written only by the installation update).
struct TRegPrototype {
  int VersionPC = -1;
  QString SetupExe, ReaderExe, OnlineExe, FormatExe;
};

// "\reader".
struct TRegReader {
  bool Report = false;         // the memory reader shows its communication report
  int FileMode = 1;            // 0 newest record, 1 selected records into the data folder, 2 with a save dialog
  int OutputMode = 2;          // after saving start 0 nothing, 1 the CSV converter, 2 the viewer, 3 both
  bool MultipleKelda = false;  // several-loggers check box
};

constexpr int cVIEWER_RECENT_FILES = 10;

// "\kelda_viewer.exe".
struct TRegViewer {
  bool bRegViewerExtended = false;                            // Extended (never saved)
  std::array<QString, cVIEWER_RECENT_FILES> sRegViewerFiles;  // File0..File9, newest first
  bool bRegViewerScreenFull = true;                           // ScreenFull
  int iRegViewerScreenWidth = -1;                             // ScreenWidth (only while not full)
  int iRegViewerScreenHeight = -1;                            // ScreenHeight (only while not full)
};

// "\online".
struct TRegOnline {
  int Rate = 1000;  // poll period in ms
  bool Autostart = false;
  bool ShowServerError = false;
  int Port = 0;
  bool ScreenFull = true;
  int ScreenWidth = -1;
  int ScreenHeight = -1;
};

// "\kelda2csv.exe" (stored under the field names, in this order; iRegCsvFormat is never stored).
struct TRegCsv {
  int iRegCsvFormat = 0;
  int iListSeparator = 0, iDecimalSeparator = 0, iNumberFormat = 0, iNanFormat = 0, iTimeColumn = 0, iDateFormat = 0;
  QString sDateFormat;
  int iTimeFormat = 0;
  QString sTimeFormat;
  int iFileExt = 0;
  QString sFileExt;
};

constexpr int cSETUP_CHANNELS = 15;

// "\keldat9_set_up.exe": the set-up program's recording defaults, stored under the field names (the arrays with
// the index appended: Rec0..Rec5, Limit_Value0..Limit_Value14, ...).
struct TRegSetup {
  std::array<int, 6> Rec{1, 1, 1, 1, 1, 1};
  bool Peak1 = false;
  int RecRate1 = 1, RecRate2 = 1;
  bool RecLimit = false;
  int RecMode = 0;
  bool RecStop = false;
  bool RecLED = true;
  bool RecMem = false;
  bool RecLevelH = false;
  double RecStartTime = 0;  // date-time values
  double RecStopTime = 0;
  std::array<int, cSETUP_CHANNELS> Limit_RL_EXT{};
  std::array<int, cSETUP_CHANNELS> Limit_AL_EXT{};
  std::array<float, cSETUP_CHANNELS> Limit_Value{};
  std::array<float, cSETUP_CHANNELS> Limit_ValueH{};
};

extern TRegGeneral RegGeneral;
extern TRegPrototype RegPrototype;
extern TRegReader RegReader;
extern TRegViewer RegViewer;
extern TRegOnline RegOnline;
extern TRegCsv RegCsv;
extern TRegSetup RegSetup;

// True when the root value intern equals cINTERNAL_MODE_CODE.
bool InternalMode();

// Every field of every record to its default; FileDir and TemplateFile become empty; RecLimit is kept.
void SetDefaultSettings();

// Defaults, then the root values, "\Prototype" and the sections the key loads; then the data folder and template
// checks. The window-size rule compares with the primary screen (the second form with a given screen size).
void LoadSettings(const QString& programKey);
void LoadSettings(const QString& programKey, const QSize& screen);

// Writes the values the key saves (nothing for a key that saves nothing).
void SaveSettings(const QString& programKey);

// Defaults, then the default data folder and the default template.
void ResetSettings();

// <documents>/LOG-Tz8/data/ (created when missing, with a trailing "/"); empty when it cannot be made.
void GetDefaultDataFolder(QString& folder);
// The default data folder below the documents folder ("LOG-Tz8/data"), for naming it when it cannot be made.
QString DefaultDataSubFolder();
// stored when that folder exists (used exactly as stored), else the default data folder.
void CheckDataFolder(const QString& stored, QString& folder);
// stored when that file exists, else the running executable's path with its extension replaced by ".mse".
void CheckTemplateFile(const QString& stored, QString& fileName);

// The window-size rule: a stored size below 20 or larger than the screen in either direction makes the window
// start maximised again (full := true). An empty screen size checks only the lower bound.
void ApplyWindowSizeRule(bool& full, int width, int height, const QSize& screen);

}  // namespace tz8
