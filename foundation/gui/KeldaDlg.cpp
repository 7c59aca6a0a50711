/*
 * Implements the suite's dialogs on Qt widgets: file open and save, folder browsers, the colour
 * dialog and message boxes. Each public method saves the mouse position, builds the Qt dialog
 * parented to MainForm and fills a TDialogRequest describing it. It then either hands request and
 * dialog to the active answerer, maps the answer and reports through Shown, or runs the dialog
 * modally; the mouse position is restored afterwards. Chosen file names get the default extension
 * through ApplyDefaultExt on both paths. Filters are given as "label|pattern" pairs and converted
 * for Qt by FilterToQt.
 */
#include "KeldaDlg.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <map>

#include "Files.h"
#include "KeldaRegSettings.h"
#include "StandardCaptions.h"

namespace tz8 {

TKeldaDlg KeldaDlg;

// Button names in the order of the TMsgDlgBtn values; ShowMsgBox matches the default button by
// these names, and a value beyond the 11 entries gives no default.
const std::array<const char*, 11> DefaultButtonNames = {"Yes",    "No",  "OK",      "Cancel",   "Abort", "Retry",
                                                        "Ignore", "All", "NoToAll", "YesToAll", "Help"};

TResString rsKeldaFileFilter{"LOG-Datei"};
TResString rsKeldaTemplateFilter{"LOG-Vorlage"};
TResString rsCannotOpenFile{"Kann Datei [%s] nicht öffnen !"};

const std::array<TLanguageRes, 3> KeldaDlgCaptionsTable = {{
    {&rsKeldaFileFilter, "LOG file", "LOG-Datei", "Fichier LOG"},
    {&rsKeldaTemplateFilter, "LOG template", "LOG-Vorlage", "Modèle LOG"},
    {&rsCannotOpenFile, "Cannot open file [%s] !", "Kann Datei [%s] nicht öffnen !",
     "Impossible d’ouvrir le fichier [%s] !"},
}};

namespace {

// A QPointer, so a destroyed main form reads as null and MainForm falls back to its search.
QPointer<QWidget> gMainForm;

// ----- paths ---------------------------------------------------------------------------------------------------

// The extensions of the general settings, read when a dialog opens.
QString DataFileExt() { return RegGeneral.sRegFileExt; }
QString TemplateExt() { return RegGeneral.sRegTemplateExt; }

// The start folder of a dialog given a file or folder path: its folder part with a trailing "/"; a bare name has
// none, and the dialog opens in the current folder.
QString FolderPart(const QString& path) {
  return path.contains(QLatin1Char(cPathDelimiter)) ? GetFileFolder(path) : QString();
}

QString WithoutDot(const QString& ext) { return ext.startsWith(QLatin1Char('.')) ? ext.mid(1) : ext; }

// A folder without its trailing "/", but the root stays "/".
QString FolderWithoutDelimiter(const QString& folder) {
  // When removing the delimiter leaves nothing, as for "/", the input is returned unchanged.
  const QString f = RemovePathDelimiter(folder);
  return f.isEmpty() ? folder : f;
}

// A name given in place of the user: relative names lie in the dialog's start folder.
QString ResolveChosenName(const QString& startFolder, const QString& name) {
  // Absolute names stay as given. Relative ones join the start folder, or the current folder, and
  // then "." and ".." are resolved: start "/d", name "../x.qlg" gives "/x.qlg".
  const QDir base(startFolder.isEmpty() ? QDir::currentPath() : startFolder);
  return QDir::cleanPath(base.absoluteFilePath(name));
}

bool IsWithinFolder(const QString& root, const QString& folder) {
  if (root.isEmpty()) return true;
  const QString r = QDir::cleanPath(QDir(root).absolutePath());
  const QString f = QDir::cleanPath(QDir(folder).absolutePath());
  // The delimiter added to the root keeps "/data/outer" from counting as inside "/data/out".
  return f == r || f.startsWith(AddPathDelimiter(r));
}

QString DataFilter() {
  const QString ext = DataFileExt();
  // The extension is used as stored: with ".qlg" the text ends in " (*.qlg)|*.qlg".
  return GetLanguageText(rsKeldaFileFilter) + QStringLiteral(" (*") + ext + QStringLiteral(")|*") + ext;
}

QString TemplateFilter() {
  const QString ext = TemplateExt();
  return GetLanguageText(rsKeldaTemplateFilter) + QStringLiteral(" (*") + ext + QStringLiteral(")|*") + ext;
}

// Every option placed in a set must have an entry here, because OptionNames uses at(), which
// throws on a missing key.
const std::map<TOpenOption, const char*> cOptionNames = {
    {ofReadOnly, "ReadOnly"},           {ofOverwritePrompt, "OverwritePrompt"},   {ofHideReadOnly, "HideReadOnly"},
    {ofNoChangeDir, "NoChangeDir"},     {ofAllowMultiSelect, "AllowMultiSelect"}, {ofPathMustExist, "PathMustExist"},
    {ofFileMustExist, "FileMustExist"}, {ofCreatePrompt, "CreatePrompt"},         {ofEnableSizing, "EnableSizing"},
};

QStringList OptionNames(const TOpenOptions& options) {
  QStringList names;
  for (TOpenOption o : options) names << QString::fromLatin1(cOptionNames.at(o));
  return names;
}

// Open an existing file; open or name a new one (CreateMseFile then creates it); save without, and
// with, an overwrite question.
const TOpenOptions cOpenExisting = {ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing};
const TOpenOptions cOpenOrCreate = {ofHideReadOnly, ofPathMustExist, ofEnableSizing};
const TOpenOptions cSaveOptions = {ofHideReadOnly, ofPathMustExist, ofEnableSizing};
const TOpenOptions cSaveForced = {ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing};

// ----- the file dialog -----------------------------------------------------------------------------------------

struct TFileDialogSetup {
  bool Save = false;
  QString Title;
  QString Folder;  // start folder, empty: current
  QString FileName;
  QString DefExt;  // without dot
  QString Filter;  // "label|pattern|..."
  TOpenOptions Options;
};

// Shows the dialog (or asks the answerer); the chosen names with the default extension applied.
bool RunFileDialog(const TFileDialogSetup& s, QStringList& chosen) {
  chosen.clear();
  QFileDialog dialog(TKeldaDlg::MainForm());
  if (!s.Title.isEmpty()) dialog.setWindowTitle(s.Title);
  dialog.setAcceptMode(s.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Several files can be chosen only in open dialogs.
  const bool multi = !s.Save && s.Options.count(ofAllowMultiSelect) != 0;
  // Save dialogs accept any name. Multi-select open dialogs need existing files, and single open
  // dialogs need an existing file only with FileMustExist.
  if (s.Save)
    dialog.setFileMode(QFileDialog::AnyFile);
  else if (multi)
    dialog.setFileMode(QFileDialog::ExistingFiles);
  else
    dialog.setFileMode(s.Options.count(ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Qt asks before overwriting by default, so that question is switched off whenever
  // OverwritePrompt is absent.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, s.Options.count(ofOverwritePrompt) == 0);
  const QString qtFilter = FilterToQt(s.Filter);
  // FilterToQt joins its entries with ";;"; splitting them again gives one name filter per entry.
  if (!qtFilter.isEmpty()) dialog.setNameFilters(qtFilter.split(QStringLiteral(";;")));
  dialog.setDefaultSuffix(s.DefExt);
  if (!s.Folder.isEmpty()) dialog.setDirectory(s.Folder);
  if (!s.FileName.isEmpty()) dialog.selectFile(s.FileName);

  TDialogRequest request;
  request.Kind = s.Save ? dkSaveFile : dkOpenFile;
  request.Caption = dialog.windowTitle();
  request.Folder = s.Folder;
  request.FileName = s.FileName;
  request.Filter = qtFilter;
  request.DefaultExt = s.DefExt;
  request.Options = OptionNames(s.Options);
  request.MultiSelect = multi;

  // With an answerer the dialog is never executed: the answer alone decides the chosen names.
  if (TDialogAnswerer* answerer = ActiveDialogAnswerer()) {
    const TDialogAnswer answer = answerer->Answer(request, &dialog);
    QStringList names;
    switch (answer.Kind) {
      case TDialogAnswer::daConfirm:
        // Confirm takes the preset name. Without a preset nothing is chosen, and the request is
        // recorded as unanswered.
        if (!s.FileName.isEmpty()) names << s.FileName;
        break;
      case TDialogAnswer::daButton:
        // Pressing OK counts as a confirm; any other button chooses nothing.
        if (answer.Button.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0 && !s.FileName.isEmpty())
          names << s.FileName;
        break;
      case TDialogAnswer::daFiles:
        // A single-selection dialog keeps only the first given name.
        names = multi ? answer.Files : answer.Files.mid(0, 1);
        break;
      default:
        break;
    }
    // Answered names are resolved against the start folder and get the default extension: start
    // "/d/", name "a" and DefExt "qlg" give "/d/a.qlg".
    for (const QString& n : names) chosen << ApplyDefaultExt(ResolveChosenName(s.Folder, n), s.DefExt);
    const bool cancelled = answer.Kind == TDialogAnswer::daCancel ||
                           (answer.Kind == TDialogAnswer::daButton &&
                            answer.Button.compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0);
    // An answer fits when it chose a name or was a cancel, either as the cancel kind or as a press
    // of Cancel.
    request.Answered = !chosen.isEmpty() || cancelled;
    answerer->Shown(request);
    return !chosen.isEmpty();
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  // ApplyDefaultExt adds nothing to a name whose last part already has a dot.
  for (const QString& n : dialog.selectedFiles()) chosen << ApplyDefaultExt(n, s.DefExt);
  return !chosen.isEmpty();
}

// ----- message boxes -------------------------------------------------------------------------------------------

struct TButtonInfo {
  TResString* Caption;
  QMessageBox::ButtonRole Role;
  int Result;
  const char* Name;
};

// For each button: caption, Qt role, modal result and object name. The name is what answer files
// press and what the default button is matched by.
const std::map<TMsgDlgBtn, TButtonInfo> cButtons = {
    {mbYes, {&rsMsgYes, QMessageBox::YesRole, mrYes, "Yes"}},
    {mbNo, {&rsMsgNo, QMessageBox::NoRole, mrNo, "No"}},
    {mbOK, {&rsMsgOK, QMessageBox::AcceptRole, mrOk, "OK"}},
    {mbCancel, {&rsMsgCancel, QMessageBox::RejectRole, mrCancel, "Cancel"}},
    {mbAbort, {&rsMsgAbort, QMessageBox::RejectRole, mrAbort, "Abort"}},
    {mbRetry, {&rsMsgRetry, QMessageBox::AcceptRole, mrRetry, "Retry"}},
    {mbIgnore, {&rsMsgIgnore, QMessageBox::AcceptRole, mrIgnore, "Ignore"}},
    {mbAll, {&rsMsgAll, QMessageBox::YesRole, mrAll, "All"}},
    {mbNoToAll, {&rsMsgNoToAll, QMessageBox::NoRole, mrNoToAll, "NoToAll"}},
    {mbYesToAll, {&rsMsgYesToAll, QMessageBox::YesRole, mrYesToAll, "YesToAll"}},
    {mbHelp, {&rsMsgHelp, QMessageBox::HelpRole, mrHelp, "Help"}},
    {mbClose, {&rsBtnClose, QMessageBox::RejectRole, mrClose, "Close"}},
};

QString TypeCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return GetLanguageText(rsMsgWarning);
    case mtError:
      return GetLanguageText(rsMsgError);
    case mtInformation:
      return GetLanguageText(rsMsgInformation);
    case mtConfirmation:
      return GetLanguageText(rsMsgConfirm);
    case mtCustom:
      break;
  }
  // mtCustom, and any type not listed, takes the application's display name as the title.
  return QGuiApplication::applicationDisplayName();
}

QMessageBox::Icon TypeIcon(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return QMessageBox::Warning;
    case mtError:
      return QMessageBox::Critical;
    case mtInformation:
      return QMessageBox::Information;
    case mtConfirmation:
      return QMessageBox::Question;
    case mtCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QString FilterToQt(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  // Parts are taken in label and pattern pairs; a lone label at the end is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString label = parts[i].trimmed();
    // The ";"-separated patterns become one space-separated group, added unless the label already
    // ends with it: "Bitmap (*.bmp)|*.bmp" stays "Bitmap (*.bmp)", while "Text|*.txt;*.log"
    // becomes "Text (*.txt *.log)".
    const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    const QString group = QStringLiteral("(") + patterns + QStringLiteral(")");
    entries << (label.endsWith(group) ? label : label + QLatin1Char(' ') + group);
  }
  return entries.join(QStringLiteral(";;"));
}

QString ApplyDefaultExt(const QString& fileName, const QString& defExt) {
  if (defExt.isEmpty() || fileName.isEmpty()) return fileName;
  // Only the name part is checked for a dot, so a dotted folder does not count: "/a.b/c" with
  // "qlg" gives "/a.b/c.qlg".
  if (StripFolder(fileName).contains(QLatin1Char('.'))) return fileName;
  return fileName + QLatin1Char('.') + WithoutDot(defExt);
}

void TKeldaDlg::SetMainForm(QWidget* form) { gMainForm = form; }

QWidget* TKeldaDlg::MainForm() {
  // Order of choice: the form set by SetMainForm while it exists, then the first top-level
  // QMainWindow, then the active window, which Qt may report as null.
  if (gMainForm) return gMainForm;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) != nullptr) return w;
  return QApplication::activeWindow();
}

// Each dialog method saves the position before its dialog and restores it afterwards, so the
// pointer returns to where it was.
void TKeldaDlg::SaveMousePos() { MousePos = QCursor::pos(); }

void TKeldaDlg::RestoreMousePos() { QCursor::setPos(MousePos); }

// ----- file dialogs --------------------------------------------------------------------------------------------

bool TKeldaDlg::OpenFile(QString sTitle, QString sInDir, QString sDefExt, QString sFilter, TOpenOptions oOptions,
                         QString& sFile) {
  SaveMousePos();
  TFileDialogSetup s;
  s.Title = sTitle;
  // Only the folder part of sInDir is used, so a bare name opens in the current folder.
  s.Folder = FolderPart(sInDir);
  s.DefExt = WithoutDot(sDefExt);
  s.Filter = sFilter;
  s.Options = oOptions;
  QStringList chosen;
  const bool ok = RunFileDialog(s, chosen);
  // The option sets used here allow one selection, so only the first chosen name is returned.
  sFile = ok ? chosen.first() : QString();
  RestoreMousePos();
  return ok;
}

bool TKeldaDlg::SaveFile(QString sTitle, QString sInFile, QString sDefExt, QString sFilter, TOpenOptions, bool bOnlyDir,
                         QString& sFile) {
  SaveMousePos();
  TFileDialogSetup s;
  s.Save = true;
  s.Title = sTitle;
  s.Folder = FolderPart(sInFile);
  const QString name = StripFolder(sInFile);
  // A name that is only an extension came from an empty name given a new extension: no preset then.
  if (!bOnlyDir && name != GetPathExtension(sInFile)) s.FileName = name;
  s.DefExt = WithoutDot(sDefExt);
  s.Filter = sFilter;
  // The options passed in are ignored: every save dialog asks before overwriting.
  s.Options = cSaveForced;
  QStringList chosen;
  const bool ok = RunFileDialog(s, chosen);
  sFile = ok ? chosen.first() : QString();
  RestoreMousePos();
  return ok;
}

bool TKeldaDlg::OpenKeldaFile(QString sInDir, QString& sOutFile) {
  return OpenFile(QString(), sInDir, DataFileExt(), DataFilter(), cOpenExisting, sOutFile);
}

bool TKeldaDlg::OpenMseFile(QString sInDir, QString& sOutFile) {
  return OpenFile(QString(), sInDir, TemplateExt(), TemplateFilter(), cOpenExisting, sOutFile);
}

bool TKeldaDlg::CreateMseFile(QString sInDir, QString& sOutFile) {
  if (!OpenFile(QString(), sInDir, TemplateExt(), TemplateFilter(), cOpenOrCreate, sOutFile)) return false;
  // An existing file is returned as chosen; only a new name is created, as an empty file.
  if (QFileInfo::exists(sOutFile)) return true;
  QFile file(sOutFile);
  // NewOnly fails if the file exists by the time of the open; that case is reported like any other
  // failure to open.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    ShowErrMsg(GetLanguageText(rsCannotOpenFile).replace(QLatin1String("%s"), sOutFile));
    return false;
  }
  return true;
}

bool TKeldaDlg::OpenMultipleKeldaFile(QString sInDir, QStringList& sOutFile) {
  SaveMousePos();
  TFileDialogSetup s;
  s.Folder = FolderPart(sInDir);
  s.DefExt = WithoutDot(DataFileExt());
  s.Filter = DataFilter();
  s.Options = cOpenExisting;
  s.Options.insert(ofAllowMultiSelect);
  QStringList chosen;
  const bool ok = RunFileDialog(s, chosen);
  // The names are appended; sOutFile is not emptied first.
  sOutFile << chosen;
  RestoreMousePos();
  return ok;
}

bool TKeldaDlg::SaveKeldaFile(QString sInFile, bool bOnlyDir, QString& sOutFile) {
  return SaveFile(QString(), sInFile, DataFileExt(), DataFilter(), cSaveOptions, bOnlyDir, sOutFile);
}

bool TKeldaDlg::SaveMseFile(QString sInFile, bool bOnlyDir, QString& sOutFile) {
  return SaveFile(QString(), sInFile, TemplateExt(), TemplateFilter(), cSaveOptions, bOnlyDir, sOutFile);
}

bool TKeldaDlg::SaveBmpFile(QString sInFile, bool bOnlyDir, QString& sOutFile) {
  return SaveFile(QString(), sInFile, QStringLiteral(".bmp"), QStringLiteral("Bitmap (*.bmp)|*.bmp"), cSaveOptions,
                  bOnlyDir, sOutFile);
}

bool TKeldaDlg::SaveJpgFile(QString sInFile, bool bOnlyDir, QString& sOutFile) {
  return SaveFile(QString(), sInFile, QStringLiteral(".jpg"), QStringLiteral("JEPG (*.jpg)|*.jpg"), cSaveOptions,
                  bOnlyDir, sOutFile);
}

bool TKeldaDlg::SaveCsvFile(QString sInFile, bool bOnlyDir, QString& sOutFile) {
  return SaveFile(QString(), sInFile, QStringLiteral(".csv"), QStringLiteral("Text (*.csv)|*.csv"), cSaveOptions,
                  bOnlyDir, sOutFile);
}

bool TKeldaDlg::SaveMatlabFile(QString sInFile, bool bOnlyDir, QString& sOutFile) {
  return SaveFile(QString(), sInFile, QStringLiteral(".mat"), QStringLiteral("MATLAB (*.mat)|*.mat"), cSaveOptions,
                  bOnlyDir, sOutFile);
}

// ----- folder browsers -----------------------------------------------------------------------------------------

namespace {

// The folder browser, starting at `start`; with `rooted` the choice must be `start` or a folder below it.
// Returns the chosen folder without a trailing "/", empty when nothing was chosen.
QString RunFolderBrowser(const QString& caption, const QString& start, bool rooted, bool showFiles,
                         bool allowCreateDirs) {
  // Only a rooted browser has a root. Without one, IsWithinFolder accepts any folder.
  const QString root = rooted ? start : QString();
  QFileDialog dialog(TKeldaDlg::MainForm(), caption);
  dialog.setWindowModality(Qt::ApplicationModal);  // every other window of the program waits
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, !showFiles);
  dialog.setOption(QFileDialog::ReadOnly, !allowCreateDirs);  // no new-folder button
  if (!start.isEmpty()) dialog.setDirectory(start);
  if (!root.isEmpty()) {
    // Entering a folder outside the root sends the browser back to the root; the choice itself is
    // checked again after the dialog.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog, root](const QString& folder) {
      if (!IsWithinFolder(root, folder)) dialog.setDirectory(root);
    });
  }

  TDialogRequest request;
  request.Kind = dkFolder;
  request.Caption = caption;
  request.Text = caption;
  request.Folder = start;
  request.Root = root;

  QString chosen;
  if (TDialogAnswerer* answerer = ActiveDialogAnswerer()) {
    const TDialogAnswer answer = answerer->Answer(request, &dialog);
    // A named folder is resolved against start. Confirm takes start itself, which is empty when
    // there is no start.
    if (answer.Kind == TDialogAnswer::daFolder)
      chosen = ResolveChosenName(start, answer.Folder);
    else if (answer.Kind == TDialogAnswer::daConfirm)
      chosen = start;
    // A folder outside the root is dropped, which also records the answer as unanswered.
    if (!chosen.isEmpty() && !IsWithinFolder(root, chosen)) chosen.clear();
    request.Answered = !chosen.isEmpty() || answer.Kind == TDialogAnswer::daCancel;
    answerer->Shown(request);
  } else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    chosen = dialog.selectedFiles().first();
    // A user's choice outside the root is dropped as well, so the result is empty.
    if (!IsWithinFolder(root, chosen)) chosen.clear();
  }
  return chosen;
}

}  // namespace

