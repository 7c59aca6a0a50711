/*
 * Finds the recordings in a logger's ring by walking virtual page numbers down from the newest
 * page and reading only headers, and later reads the selected recordings' full pages into their
 * channels. TScan keeps the running virtual page V0; each step turns it into a real page R0, adds
 * one record and moves V0 below that record's oldest page, until page 0 or an inconsistency ends
 * the walk. Progress counts the pages walked so far plus those counted before the scan.
 */
#include "RecordScan.h"

#include "Page.h"

namespace tz8::reader {

namespace {

class TScan {
 public:
  TScan(TModul& modul, TScanContext& context) : FModul(modul), FContext(context), FMemory(*modul.Memory()) {}

  void Run();

 private:
  void Report(const QString& text) {
    if (FContext.report) FContext.report(text);
  }
  void ReadHeader(uint16_t R, TPage& P) {
    const auto data = FContext.pages.ReadPage(FMemory.GetTxPageNo(R), FMemory.GetHeaderSize());
    P.New(R, data);
  }
  void AddRecord(int first, int last, int start, int64_t startTime, int64_t lastPageTime) {
    auto record = std::make_unique<TRecord>();
    record->SetInfo(first, last, start, startTime, lastPageTime);
    FModul.Add(std::move(record));
  }
  void PostProgress(uint16_t V0);
  // The last record when the newest page's start page could not be used; true when one was added.
  bool AddFromOldestPage(const char* caseName, uint16_t virtualPage, uint16_t R0, const TPage& P0, TPage& P1);

