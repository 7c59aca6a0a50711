#include "Page.h"

#include "Record.h"

#include <cmath>

namespace tz8::reader {

namespace {
constexpr size_t cHEADER_SIZE = 8;
constexpr size_t cPACKET_SIZE = 4;
constexpr size_t cLIMIT_PACKET_SIZE = 6;
constexpr uint8_t cCH_CONTROL = 15;  // packets of channel 15 carry time jumps and the end mark

// Humidity and temperature channels of the two humidity pairs.
constexpr uint8_t cCH_RH1 = 5;
constexpr uint8_t cCH_T1 = 6;
constexpr uint8_t cCH_RH2 = 7;
constexpr uint8_t cCH_T2 = 8;

std::unique_ptr<TPage> CreatePageV3_6() { return std::make_unique<TPageV3_6>(); }

void AddSample(TRecord& rec, int channel, int64_t T, float value) {
  if (TDataChannel* target = rec.GetItem(channel)) target->Add(T, value);
}
}  // namespace

uint32_t TPage::GetChannelMask() const { return Byte(1); }

QString TPage::GetChannelNameExt(int /*Index*/) const { return QString(); }

uint8_t TPage::GetFirstChannel() const { return Byte(0) & 0x07; }

int64_t TPage::GetInterval() const {
  const int64_t n = Byte(9) == 0 ? 256 : Byte(9);
  const int64_t w0 = (Byte(10) << 8) | Byte(11);
  const int64_t w = w0 == 0 ? 65536 : w0;
  return n * w * 1000;
}

uint16_t TPage::GetStartPageNo() const { return static_cast<uint16_t>(Byte(6) | (Byte(7) << 8)); }

int64_t TPage::GetTime() const {
  const uint64_t ticks = (uint64_t(Byte(1)) << 32) | (uint64_t(Byte(5)) << 24) | (uint64_t(Byte(4)) << 16) |
                         (uint64_t(Byte(3)) << 8) | uint64_t(Byte(2));
  return static_cast<int64_t>(ticks) * cTICK_TO_TIME;
}

bool TPage::IsValid() const { return GetOvfCnt() < 3; }

uint8_t TPage::GetOvfCnt() const { return Byte(0) >> 6; }
bool TPage::IsExtendedHeader() const { return (Byte(0) & 0x10) != 0; }
bool TPage::IsGroup() const { return (Byte(0) & 0x08) != 0; }
bool TPage::IsStartPage() const { return (Byte(0) & 0x20) != 0; }

void TPage::New(const TPage& Page) {
  if (&Page == this) return;
  FNo = Page.FNo;
  FBytes = Page.FBytes;
}

void TPage::New(uint16_t No, const uint8_t* pBytes, uint16_t Amount) {
  New(No, std::span<const uint8_t>(pBytes, pBytes ? Amount : 0));
}

void TPage::New(uint16_t No, std::span<const uint8_t> bytes) {
  FNo = No;
  FBytes.assign(bytes.begin(), bytes.end());
}

bool TPage::BelongsTo(int StartPage, int64_t LastPageTime) const {
  if (GetStartPageNo() != static_cast<uint16_t>(StartPage)) return false;  // a page of another recording
  return GetTime() <= LastPageTime;  // later pages were written over this recording's pages
}

bool TPage::ReadPacket(size_t pos, int64_t& T, TPacket& packet) const {
  const uint8_t b0 = Byte(pos), b1 = Byte(pos + 1), b2 = Byte(pos + 2), b3 = Byte(pos + 3);
  packet.channel = b1 >> 4;
  packet.isValue = false;
  if (packet.channel == cCH_CONTROL) {
    if ((b1 & 0x0F) != 0) return false;  // end of the page's data
    // A jump of J ticks: bits 31-24 byte 0, 23-16 byte 3, 15-8 byte 2, bits 7-0 zero. 64-bit arithmetic: a page
    // full of the largest jumps stays far inside the range.
    const int32_t J = static_cast<int32_t>((uint32_t(b0) << 24) | (uint32_t(b3) << 16) | (uint32_t(b2) << 8));
    T += int64_t(J) * cTICK_TO_TIME;
    return true;
  }
  // An 11-bit two's-complement step in ticks, or in seconds when bit 3 of byte 1 is set.
  int64_t step = ((b1 & 0x07) << 8) | b0;
  if (step & 0x400) step -= 0x800;
  if (b1 & 0x08) step *= 512;
  T += step * cTICK_TO_TIME;
  packet.raw = static_cast<int16_t>(uint16_t(b2) | (uint16_t(b3) << 8));
  packet.isValue = true;
  return true;
}

// The older layout: value packets from byte 8 on, no limits, no dew points. Its first packet is skipped when it
// ends the data or carries a time step.
void TPage::ReadData(TRecord& rec, const TValueScaler& Kelda, int StartPage, int64_t LastPageTime) {
  if (!BelongsTo(StartPage, LastPageTime)) return;
  int64_t T = GetTime();
  for (size_t pos = cHEADER_SIZE; pos + cPACKET_SIZE <= Size(); pos += cPACKET_SIZE) {
    const uint8_t b0 = Byte(pos), b1 = Byte(pos + 1);
    const bool isEnd = (b1 >> 4) == cCH_CONTROL && (b1 & 0x0F) != 0;
    const bool hasStep = (b1 >> 4) != cCH_CONTROL && (b0 != 0 || (b1 & 0x07) != 0);
    if (pos == cHEADER_SIZE && (isEnd || hasStep)) continue;
    TPacket packet;
    if (!ReadPacket(pos, T, packet)) break;
    if (!packet.isValue) continue;
    const float v = Kelda.CalcChValue(packet.channel, packet.raw);
    if (Kelda.IsValidValue(packet.channel, v)) AddSample(rec, packet.channel, T, v);
  }
}

int TPageV3_6::GetLimitPackets() const {
  if ((Byte(0) & 0x01) == 0) return 0;
  return IsStartPage() ? 15 : 1;
}

void TPageV3_6::ReadData(TRecord& rec, const TValueScaler& Kelda, int StartPage, int64_t LastPageTime) {
  if (!BelongsTo(StartPage, LastPageTime)) return;
  int64_t T = GetTime();

  size_t pos = cHEADER_SIZE;
  const int limits = GetLimitPackets();
  for (int i = 0; i < limits && pos + cLIMIT_PACKET_SIZE <= Size(); ++i, pos += cLIMIT_PACKET_SIZE) {
    const uint8_t channel = Byte(pos) & 0x0F;
    if (channel > 14) continue;
    const uint8_t AL = (Byte(pos + 1) >> 3) & 0x07;
    const uint8_t RL = Byte(pos + 1) & 0x07;
    const auto raw1 = static_cast<int16_t>(uint16_t(Byte(pos + 2)) | (uint16_t(Byte(pos + 3)) << 8));
    const auto raw2 = static_cast<int16_t>(uint16_t(Byte(pos + 4)) | (uint16_t(Byte(pos + 5)) << 8));
    if (TDataChannel* target = rec.GetItem(channel))
      target->SetLimit(AL, RL, Kelda.CalcChValue(channel, raw1), Kelda.CalcChValue(channel, raw2));
  }
  pos = cHEADER_SIZE + size_t(limits) * cLIMIT_PACKET_SIZE + 2;

  for (; pos + cPACKET_SIZE <= Size(); pos += cPACKET_SIZE) {
    TPacket packet;
    if (!ReadPacket(pos, T, packet)) break;
    if (!packet.isValue) continue;
    const float v = Kelda.CalcChValue(packet.channel, packet.raw);
    if (Kelda.IsValidValue(packet.channel, v)) AddSample(rec, packet.channel, T, v);
    // The humidity pairs feed the dew points, whatever the validity of the reading.
    switch (packet.channel) {
      case cCH_RH1:
        rec.rh1 = v;
        break;
      case cCH_RH2:
        rec.rh2 = v;
        break;
      case cCH_T1:
        AddSample(rec, cCH_TD1, T, static_cast<float>(CalcDewPoint(rec.rh1, v)));
        break;
      case cCH_T2:
        AddSample(rec, cCH_TD2, T, static_cast<float>(CalcDewPoint(rec.rh2, v)));
        break;
      default:
        break;
    }
  }
}

TPageClass GetPageClass(uint16_t /*idClass*/, uint16_t /*idVer*/) { return &CreatePageV3_6; }

double CalcDewPoint(double RH, double T) {
  const long double rh = RH, t = T;
  if (std::isnan(rh) || std::isnan(t)) return 0;
  const long double a = t >= 0 ? 7.5L : 7.6L;
  const long double b = t >= 0 ? 237.3L : 240.7L;
  if (b + t == 0) return 0;
  // 10^y as 2^(y log2 10): the same Single results as a power of ten, at a tenth of its cost.
  constexpr long double cLOG2_10 = 3.321928094887362347870319429489390175865L;
  const long double e = 6.1078L * std::exp2(a * t / (b + t) * cLOG2_10);
  const long double x = (rh / 100) * e / 6.1078L;
  if (!std::isfinite(e) || !std::isfinite(x) || !(x > 0)) return 0;
  const long double v = std::log10(x);
  if (a - v == 0) return 0;
  const long double result = b * v / (a - v);
  if (!std::isfinite(result)) return 0;
  return static_cast<double>(result);
}

}  // namespace tz8::reader
