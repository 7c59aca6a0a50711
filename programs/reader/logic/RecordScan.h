#pragma once
// The scan of a logger's ring for recordings. The ring has no directory: the scan walks backwards from the
// newest page, reading page headers only. A page that is a start page is a one-page recording; any other page
// names its recording's start page, and the recording is that start page up to this page. Every inconsistency
// ends the scan with a report line and keeps what was found so far.
#include "Modul.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace tz8::reader {

// Reads pages for the scan and the page reading: the page request for a page number (as the geometry's
// GetTxPageNo gives it) and a length. The result holds exactly length bytes and stays valid until the next call.
// Failures of the request itself are exceptions of the caller.
class TPageReader {
 public:
  virtual ~TPageReader() = default;
  virtual std::span<const uint8_t> ReadPage(uint16_t txPageNo, uint16_t length) = 0;
};

using TReportProc = std::function<void(const QString&)>;
using TProgressProc = std::function<void(int percent)>;

struct TScanContext {
  TPageReader& pages;
  TReportProc report;          // may be empty
  TProgressProc progress;      // may be empty
  int64_t nProgress = 0;       // pages visited before the scan (0 during the information command)
  int64_t nProgressPages = 0;  // divisor of the progress; 0 posts no progress
};

// part * 100 / whole in 64 bits (a page count times 100 may pass 2^31); 0 for a whole of 0 or less.
int PercentOf(int64_t part, int64_t whole);

// Appends one TRecord per recording found to modul, newest first. The modul's newest page and geometry must be set.
void ScanRecords(TModul& modul, TScanContext& context);

// Reads the pages of every selected record of modul, oldest first, and decodes them into the record's channels
// with the modul's device model. A record whose first page lies virtually after its last is skipped. onPage runs
// before each page is read (firstOfRecord for a record's first page); it may be empty.
void ReadRecordPages(TModul& modul, TPageReader& pages, const std::function<void(bool firstOfRecord)>& onPage);

}  // namespace tz8::reader
