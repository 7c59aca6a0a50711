#pragma once
// The data files of one save: TFile is one file to write (its name and its channels with their samples), TFiles
// the files of the save in order. The window fills them from the loggers' recordings, names them, and hands them
// to the save thread, which frees each file's channels after writing it; the files themselves stay in the list so
// that the window can hand their names to the viewer and the CSV converter afterwards.
#include "Data.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace tz8::reader {

class TFile {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TDataChannel* GetItem(int Index) const;
  TDataChannel* operator[](int Index) const { return GetItem(Index); }
  void Add(std::unique_ptr<TDataChannel> channel) { FItems.push_back(std::move(channel)); }
  // Frees the channels and their samples.
  void Clear() { FItems.clear(); }

  const QString& sName() const { return FName; }
  void SetName(const QString& name) { FName = name; }

  // The samples of all channels.
  int64_t GetValueCount() const;

  bool bInvalid = false;  // the file is not to be written

 private:
  QString FName;  // full path
  std::vector<std::unique_ptr<TDataChannel>> FItems;
};

class TFiles {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TFile* GetItem(int Index) const;
  TFile* operator[](int Index) const { return GetItem(Index); }
  TFile& Add();
  void Clear() { FItems.clear(); }

  // The samples of all channels of all files.
  int64_t GetAllCount() const;

 private:
  std::vector<std::unique_ptr<TFile>> FItems;
};

}  // namespace tz8::reader
