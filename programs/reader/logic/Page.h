#pragma once
// One memory page of a logger and its decoding.
//
// A page starts with an 8-byte header:
//   byte 0  bits 7-6 overflow count (the page is valid below 3), bit 5 start page of a recording, bit 4 extended
//           header, bit 3 group, bits 2-0 first channel; for the current decoder bit 0 also means "limit packets
//           follow the header"
//   byte 1  bits 39-32 of the page time
//   2..5    bits 31-0 of the page time, little-endian (the page time counts 1/512 s since 2000-01-01)
//   6..7    number of the recording's start page, little-endian
// The current layout (TPageV3_6) continues with limit packets (15 on a start page, 1 on any other page, none when
// header bit 0 is clear; 6 bytes each), two bytes that are not read, and then 4-byte value packets up to the end
// of the page. Inside the reader times are 64-bit counts of 1/1,024,000 s: the logger's count times 2000.
#include "KeldaT9.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tz8::reader {

class TRecord;

// Logger ticks (1/512 s) to the reader's time unit (1/1,024,000 s).
constexpr int64_t cTICK_TO_TIME = 2000;

// How raw channel readings become physical values. The device model answers these for the decoder; tests may
// hand in their own.
class TValueScaler {
 public:
  virtual ~TValueScaler() = default;
  // Raw reading times the channel's gain plus its offset.
  virtual float CalcChValue(uint8_t ch, int16_t x) const = 0;
  // False for a value that is no number or lies outside the channel's plausible range.
  virtual bool IsValidValue(uint8_t ch, float value) const = 0;
};

// The device model's scaling: the channel settings read from the logger and the suite's range check.
class TKeldaScaler : public TValueScaler {
 public:
  explicit TKeldaScaler(const TKelda& Kelda) : FKelda(Kelda) {}
  float CalcChValue(uint8_t ch, int16_t x) const override { return FKelda.CalcChValue(ch, x); }
  bool IsValidValue(uint8_t ch, float value) const override { return FKelda.IsValidValue(ch, value); }

 private:
  const TKelda& FKelda;
};

class TPage {
 public:
  virtual ~TPage() = default;

  // Header accessors. Each one reads only the header bytes it needs, so a page that holds just the 8 header
  // bytes answers them all; bytes the page does not hold read as 0.
  virtual uint32_t GetChannelMask() const;
  virtual QString GetChannelNameExt(int Index) const;
  virtual uint8_t GetFirstChannel() const;
  virtual int64_t GetInterval() const;
  virtual uint16_t GetStartPageNo() const;
  virtual int64_t GetTime() const;
  virtual bool IsValid() const;
  // Adds the page's samples and limits to rec when the page belongs to the recording: its start-page field equals
  // StartPage and its time is not later than the recording's last page LastPageTime.
  virtual void ReadData(TRecord& rec, const TValueScaler& Kelda, int StartPage, int64_t LastPageTime);
  void ReadData(TRecord& rec, const TKelda& Kelda, int StartPage, int64_t LastPageTime) {
    ReadData(rec, TKeldaScaler(Kelda), StartPage, LastPageTime);
  }

  uint8_t GetOvfCnt() const;
  bool IsExtendedHeader() const;
  bool IsGroup() const;
  bool IsStartPage() const;

  // Replaces the content by a copy of another page's bytes and takes its number.
  void New(const TPage& Page);
  // Replaces the content by Amount bytes from pBytes and sets the page number.
  void New(uint16_t No, const uint8_t* pBytes, uint16_t Amount);
  void New(uint16_t No, std::span<const uint8_t> bytes);

  uint16_t No() const { return FNo; }
  size_t Size() const { return FBytes.size(); }
  std::span<const uint8_t> Bytes() const { return FBytes; }

 protected:
  uint8_t Byte(size_t pos) const { return pos < FBytes.size() ? FBytes[pos] : 0; }
  // One value packet at pos: false when it ends the page's data; otherwise T has moved on and, for a value,
  // channel, raw and isValue are set.
  struct TPacket {
    uint8_t channel = 0;
    int16_t raw = 0;
    bool isValue = false;
  };
  bool ReadPacket(size_t pos, int64_t& T, TPacket& packet) const;
  bool BelongsTo(int StartPage, int64_t LastPageTime) const;

 private:
  uint16_t FNo = 0;
  std::vector<uint8_t> FBytes;
};

// The page layout with limit packets and dew-point channels.
class TPageV3_6 : public TPage {
 public:
  using TPage::ReadData;
  void ReadData(TRecord& rec, const TValueScaler& Kelda, int StartPage, int64_t LastPageTime) override;
  // 0 without header bit 0; else 15 on a start page and 1 on any other page.
  int GetLimitPackets() const;
};

// A decoder class: creates an empty page object of that class.
using TPageClass = std::unique_ptr<TPage> (*)();
// Picks the decoder class from the logger's identification words: TPageV3_6 for every device.
TPageClass GetPageClass(uint16_t idClass, uint16_t idVer);

// Dew point in degrees Celsius of the relative humidity RH (%) and the temperature T (degrees Celsius), by the
// Magnus formula over water (T >= 0) or over ice, in extended precision. Any arithmetic failure (the logarithm
// of a humidity of 0 or below, a division by zero, an overflow, a value that is no number) gives 0.
double CalcDewPoint(double RH, double T);

}  // namespace tz8::reader
