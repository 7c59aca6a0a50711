// Fuzz entry point of the reader's handling of what a logger sends from its memory: the ring scan over page
// headers and the page decoder over the pages of the recordings found. The input describes the logger's replies:
// a word with the newest page, the identification words, then pages (a word with the page number, a word with the
// length, that many bytes); every page not given reads as erased memory. Property: every recording the scan keeps
// lies inside the ring.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "FuzzSupport.h"
#include "KeldaT9.h"
#include "Memory.h"
#include "Modul.h"
#include "Record.h"
#include "RecordScan.h"

using namespace tz8;
using namespace tz8::reader;

namespace {

constexpr uint8_t cERASED = 0xFF;

class TFuzzPageReader : public TPageReader {
 public:
  std::map<uint16_t, std::vector<uint8_t>> Pages;  // by request page number

  std::span<const uint8_t> ReadPage(uint16_t txPageNo, uint16_t length) override {
    FBuffer.assign(length, cERASED);
    const auto it = Pages.find(txPageNo);
    if (it != Pages.end())
      std::copy_n(it->second.begin(), std::min<size_t>(length, it->second.size()), FBuffer.begin());
    return FBuffer;
  }

 private:
  std::vector<uint8_t> FBuffer;
};

// Recordings longer than this are scanned but not read page by page (keeps one run short).
constexpr int cMAX_READ_PAGES = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TFuzzInput in(data, size);
  const uint16_t lastPage = in.Word() % (cMEMORY_END_PAGE + 1);
  TKelda kelda;
  kelda.ID_CLASS = in.Word();
  kelda.ID_VER = in.Word();

  TModul modul;
  modul.SetKelda(&kelda);
  modul.SetMemory(GetMemoryClass(kelda.ID_CLASS, kelda.ID_VER, 1)(cMEMORY_END_PAGE));
  modul.SetLastPageNo(lastPage);
  const TMemory& memory = *modul.Memory();

  TFuzzPageReader pages;
  for (int n = 0; n < 256 && !in.Empty(); ++n) {
    const uint16_t realPage = in.Word() % (cMEMORY_END_PAGE + 1);
    const QByteArray bytes = in.Bytes(in.Word() % (memory.GetPageSize() + 1));
    pages.Pages[memory.GetTxPageNo(realPage)].assign(bytes.begin(), bytes.end());
  }

  TScanContext context{pages, [](const QString&) {}, [](int) {}, 0, cMEMORY_END_PAGE + 1};
  ScanRecords(modul, context);
  for (int i = 0; i < modul.Count(); ++i) {
    const TRecord& rec = *modul.GetItem(i);
    const auto inRing = [](int page) { return page >= 0 && page <= cMEMORY_END_PAGE; };
    fuzz::CheckProperty(inRing(rec.FirstPage()) && inRing(rec.LastPage()), "a recording lies inside the ring");
    modul.GetItem(i)->SetSelected(modul.GetPageCount(i) <= cMAX_READ_PAGES);
  }
  ReadRecordPages(modul, pages, [](bool) {});
  for (int i = 0; i < modul.Count(); ++i) modul.PrepareDataChannels(i);
  return 0;
}
