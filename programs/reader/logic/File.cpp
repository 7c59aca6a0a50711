#include "File.h"

namespace tz8::reader {

TDataChannel* TFile::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(Index)].get();
}

int64_t TFile::GetValueCount() const {
  int64_t n = 0;
  for (const auto& channel : FItems) n += channel->Count();
  return n;
}

TFile* TFiles::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(Index)].get();
}

TFile& TFiles::Add() { return *FItems.emplace_back(std::make_unique<TFile>()); }

int64_t TFiles::GetAllCount() const {
  int64_t n = 0;
  for (const auto& file : FItems) n += file->GetValueCount();
  return n;
}

}  // namespace tz8::reader
