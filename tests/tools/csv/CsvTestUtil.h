#pragma once
// Helpers of the CSV converter tests: small data files written with the data-file writer, and conversion runs that
// collect the answers.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "ConvertThread.h"
#include "DataBlocks.h"
#include "DataFile.h"
#include "KeldaDateTime.h"
#include "QStringPrinter.h"

namespace tz8::csv::test {

// Writes a data file: the header, then what `blocks` writes (NewBlock ... WriteBlock).
inline void WriteDataFile(const QString& path, const std::function<void(TDataFile&)>& blocks) {
  auto df = TDataFile::CreateSave(path);
  blocks(*df);
  df->Close();
}

inline void Block(TDataFile& df, uint16_t type, const std::function<void(TDataFile&)>& items) {
  df.NewBlock(type);
  items(df);
  df.WriteBlock();
}

// Block 3 with `count` modules "LOG1" and block 6 with as many channel names "K".
inline void WriteChannelBlocks(TDataFile& df, int count) {
  Block(df, cBLOCK_MODUL, [count](TDataFile& d) {
    for (int i = 0; i < count; ++i) d.WriteString("LOG1");
  });
  Block(df, cBLOCK_CHANNEL, [count](TDataFile& d) {
    for (int i = 0; i < count; ++i) d.WriteString("K");
  });
}

// The start time of the sample files: 2013-05-21 12:00:00, in days since 2000-01-01.
inline double SampleStart() { return EncodeDateTime(2013, 5, 21, 12, 0, 0) - cDATE_2000; }
inline double Seconds(double s) { return s / 86400.0; }

// A memory-reader file in small: creator, start time, two channels of one logger with class and version, names,
// units (8-bit "°C"), limits on the first channel, and two records, the first with a no-value.
inline void WriteSampleFile(const QString& path) {
  WriteDataFile(path, [](TDataFile& df) {
    Block(df, cBLOCK_CREATOR, [](TDataFile& d) {
      d.WriteString("tz8_reader");
      d.WriteWord(1);
      d.WriteWord(2);
    });
    Block(df, cBLOCK_STARTTIME, [](TDataFile& d) { d.WriteDouble(SampleStart()); });
    Block(df, cBLOCK_MODUL, [](TDataFile& d) {
      d.WriteString("LOG4711");
      d.WriteString("LOG4711");
    });
    Block(df, cBLOCK_ID, [](TDataFile& d) {
      for (int i = 0; i < 2; ++i) {
        d.WriteWord(26126);
        d.WriteWord(0x0106);
      }
    });
    Block(df, cBLOCK_CHANNEL, [](TDataFile& d) {
      d.WriteString("Temp");
      d.WriteString("Feuchte");
    });
    Block(df, cBLOCK_UNIT, [](TDataFile& d) {
      d.WriteString(
          "\xB0"
          "C");
      d.WriteString("%rF");
    });
    Block(df, cBLOCK_LIMITS, [](TDataFile& d) {
      d.WriteWord(2);
      d.WriteWord(0);
      d.WriteSingle(30.5f);
      d.WriteSingle(0.0f);
      for (int i = 0; i < 2; ++i) d.WriteWord(0);
      for (int i = 0; i < 2; ++i) d.WriteSingle(0.0f);
    });
    Block(df, cBLOCK_DATA, [](TDataFile& d) {
      d.WriteDouble(Seconds(60));
      d.WriteSingle(NoValueSingle());
      d.WriteSingle(41.25f);
      d.WriteDouble(Seconds(120));
      d.WriteSingle(21.5f);
      d.WriteSingle(40.0f);
    });
  });
}

// Options of the golden text: ";" separators, "." decimals, seconds, "0.000", no-values empty.
inline TConvertSetup BaseSetup() {
  TConvertSetup s;
  s.Options.cSeparator = u';';
  s.Options.iNumberFormat = nfFixed3;
  s.Options.iNanFormat = nanEmpty;
  s.Options.iTimeColumn = tcSeconds;
  s.Options.sDatePattern = QStringLiteral("yyyy-MM-dd");
  s.Options.sTimePattern = QStringLiteral("HH:mm:ss");
  s.Formats = TFormatSettings();
  s.bInternalMode = false;
  s.sTemplateExt = QStringLiteral(".mse");
  s.sTemplateFile.clear();
  s.sOwnName = QStringLiteral("tz8csv");
  s.sOwnVersion = QStringLiteral("1.00.00");
  return s;
}

struct TRun {
  uint32_t Result = 0;
  QByteArray Text;  // the output file's bytes (empty when there is none)
  bool OutputExists = false;
  QString OutFile;     // the output name after the extension rule
  QStringList Status;  // index-0 texts in order
  std::vector<uint32_t> FinalAnswers;
  uint64_t Values = 0;
};

// One conversion in the calling thread; the answers are collected.
inline TRun Convert(const QString& in, const QString& out, const TConvertSetup& setup,
                    const std::function<void(TConvertThread&, const QString&)>& onStatus = {}) {
  TRun run;
  TConvertThread* self = nullptr;
  auto link = std::make_shared<TAnswerLink>([&](uint32_t index, const QString& text) {
    if (index == 0) {
      run.Status << text;
      if (onStatus) onStatus(*self, text);
    } else {
      run.FinalAnswers.push_back(index);
    }
  });
  TConvertThread thread(link, in, out, setup);
  self = &thread;
  run.Result = thread.Execute();
  run.OutFile = thread.OutFile();
  run.Values = thread.ValueCount();
  QFile f(run.OutFile);
  run.OutputExists = f.exists();
  if (f.open(QIODevice::ReadOnly)) run.Text = f.readAll();
  return run;
}

// The lines after "*DATA", without their CR LF.
inline QList<QByteArray> DataLines(const QByteArray& text) {
  const qsizetype at = text.indexOf("*DATA\r\n");
  if (at < 0) return {};
  QList<QByteArray> lines = text.mid(at + 7).split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  for (QByteArray& l : lines) {
    if (l.endsWith('\r')) l.chop(1);
  }
  return lines;
}

// The lines of one section (from its header to the empty line that ends it), CR LF removed.
inline QList<QByteArray> SectionLines(const QByteArray& text, const QByteArray& header) {
  const qsizetype at = text.indexOf(header + "\r\n");
  if (at < 0) return {};
  qsizetype end = text.indexOf("\r\n\r\n", at);
  end = end < 0 ? text.size() : end;
  QList<QByteArray> lines;
  for (const QByteArray& l : text.mid(at, end - at).split('\n')) lines << (l.endsWith('\r') ? l.chopped(1) : l);
  return lines;
}

}  // namespace tz8::csv::test
