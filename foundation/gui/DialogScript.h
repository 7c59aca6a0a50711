#pragma once
// The one seam through which dialogs and message boxes are answered without a person, so that programs and tests
// run unattended (for example under the offscreen platform). Every dialog of KeldaDlg describes itself in a
// TDialogRequest and, when an answerer is installed, takes its answer from there instead of waiting for the user.
//
// In a test: install a TDialogScript (queue answers in Answers, read what was shown from Shown).
//
// From outside a process: when the environment variable TZ8_DIALOG_ANSWERS names a readable file, the program
// answers its dialogs from that file (read once, at the first dialog, at most 1 MiB). The file only answers
// dialogs: it can press a button of a shown message box, confirm or cancel a dialog, or give what a user could type
// into it (file names, a folder, a colour); it runs nothing and changes no setting. Each non-empty line that does
// not start with "#" is one answer, a JSON object, used in order:
//   {"confirm": true}             confirm the dialog as shown (message box: its default button; file dialog: the
//                                 preset name in the start folder; folder: the preselected one; colour: the current)
//   {"cancel": true}              cancel it (message box: the Cancel, else No, else OK button)
//   {"button": "Retry"}           press that button of a message box (Yes, No, OK, Cancel, Abort, Retry, Ignore,
//                                 All, NoToAll, YesToAll, Help, Close)
//   {"files": ["a.qlg", "/d/b"]}  confirm a file dialog with these names; a relative name lies in the start folder,
//                                 and the default extension is added as the dialog would
//   {"folder": "/data/out"}       confirm a folder browser with this folder
//   {"color": 255}                confirm the colour dialog with this colour (0x00BBGGRR)
// A dialog that finds no answer left is cancelled. Each dialog shown is written to the standard error stream as
// one line: "tz8-dialog " followed by the JSON form of its TDialogRequest (see ToJson), with "answered" false when
// no fitting answer was found.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace tz8 {

inline constexpr char cDIALOG_ANSWERS_VARIABLE[] = "TZ8_DIALOG_ANSWERS";
inline constexpr char cDIALOG_RECORD_PREFIX[] = "tz8-dialog ";

enum TDialogKind { dkMessage, dkOpenFile, dkSaveFile, dkFolder, dkColor };

// What a dialog shows (filled by the dialog before it would wait for the user).
struct TDialogRequest {
  TDialogKind Kind = dkMessage;
  QString Caption;           // the window title
  QString Text;              // message boxes: the message; folder browsers: the text above the tree
  QStringList Buttons;       // message boxes: the button captions in order
  QStringList ButtonNames;   // ... and their names ("Yes", "Retry", ...)
  QString DefaultButton;     // the name of the default (and focused) button; empty when none
  QString Folder;            // file dialogs and folder browsers: the start folder; empty: the current folder
  QString Root;              // folder browsers: the folder the choice must lie in; empty: anywhere
  QString FileName;          // file dialogs: the preset name
  QString Filter;            // file dialogs: the filter as Qt shows it ("LOG-Datei (*.qlg)")
  QString DefaultExt;        // file dialogs: the default extension without dot
  QStringList Options;       // file dialogs: the options in force ("OverwritePrompt", "FileMustExist", ...)
  bool MultiSelect = false;  // open dialogs: several files may be chosen
  int Color = 0;             // colour dialog: the current colour (0x00BBGGRR)
  bool Answered = true;      // false when an answerer found no fitting answer (the dialog was cancelled)

  QJsonObject ToJson() const;
  static TDialogRequest FromJson(const QJsonObject& object);
};

struct TDialogAnswer {
  // daNone: the answerer had no answer left (the dialog is cancelled and recorded as unanswered).
  enum TKind { daCancel, daConfirm, daButton, daFiles, daFolder, daColor, daNone };
  TKind Kind = daCancel;
  QString Button;     // daButton: the button's name
  QStringList Files;  // daFiles
  QString Folder;     // daFolder
  int Color = 0;      // daColor

  static TDialogAnswer Cancel() { return {}; }
  static TDialogAnswer None() { return {daNone, {}, {}, {}, 0}; }
  static TDialogAnswer Confirm() { return {daConfirm, {}, {}, {}, 0}; }
  static TDialogAnswer Press(const QString& button) { return {daButton, button, {}, {}, 0}; }
  static TDialogAnswer ChooseFiles(const QStringList& files) { return {daFiles, {}, files, {}, 0}; }
  static TDialogAnswer ChooseFolder(const QString& folder) { return {daFolder, {}, {}, folder, 0}; }
  static TDialogAnswer ChooseColor(int color) { return {daColor, {}, {}, {}, color}; }
  // One line of an answer file; false when the line holds no answer.
  static bool FromScriptLine(const QString& line, TDialogAnswer& answer);
};

// Answers dialogs in place of the user. dialog is the dialog as built (never shown by KeldaDlg while an answerer
// is installed); it may be rendered, e.g. for a screenshot.
class TDialogAnswerer {
 public:
  virtual ~TDialogAnswerer() = default;
  virtual TDialogAnswer Answer(const TDialogRequest& request, QWidget* dialog) = 0;
  // Called once the dialog's result is known (request.Answered tells whether the answer fitted).
  virtual void Shown(const TDialogRequest& request) { (void)request; }
};

// A queue of answers and a record of what was shown.
class TDialogScript : public TDialogAnswerer {
 public:
  QList<TDialogAnswer> Answers;  // taken from the front; when empty, dialogs are cancelled
  QList<TDialogRequest> ShownDialogs;
  std::function<void(const TDialogRequest&, QWidget*)> OnShow;  // e.g. to render the dialog
  bool EchoToStandardError = false;

  // Reads an answer file (see the top of this header); false when it cannot be read.
  bool LoadFile(const QString& fileName);

  TDialogAnswer Answer(const TDialogRequest& request, QWidget* dialog) override;
  void Shown(const TDialogRequest& request) override;
};

// Installs an answerer for every later dialog (null: back to the user, or to the answer file of
// TZ8_DIALOG_ANSWERS). Returns the one installed before. The answerer is not owned.
TDialogAnswerer* SetDialogAnswerer(TDialogAnswerer* answerer);
// The answerer in force: the installed one, else the answer file's, else null (a person answers).
TDialogAnswerer* ActiveDialogAnswerer();

// Installs an answerer for the lifetime of this object.
class TDialogAnswererScope {
 public:
  explicit TDialogAnswererScope(TDialogAnswerer& answerer) : FPrevious(SetDialogAnswerer(&answerer)) {}
  ~TDialogAnswererScope() { SetDialogAnswerer(FPrevious); }
  TDialogAnswererScope(const TDialogAnswererScope&) = delete;
  TDialogAnswererScope& operator=(const TDialogAnswererScope&) = delete;

 private:
  TDialogAnswerer* FPrevious;
};

}  // namespace tz8