bool TKeldaDlg::SelectDir(QString sIn, QString& sOut) {
  sOut.clear();
  SaveMousePos();
  // Browses without a root, starting from sIn.
  const QString chosen = RunFolderBrowser(QString(), FolderWithoutDelimiter(sIn), false, false, true);
  RestoreMousePos();
  if (chosen.isEmpty()) return false;
  // The result carries a trailing delimiter: "/data/out" becomes "/data/out/".
  sOut = AddPathDelimiter(chosen);
  return true;
}

bool TKeldaDlg::SelectDirectory(QString, QString Caption, QString, QString sIn, QString& sOut, bool, bool ShowFiles,
                                bool AllowCreateDirs) {
  // The edit box is not optional here: the browser always has its name field.
  sOut.clear();
  SaveMousePos();
  const QString start = FolderWithoutDelimiter(sIn);
  // A non-empty start is also the root, so the user can only go to start or below it.
  const QString chosen = RunFolderBrowser(Caption, start, !start.isEmpty(), ShowFiles, AllowCreateDirs);
  RestoreMousePos();
  if (chosen.isEmpty()) return false;
  sOut = AddPathDelimiter(chosen);
  return true;
}

bool TKeldaDlg::SelectDir(QString sCaption, QString sIn, QString& sOut) {
  // The fixed text fills a parameter that SelectDirectory ignores; sCaption is the caption shown.
  return SelectDirectory(QStringLiteral("Verzeichnis wählen"), sCaption, QString(), sIn, sOut, false, false, true);
}

