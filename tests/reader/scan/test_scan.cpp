// The ring scan over the simulator's prepared memories: the records found and the report lines of every case.
#include "Memory.h"
#include "Modul.h"
#include "ReaderTestSupport.h"
#include "RecordScan.h"
#include "SimScanFixtures.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace tz8::loggersim;
using namespace tz8::reader;
using tz8::reader::test::TSimPageReader;

namespace {

// A page time of the simulator's source: page `page` of recording `recording` (negative: counted from the end).
struct TPageRef {
  // One page of one simulated recording: an index into the recorder's recordings and an index into
  // that recording's page ticks.
  int recording;
  // A negative page counts from the end: -1 is the recording's last page and -2 the one before.
  int page;
};

// The scan's expected values for one record: three page numbers, plus two page references whose
// simulator ticks its start time and last-page time must equal.
struct TExpectedRecord {
  // start is the page the record names as its start. It can differ from first when that start page
  // was overwritten, as in the wrapped case below, where first is 8099 and start is 7991.
  int first, last, start;
  TPageRef startTime, lastPageTime;
};

// Everything one scan produced: the report lines and progress percents, in the order the callbacks
// delivered them, and the module that now holds the records found.
struct TScanResult {
  QStringList report;
  std::vector<int> progress;
  std::unique_ptr<TModul> modul;
};

// Builds a module whose memory comes from GetMemoryClass for fixed class and version words and
// whose newest page is lastPage. The virtual page numbers of the tests below depend on that newest
// page.
std::unique_ptr<TModul> NewModul(uint16_t lastPage) {
  auto modul = std::make_unique<TModul>();
  modul->SetMemory(GetMemoryClass(0x660E, 0x0100, 1)(cMEMORY_END_PAGE));
  modul->SetLastPageNo(lastPage);
  return modul;
}

// Runs one ring scan. The lambdas append each report line and each progress percent to the result,
// which owns the module, so the records outlive the scan.
TScanResult Scan(TPageReader& pages, uint16_t lastPage) {
  TScanResult result;
  result.modul = NewModul(lastPage);
  TScanContext context{pages, [&](const QString& line) { result.report << line; },
                       [&](int percent) { result.progress.push_back(percent); }, 0, cMEMORY_END_PAGE + 1};
  ScanRecords(*result.modul, context);
  return result;
}

// Turns a page reference into the device time the scan must report. For example, page -1 of a
// recording with 10 ticks gives index 10 - 1 = 9, whose tick is multiplied by cTICK_TO_TIME. The
// at() calls make a bad reference throw instead of reading past the vector.
int64_t TimeOf(const TSimRecorder& recorder, TPageRef ref) {
  const auto& ticks = recorder.Recordings().at(size_t(ref.recording)).pageTicks;
  const size_t index = ref.page < 0 ? ticks.size() - size_t(-ref.page) : size_t(ref.page);
  return ticks.at(index) * cTICK_TO_TIME;
}

// The lines of one pass of the scan loop.
QStringList Pass(int found, int R0, std::initializer_list<const char*> lines) {
  // A pass opens with an empty line, the number of records found so far and the R0 page it starts
  // from. For example, Pass(1, 5, {"case 2 (ok)"}) gives "", "Record= 1", "R0= 5", "case 2 (ok)".
  QStringList result = {QString(), QStringLiteral("Record= %1").arg(found), QStringLiteral("R0= %1").arg(R0)};
  for (const char* line : lines) result << QString::fromLatin1(line);
  return result;
}

}  // namespace

