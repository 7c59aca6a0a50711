#pragma once
// The common dialogs of the suite: every program shows its file dialogs, folder browsers, colour dialog and
// message boxes through the one object KeldaDlg, so that all programs use the same captions (from the language
// table), file filters and default extensions, start each dialog in the folder of a given file, place message
// boxes over the main window with the caller's default button, and put the mouse cursor back where it was.
// GUI thread only. Tests and unattended runs answer these dialogs through the seam of DialogScript.h.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <set>

#include "DialogScript.h"
#include "Language.h"
#include "WinColor.h"

class QWidget;

namespace tz8 {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Message-box buttons in the platform's order.
enum TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose
};
using TMsgDlgButtons = std::set<TMsgDlgBtn>;

// Modal results of dialogs and message boxes.
inline constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
                     mrClose = 8, mrHelp = 9, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14;

// The names of the message-box buttons, indexed by TMsgDlgBtn (Close has none: it never becomes the default).
extern const std::array<const char*, 11> DefaultButtonNames;

// File-dialog options.
enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofAllowMultiSelect,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofEnableSizing
};
using TOpenOptions = std::set<TOpenOption>;

// The labels of the data-file and template filters and the cannot-open message (%s: the file name).
extern TResString rsKeldaFileFilter, rsKeldaTemplateFilter, rsCannotOpenFile;
// Their entries for the programs' language tables.
extern const std::array<TLanguageRes, 3> KeldaDlgCaptionsTable;

class TKeldaDlg {
 public:
  // General file dialogs. sDefExt may carry its leading dot; sFilter is "label|pattern|label|pattern...".
  // The dialog starts in the folder of sInDir / sInFile (a file path or a folder ending in "/").
  bool OpenFile(QString sTitle, QString sInDir, QString sDefExt, QString sFilter, TOpenOptions oOptions,
                QString& sFile);
  // The options are always overwrite prompt, hide read-only, path must exist and resizable.
  bool SaveFile(QString sTitle, QString sInFile, QString sDefExt, QString sFilter, TOpenOptions oOptions, bool bOnlyDir,
                QString& sFile);

  // The suite's file kinds (data files, display-settings templates, images, CSV, MATLAB).
  bool OpenKeldaFile(QString sInDir, QString& sOutFile);
  bool OpenMseFile(QString sInDir, QString& sOutFile);
  // As OpenMseFile, but the file need not exist: a new name is created at once as an empty file.
  bool CreateMseFile(QString sInDir, QString& sOutFile);
  // Appends every chosen file (full paths) to sOutFile.
  bool OpenMultipleKeldaFile(QString sInDir, QStringList& sOutFile);
  bool SaveKeldaFile(QString sInFile, bool bOnlyDir, QString& sOutFile);
  bool SaveMseFile(QString sInFile, bool bOnlyDir, QString& sOutFile);
  bool SaveBmpFile(QString sInFile, bool bOnlyDir, QString& sOutFile);
  bool SaveJpgFile(QString sInFile, bool bOnlyDir, QString& sOutFile);
  bool SaveCsvFile(QString sInFile, bool bOnlyDir, QString& sOutFile);
  bool SaveMatlabFile(QString sInFile, bool bOnlyDir, QString& sOutFile);

  // Folder browsers; a chosen folder comes back with a trailing "/".
  bool SelectDir(QString sIn, QString& sOut);
  // Caption is shown as the browser's title; with sIn given the choice must be sIn or a folder below it.
  // sTitle and Root do not change the dialog.
  bool SelectDirectory(QString sTitle, QString Caption, QString Root, QString sIn, QString& sOut, bool EditBox,
                       bool ShowFiles, bool AllowCreateDirs);
  bool SelectDir(QString sCaption, QString sIn, QString& sOut);

  // The colour dialog with InColor as current and first custom colour; OutColor stays InColor after a cancel.
  bool SelectColor(TColor InColor, TColor& OutColor);

  // A message box of the type's icon and caption with the buttons and default button given; returns the modal
  // result of the pressed button (OK 1, Cancel 2, Yes 6, No 7, ...).
  int ShowMsgBox(QString Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, TMsgDlgBtn DefaultButton);
  int ShowMsg(QString Msg, TMsgDlgType DlgType);
  // The suite's usual report of a failure.
  void ShowErrMsg(QString Msg);

  // The main window that owns the dialogs (set by the program once its main window exists; without it the first
  // top-level main window, else the active window).
  static void SetMainForm(QWidget* form);
  static QWidget* MainForm();

 private:
  void SaveMousePos();
  void RestoreMousePos();

  QPoint MousePos;
};

// The one instance every program uses.
extern TKeldaDlg KeldaDlg;

// Helpers of the dialogs, open for tests: the Qt filter text of a "label|pattern" filter, and a chosen file name
// with the default extension (without dot) added when the name has none.
QString FilterToQt(const QString& filter);
QString ApplyDefaultExt(const QString& fileName, const QString& defExt);

}  // namespace tz8
