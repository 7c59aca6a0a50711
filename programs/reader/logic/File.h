#pragma once
// The data files of one save: TFile is one file to write (its name and its channels with their samples), TFiles
// the files of the save in order. The window fills them from the loggers' recordings, names them, and hands them
// to the save thread, which frees each file's channels after writing it; the files themselves stay in the list so
// that the window can hand their names to the viewer and the CSV converter afterwards.
#include <QString>
#include <cstdint>
#include <memory>

#include "Data.h"
#include "Modul.h"

namespace tz8::reader {

// Owns its channels; Clear frees them with their samples.
class TFile : public TOwnedList<TDataChannel> {
 public:
  const QString& sName() const { return FName; }
  void SetName(const QString& name) { FName = name; }

  // The samples of all channels.
  int64_t GetValueCount() const;

  bool bInvalid = false;  // the file is not to be written
  // Set for a name the program picked itself: the name before any "_1", "_2", ... The file is then put under the
  // first of these names that is free when it is complete (another program may have taken the name meanwhile);
  // empty for a name the user chose, which replaces a file of that name.
  QString sFreeNameBase;

 private:
  QString FName;  // full path
};

class TFiles : public TOwnedList<TFile> {
 public:
  using TOwnedList<TFile>::Add;
  // Appends an empty file.
  TFile& Add() { return Add(std::make_unique<TFile>()); }

  // The samples of all channels of all files.
  int64_t GetAllCount() const;
};

}  // namespace tz8::reader