// Each prepared ring must yield exactly these records, newest first, and exactly this report text.
TEST(RecordScan, FixtureTable) {
  struct Case {
    TSimScanFixture fixture;
    bool useRamPage;  // the running recording's page under construction stands in for the newest page
    std::vector<TExpectedRecord> records;
    QStringList report;
  };
  const Case cases[] = {
      {TSimScanFixture::Formatted,
       false,
       {},
       QStringList{"last page= 8191"} + Pass(0, 8191, {"case 1 (invalid page header [R0])"})},
      {TSimScanFixture::OneRecording,
       false,
       {{0, 9, 0, {0, 0}, {0, -1}}},
       QStringList{"last page= 9"} + Pass(0, 9, {"R1= 0", "case 3 (ok)"}) +
           Pass(1, 8191, {"case 1 (invalid page header [R0])"})},
      {TSimScanFixture::BackToBack,
       false,
       {{6, 9, 6, {2, 0}, {2, -1}}, {5, 5, 5, {1, 0}, {1, 0}}, {0, 4, 0, {0, 0}, {0, -1}}},
       QStringList{"last page= 9"} + Pass(0, 9, {"R1= 6", "case 3 (ok)"}) + Pass(1, 5, {"case 2 (ok)"}) +
           Pass(2, 4, {"R1= 0", "case 3 (ok)"}) + Pass(3, 8191, {"case 1 (invalid page header [R0])"})},
      {TSimScanFixture::NewestOnePageStart,
       false,
       {{7, 7, 7, {1, 0}, {1, 0}}, {0, 6, 0, {0, 0}, {0, -1}}},
       QStringList{"last page= 7"} + Pass(0, 7, {"case 2 (ok)"}) + Pass(1, 6, {"R1= 0", "case 3 (ok)"}) +
           Pass(2, 8191, {"case 1 (invalid page header [R0])"})},
      // The older recording's start page 7991 now belongs to the newer one and lies virtually after its own
      // last page 98: the record runs from the oldest page 8099 and keeps its start page number.
      {TSimScanFixture::WrappedStartOverwritten,
       false,
       {{99, 8098, 99, {1, 0}, {1, -1}}, {8099, 98, 7991, {0, 8099 - 7991}, {0, -1}}},
       QStringList{"last page= 8098"} + Pass(0, 8098, {"R1= 99", "case 3 (ok)"}) +
           Pass(1, 98, {"R1= 7991", "case 3 (V1 > V0)", "R1= 8099", "case 5 (ok)"})},
      // Begins on the oldest page: the scan ends after it because the virtual page reaches 0.
      {TSimScanFixture::FullRing,
       false,
       {{0, 8191, 0, {0, 0}, {0, -1}}},
       QStringList{"last page= 8191"} + Pass(0, 8191, {"R1= 0", "case 3 (ok)"})},
      {TSimScanFixture::RunningRecording,
       true,
       {{4, 7, 4, {1, 0}, {1, -1}}, {0, 3, 0, {0, 0}, {0, -1}}},
       QStringList{"last page= 7"} + Pass(0, 7, {"R1= 4", "case 3 (ok)"}) + Pass(1, 3, {"R1= 0", "case 3 (ok)"}) +
           Pass(2, 8191, {"case 1 (invalid page header [R0])"})},
      {TSimScanFixture::RunningRecording,
       false,
       {{4, 6, 4, {1, 0}, {1, -2}}, {0, 3, 0, {0, 0}, {0, -1}}},
       QStringList{"last page= 6"} + Pass(0, 6, {"R1= 4", "case 3 (ok)"}) + Pass(1, 3, {"R1= 0", "case 3 (ok)"}) +
           Pass(2, 8191, {"case 1 (invalid page header [R0])"})},
  };
  for (const Case& c : cases) {
    const QString name = SimScanFixtureName(c.fixture) + (c.useRamPage ? " with RAM page" : "");
    SCOPED_TRACE(name.toStdString());
    TSimMemory memory;
    TSimRecorder recorder(memory);
    BuildScanFixture(recorder, c.fixture);
    TSimPageReader pages(memory);
    uint16_t lastPage = memory.RecPage();
    // The RAM page is served, with four 0xFF bytes appended, as the newest page. The running
    // recording then ends one page later (7 instead of 6), and its last-page time is its last tick
    // (-1) rather than the one before (-2).
    if (c.useRamPage) {
      ASSERT_TRUE(recorder.Recording());
      std::vector<uint8_t> ram(recorder.RamPage().begin(), recorder.RamPage().end());
      ram.insert(ram.end(), {0xFF, 0xFF, 0xFF, 0xFF});
      pages.SetRamPage(recorder.RamPageNo(), ram);
      lastPage = recorder.RamPageNo();
    }
    const TScanResult result = Scan(pages, lastPage);
    EXPECT_EQ(result.report, c.report);
    ASSERT_EQ(result.modul->Count(), int(c.records.size()));
    for (size_t i = 0; i < c.records.size(); ++i) {
      const TRecord& rec = *result.modul->GetItem(int(i));
      const TExpectedRecord& e = c.records[i];
      EXPECT_EQ(rec.FirstPage(), e.first) << i;
      EXPECT_EQ(rec.LastPage(), e.last) << i;
      EXPECT_EQ(rec.StartPage(), e.start) << i;
      EXPECT_EQ(rec.StartTime(), TimeOf(recorder, e.startTime)) << i;
      EXPECT_EQ(rec.LastPageTime(), TimeOf(recorder, e.lastPageTime)) << i;
      // The scan only finds records; it selects none for reading.
      EXPECT_FALSE(rec.Selected());
    }
    // The scan reads headers only: one or two per pass.
    EXPECT_LE(pages.reads, 2 * (result.modul->Count() + 1) + 2);
  }
}

