#pragma once
// From the loggers read to named data files: BuildFiles groups the channels of the selected recordings into files
// (one file per recording; in the several-loggers mode one file for all loggers), MakeFileName gives a file its
// name, NameFilesAuto names every file in the data folder, NameFilesByDialog lets the user name each file.
//
// The name of a file: <folder><prefix><serial>_<yymmdd>_<hhnnss><extension>, where the prefix and the extension
// are the suite's ("LOG", ".qlg"), the serial number is that of the logger of the file's first channel (with "x"
// in front when the file mixes loggers), and the date and time are those of the latest first sample among the
// file's channels. An existing file is never overwritten: "_1", "_2", ... go before the extension instead.
#include <QSet>
#include <QString>
#include <functional>

#include "File.h"
#include "Modul.h"

namespace tz8::reader {

// What the naming asks of the user (the window answers through the common dialogs).
class TNamingDialogs {
 public:
  virtual ~TNamingDialogs() = default;
  // The save dialog for data files with a proposed name; false when it is cancelled.
  virtual bool SaveKeldaFile(const QString& proposed, QString& chosen) = 0;
  // "Do you want to save files already named?" (Yes the default); true for Yes.
  virtual bool AskSaveNamedFiles() = 0;
  virtual void ShowErrMsg(const QString& text) = 0;
  // The folder dialog for another data folder, starting at current; false when it is cancelled. A chosen folder
  // comes back with a trailing "/". Without a dialog (the default) nothing can be chosen.
  virtual bool SelectDataFolder(const QString& current, QString& chosen) {
    (void)current;
    (void)chosen;
    return false;
  }
};

// Groups the channels with samples of every selected recording into files (appended to files), then empties
// moduls. In the several-loggers mode one file takes every channel of every logger. processMessages (may be
// empty) runs between loggers. Throws EKelda 20 when no file was made.
void BuildFiles(TModuls& moduls, TFiles& files, bool multipleLoggers, const std::function<void()>& processMessages);

// The unused name of a file in folder (ending in "/"); middle goes between the serial number and the time. Names
// in taken (the files already named in this save) count as existing.
QString MakeFileName(const TFile& file, const QString& folder, const QString& middle, const QSet<QString>& taken = {});

// The name of a file before any "_1", "_2", ...: <folder><prefix><serial><middle>_<yymmdd>_<hhnnss><extension>.
QString MakeFileNameBase(const TFile& file, const QString& folder, const QString& middle);

// Makes sure the data folder (the folder of dataDir; the default data folder when dataDir is empty) exists and
// can be written. Otherwise the message names the folder and the folder dialog offers another one, until a folder
// works (dataDir becomes it) or the dialog is cancelled (false). Nothing is ever written to a folder that was not
// named, and never to "/" for want of one.
bool PrepareDataFolder(QString& dataDir, TNamingDialogs& dialogs);

// Whether files can be made in the folder: it exists or can be created, and a file can be created in it.
bool IsUsableDataFolder(const QString& folder);

// Names every file in the folder of the data folder dataDir (and keeps each name's base, sFreeNameBase).
void NameFilesAuto(TFiles& files, const QString& dataDir, const std::function<void()>& processMessages);

// Asks for each file's name, proposing MakeFileName in the folder of dataDir; dataDir follows the folder of each
// chosen name. A chosen file that cannot be created is reported and skipped (bInvalid); a cancelled dialog either
// ends the whole save (EKelda 21: for the first file, or when the user does not keep the files already named) or
// skips this file and every later one. Skipped files lose their channels.
void NameFilesByDialog(TFiles& files, TNamingDialogs& dialogs, QString& dataDir);

// The start time of a recording as the record lists show it (date and time).
QString FormatRecordStart(const TRecord& record);

// Whether a file of that name can be written: an existing file is opened for writing without changing it; for a
// new name a file is created and removed again at once, so that no empty file stands under the name.
bool TestCreateFile(const QString& fileName);

}  // namespace tz8::reader
