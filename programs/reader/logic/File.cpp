/*
 * Adds up value counts in int64_t: a file over its items, the file list over its files.
 */
#include "File.h"

namespace tz8::reader {

int64_t TFile::GetValueCount() const {
  int64_t n = 0;
  for (int i = 0; i < Count(); ++i) n += GetItem(i)->Count();
  return n;
}

int64_t TFiles::GetAllCount() const {
  int64_t n = 0;
  for (int i = 0; i < Count(); ++i) n += GetItem(i)->GetValueCount();
  return n;
}

}  // namespace tz8::reader