// Ring states no logger writes in normal work: damaged or foreign headers around the oldest pages.
TEST(RecordScan, DamagedRingCases) {
  // Headers only: the scan reads nothing else.
  auto header = [](TSimMemory& memory, uint16_t page, bool start, uint16_t startPage) {
    // Writes just a header. The time is 1000 + page ticks, so each page's time is known in
    // advance.
    uint8_t bytes[cSIM_HEADER_SIZE];
    TSimPageEncoder::PutHeader(bytes, start, false, 1000 + page, startPage);
    memory.WritePage(page, bytes);
  };
  // The time the scan must read from a page written by header; for example, page 12 gives (1000 +
  // 12) * cTICK_TO_TIME.
  auto time = [](int page) { return int64_t(1000 + page) * cTICK_TO_TIME; };
  struct Case {
    const char* name;
    uint16_t lastPage;
    std::function<void(TSimMemory&)> build;
    std::vector<std::array<int64_t, 5>> records;  // first, last, start page, start time, last-page time
    QStringList report;
  };
  const Case cases[] = {
      {"newest page beyond the end page",
       9000,
       [](TSimMemory&) {},
       {},
       QStringList{"last page= 9000"} + Pass(0, 9000, {"case 1 (invalid pointer R0)"})},
      {"oldest page names no page: case 4",
       10,
       [&](TSimMemory& m) {
         // Writes pages 12 to 8191 and then 0 to 10 round the ring, with only 12 a start page.
         // This leaves 11 as the oldest page, which then names start page 9000, a page beyond the
         // ring.
         for (int p = 12; p != 11; p = (p + 1) % 8192) header(m, uint16_t(p), p == 12, 12);
         header(m, 11, false, 9000);
       },
       {{12, 10, 12, time(12), time(10)}, {11, 11, 9000, time(11), time(11)}},
       QStringList{"last page= 10"} + Pass(0, 10, {"R1= 12", "case 3 (ok)"}) +
           Pass(1, 11, {"R1= 9000", "case 3 (invalid pointer R1)", "case 4 (ok)"})},
      {"start page erased, oldest page readable: case 5",
       10,
       [&](TSimMemory& m) {
         // Every page from 11 round to 9 names start page 5, which is not a start page. The newest
         // page 10 names 8000, whose header is then erased, so the scan falls back to the oldest
         // page 11.
         for (int p = 11; p != 10; p = (p + 1) % 8192) header(m, uint16_t(p), false, 5);
         header(m, 10, false, 8000);
         m.ErasePage(8000);
       },
       {{11, 10, 8000, time(11), time(10)}},
       QStringList{"last page= 10"} +
           Pass(0, 10, {"R1= 8000", "case 3 (invalid page header [R1])", "R1= 11", "case 5 (ok)"})},
      {"start page lost, oldest page erased: case 6",
       10,
       [&](TSimMemory& m) {
         // Page 11 is left unwritten, so the record begins at 12 yet keeps the start page 5 that
         // its pages name.
         for (int p = 12; p != 11; p = (p + 1) % 8192) header(m, uint16_t(p), false, 5);
       },
       {{12, 10, 5, time(12), time(10)}},
       QStringList{"last page= 10"} + Pass(0, 10,
                                           {"R1= 5", "case 3 (no start page)", "R1= 11",
                                            "case 5 (invalid page header [R1])", "R1= 12", "case 6 (ok)"})},
      {"two oldest pages erased: case 7",
       10,
       [&](TSimMemory& m) {
         // Pages 11 and 12 are both left unwritten, so cases 5 and 6 find no readable header and
         // the pass ends in case 7 without a record.
         for (int p = 13; p != 11; p = (p + 1) % 8192) header(m, uint16_t(p), false, 5);
       },
       {},
       QStringList{"last page= 10"} +
           Pass(0, 10,
                {"R1= 5", "case 3 (no start page)", "R1= 11", "case 5 (invalid page header [R1])", "R1= 12",
                 "case 6 (invalid page header [R1])", "case 7 (error)"})},
      {"a newest page with overflow count 3",
       10,
       [&](TSimMemory& m) {
         header(m, 10, false, 0);
         uint8_t bytes[cSIM_HEADER_SIZE];
         TSimPageEncoder::PutHeader(bytes, false, false, 5, 0);
         // Sets the top two bits of the first header byte, which the case name calls overflow
         // count 3. The scan then rejects the header at R0 at once.
         bytes[0] |= 0xC0;
         m.WritePage(10, bytes);
       },
       {},
       QStringList{"last page= 10"} + Pass(0, 10, {"case 1 (invalid page header [R0])"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSimMemory memory;
    // Each case gets its own simulated memory, so no case sees pages written by another.
    c.build(memory);
    TSimPageReader pages(memory);
    const TScanResult result = Scan(pages, c.lastPage);
    EXPECT_EQ(result.report, c.report);
    ASSERT_EQ(result.modul->Count(), int(c.records.size()));
    for (size_t i = 0; i < c.records.size(); ++i) {
      const TRecord& rec = *result.modul->GetItem(int(i));
      // The five values are compared as one array, so a mismatch prints the whole record.
      EXPECT_EQ((std::array<int64_t, 5>{rec.FirstPage(), rec.LastPage(), rec.StartPage(), rec.StartTime(),
                                        rec.LastPageTime()}),
                c.records[i])
          << i;
    }
  }
}

TEST(RecordScan, ProgressFollowsTheVirtualPage) {
  TSimMemory memory;
  TSimRecorder recorder(memory);
  BuildScanFixture(recorder, TSimScanFixture::WrappedStartOverwritten);
  TSimPageReader pages(memory);
  // V0 is 8191 and then 191: (8191 - 8191) * 100 / 8192 = 0, and 8000 * 100 / 8192 = 97.6,
  // truncated to 97.
  const TScanResult result = Scan(pages, memory.RecPage());
  // Passes at virtual pages 8191 and 191: (8191 - V0) * 100 / 8192.
  EXPECT_EQ(result.progress, (std::vector<int>{0, 97}));
}

TEST(VirtualPages, NumbersAndPageCounts) {
  struct Case {
    uint16_t L, real, virt;
  };
  // Virtual numbers count from the oldest page, the one after newest page L, as 0 up to L as 8191.
  // With L = 10, real 11 maps to 0, real 0 to 8181 and real 8191 to 8180; each pair is checked in
  // both directions.
  const Case cases[] = {
      {8191, 0, 0}, {8191, 8191, 8191}, {8191, 4711, 4711},  // the newest page is the end page: numbers equal
      {10, 11, 0},  {10, 10, 8191},     {10, 0, 8181},      {10, 8191, 8180}, {0, 1, 0}, {0, 0, 8191}, {0, 8191, 8190},
  };
  for (const Case& c : cases) {
    const auto modul = NewModul(c.L);
    EXPECT_EQ(modul->GetVirtualPageNo(c.real), c.virt) << c.L << " " << c.real;
    EXPECT_EQ(modul->GetRealPageNo(c.virt), c.real) << c.L << " " << c.virt;
  }
  const auto modul = NewModul(10);
  // Valid page numbers end at 8191.
  EXPECT_TRUE(modul->IsValidPageNo(8191));
  EXPECT_FALSE(modul->IsValidPageNo(8192));
  // Adds a record whose start page is its first page, with both times 0.
  auto add = [&](int first, int last) {
    auto rec = std::make_unique<TRecord>();
    rec->SetInfo(first, last, first, 0, 0);
    modul->Add(std::move(rec));
  };
  add(12, 10);  // nearly the whole ring
  add(5, 7);
  add(7, 5);  // the first page lies virtually after the last
  add(10, 10);
  // With newest page 10, a count is virtual last minus virtual first plus one: 8191 - 1 + 1 = 8191
  // here, 8188 - 8186 + 1 = 3 next, and 8186 - 8188 + 1 = -1 for the reversed record.
  EXPECT_EQ(modul->GetPageCount(0), 8191);
  EXPECT_EQ(modul->GetPageCount(1), 3);
  EXPECT_EQ(modul->GetPageCount(2), -1);
  EXPECT_EQ(modul->GetPageCount(3), 1);
  // Indexes 4 and -1 hold no record, and both count 0 pages.
  EXPECT_EQ(modul->GetPageCount(4), 0);
  EXPECT_EQ(modul->GetPageCount(-1), 0);

  // Record 1 gets one data channel for each channel number, in order.
  modul->PrepareDataChannels(1);
  for (int ch = 0; ch < cRECORD_CHANNELS; ++ch) EXPECT_EQ(modul->GetItem(1)->GetItem(ch)->Channel(), ch);
  modul->PrepareDataChannels(9);  // an invalid index does nothing
}

// PercentOf truncates, so 1 of 3 gives 33, and a total of 0 yields 0 instead of a division.
TEST(RecordScan, PercentOfLargePageCounts) {
  EXPECT_EQ(PercentOf(30000000, 60000000), 50);  // 30 million pages times 100 passes 32 bits
  EXPECT_EQ(PercentOf(8192, 8192), 100);
  EXPECT_EQ(PercentOf(1, 3), 33);
  EXPECT_EQ(PercentOf(5, 0), 0);
}