// ----- colour --------------------------------------------------------------------------------------------------

bool TKeldaDlg::SelectColor(TColor InColor, TColor& OutColor) {
  SaveMousePos();
  OutColor = InColor;
  QColorDialog dialog(ToQColor(InColor), MainForm());
  QColorDialog::setCustomColor(0, ToQColor(InColor));  // the first custom colour is the current one

  TDialogRequest request;
  request.Kind = dkColor;
  request.Caption = dialog.windowTitle();
  request.Color = InColor;

  bool ok = false;
  if (TDialogAnswerer* answerer = ActiveDialogAnswerer()) {
    const TDialogAnswer answer = answerer->Answer(request, &dialog);
    if (answer.Kind == TDialogAnswer::daColor) {
      // Only the low 24 bits of an answered colour are kept: 0x01FF0000 gives 0x00FF0000.
      OutColor = answer.Color & 0xFFFFFF;
      ok = true;
    } else if (answer.Kind == TDialogAnswer::daConfirm) {
      // Confirm keeps InColor as the result.
      ok = true;
    }
    request.Answered = ok || answer.Kind == TDialogAnswer::daCancel;
    answerer->Shown(request);
  } else if (dialog.exec() == QDialog::Accepted) {
    OutColor = FromQColor(dialog.selectedColor());
    ok = true;
  }
  RestoreMousePos();
  return ok;
}