  TModul& FModul;
  TScanContext& FContext;
  TMemory& FMemory;
  int FLastProgress = -1;
};

// Pages walked are the distance from the end page down to V0 plus the earlier count: end 1000, V0
// 900, nProgress 0 and 2000 pages give 100 of 2000, so 5 %; a percentage is posted only when it
// changes, the first one always.
void TScan::PostProgress(uint16_t V0) {
  if (FContext.nProgressPages <= 0) return;
  const int64_t visited = int64_t(FMemory.GetEndPage() - V0) + FContext.nProgress;
  const int progress = PercentOf(visited, FContext.nProgressPages);
  if (FLastProgress < 0 || progress != FLastProgress) {
    if (FContext.progress) FContext.progress(progress);
    FLastProgress = progress;
  }
}

// The fallback takes the given virtual page as the record's first page, with R0's start page
// number and the times of both headers.
bool TScan::AddFromOldestPage(const char* caseName, uint16_t virtualPage, uint16_t R0, const TPage& P0, TPage& P1) {
  const uint16_t R1 = FModul.GetRealPageNo(virtualPage);
  Report(QStringLiteral("R1= %1").arg(R1));
  if (!FModul.IsValidPageNo(R1)) {
    Report(QStringLiteral("%1 (invalid pointer R1)").arg(QLatin1String(caseName)));
    return false;
  }
  ReadHeader(R1, P1);
  if (!P1.IsValid()) {
    Report(QStringLiteral("%1 (invalid page header [R1])").arg(QLatin1String(caseName)));
    return false;
  }
  AddRecord(R1, R0, P0.GetStartPageNo(), P1.GetTime(), P0.GetTime());
  Report(QStringLiteral("%1 (ok)").arg(QLatin1String(caseName)));
  return true;
}

void TScan::Run() {
  uint16_t V0 = FModul.GetVirtualPageNo(FModul.LastPageNo());
  Report(QStringLiteral("last page= %1").arg(FModul.LastPageNo()));
  for (;;) {
    PostProgress(V0);
    TPage P0, P1;
    Report(QString());
    Report(QStringLiteral("Record= %1").arg(FModul.Count()));
    const uint16_t R0 = FModul.GetRealPageNo(V0);
    Report(QStringLiteral("R0= %1").arg(R0));
    if (!FModul.IsValidPageNo(R0)) {
      Report(QStringLiteral("case 1 (invalid pointer R0)"));
      return;
    }
    ReadHeader(R0, P0);
    if (!P0.IsValid()) {
      Report(QStringLiteral("case 1 (invalid page header [R0])"));
      return;
    }
    const uint16_t S0 = P0.GetStartPageNo();

    if (P0.IsStartPage()) {  // case 2: a one-page recording
      AddRecord(R0, R0, S0, P0.GetTime(), P0.GetTime());
      Report(QStringLiteral("case 2 (ok)"));
      if (V0 == 0) return;
      --V0;
      continue;
    }

    // A page that is not a start page carries its start page's number, used here directly as a
    // real page number.
    const uint16_t R1 = S0;
    Report(QStringLiteral("R1= %1").arg(R1));
    const uint16_t V1 = FModul.GetVirtualPageNo(R1);
    QString failure;
    // The start page must be readable, be a start page, and lie virtually no later than this page;
    // otherwise the reference is stale.
    if (!FModul.IsValidPageNo(R1)) {
      failure = QStringLiteral("case 3 (invalid pointer R1)");
    } else {
      ReadHeader(R1, P1);
      if (!P1.IsValid())
        failure = QStringLiteral("case 3 (invalid page header [R1])");
      else if (V1 > V0)
        failure = QStringLiteral("case 3 (V1 > V0)");
      else if (!P1.IsStartPage())
        failure = QStringLiteral("case 3 (no start page)");
    }
    if (failure.isEmpty()) {  // case 3: the start page up to this page
      AddRecord(R1, R0, S0, P1.GetTime(), P0.GetTime());
      Report(QStringLiteral("case 3 (ok)"));
      // Jumping to V1 and then one lower skips the whole recording: for V0 50 and V1 20 the next
      // page examined is 19.
      V0 = V1;
      if (V0 == 0) return;
      --V0;
      continue;
    }
    Report(failure);

    // The start page is gone: the scan ends with one last record.
    if (V0 == 0) {  // case 4: the oldest page alone
      P1.New(P0);
      AddRecord(R0, R0, S0, P0.GetTime(), P0.GetTime());
      Report(QStringLiteral("case 4 (ok)"));
      return;
    }
    // Cases 5 and 6: from the oldest readable page (virtual 0, else 1) up to this page.
    if (AddFromOldestPage("case 5", 0, R0, P0, P1)) return;
    if (AddFromOldestPage("case 6", 1, R0, P0, P1)) return;
    // Neither virtual page 0 nor page 1 gave a valid header, so no last record is added.
    Report(QStringLiteral("case 7 (error)"));
    return;
  }
}

}  // namespace

// Integer division truncates: 3 of 7 gives 300 / 7 = 42.
int PercentOf(int64_t part, int64_t whole) { return whole > 0 ? static_cast<int>(part * 100 / whole) : 0; }

void ScanRecords(TModul& modul, TScanContext& context) {
  if (modul.Memory() == nullptr) return;
  TScan(modul, context).Run();
}

namespace {
// After a record's first page: room in every channel for as many samples per page on all its pages, plus a quarter
// (a start page holds fewer packets than the pages after it), so that long recordings are not copied again and
// again while they grow.
void ReserveLikeFirstPage(TRecord& rec, int pageCount) {
  if (pageCount < 2) return;
  // A channel with 40 samples after the first of 10 pages gets room for 40 * 10 * 5 / 4 = 500;
  // empty or handed-over channels are left alone.
  for (int ch = 0; ch < rec.Count(); ++ch)
    if (TDataChannel* channel = rec.GetItem(ch); channel && channel->Count() > 0)
      channel->Reserve(size_t(channel->Count()) * size_t(pageCount) * 5 / 4);
}
}  // namespace

void ReadRecordPages(TModul& modul, TPageReader& pages, const std::function<void(bool firstOfRecord)>& onPage) {
  if (modul.Memory() == nullptr || modul.Kelda() == nullptr) return;
  const TMemory& memory = *modul.Memory();
  const uint16_t pageSize = memory.GetPageSize();
  const uint16_t headerSize = memory.GetHeaderSize();
  const TKelda& kelda = *modul.Kelda();
  const TPageClass pageClass = GetPageClass(kelda.ID_CLASS, kelda.ID_VER);
  TPage header;
  for (int i = 0; i < modul.Count(); ++i) {
    TRecord& rec = *modul.GetItem(i);
    if (!rec.Selected()) continue;
    // Converting to virtual numbers lets the loop run from the record's first page to its last by
    // plain counting.
    const int first = modul.GetVirtualPageNo(uint16_t(rec.FirstPage()));
    const int last = modul.GetVirtualPageNo(uint16_t(rec.LastPage()));
    if (last < first) continue;
    for (int virtualPage = first; virtualPage <= last; ++virtualPage) {
      if (onPage) onPage(virtualPage == first);
      const uint16_t realPage = modul.GetRealPageNo(uint16_t(virtualPage));
      const auto data = pages.ReadPage(memory.GetTxPageNo(realPage), pageSize);
      header.New(realPage, data.first(headerSize));
      // Each page gets a fresh decoder of the model's page class, which decodes its samples into
      // rec.
      std::unique_ptr<TPage> decoder = pageClass();
      decoder->New(realPage, data);
      decoder->ReadData(rec, kelda, rec.StartPage(), rec.LastPageTime());
      // Reserving after the first page uses that page's sample count as the estimate.
      if (virtualPage == first) ReserveLikeFirstPage(rec, last - first + 1);
    }
  }
}

}  // namespace tz8::reader