// ----- message boxes -------------------------------------------------------------------------------------------

int TKeldaDlg::ShowMsgBox(QString Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, TMsgDlgBtn DefaultButton) {
  SaveMousePos();
  // An empty button set shows a single OK.
  if (Buttons.empty()) Buttons = {mbOK};
  QMessageBox box(MainForm());
  box.setWindowTitle(TypeCaption(DlgType));
  box.setIcon(TypeIcon(DlgType));
  box.setTextFormat(Qt::PlainText);
  QString shown = Msg;
  // "\r\n" becomes "\n" for display; the request keeps the original text.
  box.setText(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));

  TDialogRequest request;
  request.Kind = dkMessage;
  request.Caption = box.windowTitle();
  request.Text = Msg;

  std::map<QAbstractButton*, int> results;
  std::map<TMsgDlgBtn, QPushButton*> byKind;
  // results maps each button to its modal result for the user's click. byKind, ordered by
  // TMsgDlgBtn, serves the default, Escape and confirm lookups.
  for (TMsgDlgBtn b : Buttons) {
    const TButtonInfo& info = cButtons.at(b);
    QPushButton* button = box.addButton(GetLanguageText(*info.Caption), info.Role);
    button->setObjectName(QString::fromLatin1(info.Name));
    results[button] = info.Result;
    byKind[b] = button;
    request.Buttons << button->text();
    request.ButtonNames << button->objectName();
  }
  // The button named after the default becomes the default and focused one; every other loses the default.
  const QString defaultName =
      size_t(DefaultButton) < DefaultButtonNames.size() ? QString::fromLatin1(DefaultButtonNames[DefaultButton]) : "";
  for (auto& [kind, button] : byKind) {
    if (!defaultName.isEmpty() && button->objectName() == defaultName) {
      box.setDefaultButton(button);
      request.DefaultButton = defaultName;
    } else {
      button->setDefault(false);
    }
  }
  // Escape: Cancel, else No, else Close, else the only button.
  QAbstractButton* escape = nullptr;
  for (TMsgDlgBtn b : {mbCancel, mbNo, mbClose})
    if (escape == nullptr && byKind.count(b)) escape = byKind[b];
  if (escape == nullptr && byKind.size() == 1) escape = byKind.begin()->second;
  if (escape != nullptr) box.setEscapeButton(escape);
  // Without an Escape button (several buttons, none of them Cancel, No or Close), Escape and
  // unfitting answers give mrCancel.
  const int escapeResult = escape != nullptr ? results[escape] : mrCancel;

  int result = mrCancel;
  if (TDialogAnswerer* answerer = ActiveDialogAnswerer()) {
    const TDialogAnswer answer = answerer->Answer(request, &box);
    bool fitted = true;
    if (answer.Kind == TDialogAnswer::daButton) {
      fitted = false;
      // Names are compared without case. A name not shown in the box gives the Escape result and
      // is recorded as unanswered.
      for (auto& [button, r] : results)
        if (button->objectName().compare(answer.Button, Qt::CaseInsensitive) == 0) {
          result = r;
          fitted = true;
        }
      if (!fitted) result = escapeResult;
    } else if (answer.Kind == TDialogAnswer::daConfirm) {
      QAbstractButton* pressed = box.defaultButton();
      // Confirm presses the default button. Without one it presses the button with the lowest
      // TMsgDlgBtn value, since byKind is ordered by key and never empty here.
      if (pressed == nullptr) pressed = byKind.begin()->second;
      result = results[pressed];
    } else {
      // None, and answers meant for other dialogs, act like Escape; only a cancel counts as
      // fitting.
      result = escapeResult;
      fitted = answer.Kind == TDialogAnswer::daCancel;
    }
    request.Answered = fitted;
    answerer->Shown(request);
  } else {
    box.exec();
    const auto it = results.find(box.clickedButton());
    // A close that clicked none of the added buttons gives the Escape result.
    result = it != results.end() ? it->second : escapeResult;
  }
  RestoreMousePos();
  return result;
}

int TKeldaDlg::ShowMsg(QString Msg, TMsgDlgType DlgType) { return ShowMsgBox(Msg, DlgType, {mbOK}, mbOK); }

void TKeldaDlg::ShowErrMsg(QString Msg) { ShowMsg(Msg, mtError); }

}  // namespace tz8
