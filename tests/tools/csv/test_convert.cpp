// The conversion of data files into CSV text: the golden text byte for byte, the option variants, every section,
// the result codes, and the output name rules.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>
#include <clocale>
#include <csignal>

#include "../../foundation/datafile/DataFileTestUtil.h"
#include "CsvTestUtil.h"
#include "CsvTexts.h"
#include "Language.h"

using namespace tz8;
using namespace tz8::csv;
using namespace tz8::csv::test;

namespace {

class ConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    in = dir.filePath("in.qlg");
    out = dir.filePath("out.csv");
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

  QTemporaryDir dir;
  QString in, out;
};

const char cGolden[] =
    "*CREATOR\r\n"
    "tz8_reader;[V1.2]\r\n"
    "tz8csv;[V1.00.00]\r\n"
    "\r\n"
    "*STARTTIME\r\n"
    "2013-05-21;12:00:00;\r\n"
    "\r\n"
    "*MODUL\r\n"
    "NAME;LOG4711;LOG4711\r\n"
    "ID;[C26126 V1.6];[C26126 V1.6]\r\n"
    "\r\n"
    "*CHANNEL\r\n"
    "TIME;Temp;Feuchte\r\n"
    "\r\n"
    "*UNIT\r\n"
    "s;\xB0"
    "C;%rF\r\n"
    "\r\n"
    "*LIMITS\r\n"
    "ALARM;2;\r\n"
    "RECRD;0;\r\n"
    "LIMIT1;30.5;\r\n"
    "LIMIT2;0;\r\n"
    "\r\n"
    "*DATA\r\n"
    "60.000000;;41.250\r\n"
    "120.000000;21.500;40.000\r\n";

}  // namespace

TEST_F(ConvertTest, GoldenTextByteForByte) {
  WriteSampleFile(in);
  const TRun run = Convert(in, out, BaseSetup());
  EXPECT_EQ(run.Result, cRESULT_CONVERTED);
  EXPECT_EQ(run.Text, QByteArray(cGolden));
  EXPECT_EQ(run.Values, 3u);
  ASSERT_FALSE(run.Status.isEmpty());
  EXPECT_EQ(run.Status.first(), "Block 1 gelesen ..");
  EXPECT_EQ(run.Status.last(), "3 Messwerte konvertiert.");
  EXPECT_EQ(run.Status.size(), 9);  // eight blocks and the result
  EXPECT_EQ(run.FinalAnswers, std::vector<uint32_t>{cRESULT_CONVERTED});
}

// The user's locale changes nothing: the golden text under German settings.
TEST_F(ConvertTest, GermanLocaleChangesNothing) {
  WriteSampleFile(in);
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  const TRun run = Convert(in, out, BaseSetup());
  std::setlocale(LC_ALL, savedC.c_str());
  QLocale::setDefault(saved);
  EXPECT_EQ(run.Text, QByteArray(cGolden));
}

// The option variants, each checked on the record lines (and the limits where the decimal separator shows).
TEST_F(ConvertTest, OptionVariants) {
  WriteSampleFile(in);
  const struct {
    const char* name;
    std::function<void(TConvertSetup&)> change;
    const char* line1;
    const char* line2;
  } cases[] = {
      {"base", [](TConvertSetup&) {}, "60.000000;;41.250", "120.000000;21.500;40.000"},
      {"time kind 0 without settings file", [](TConvertSetup& s) { s.Options.iTimeColumn = tcTemplate; }, "60;;41.250",
       "120;21.500;40.000"},
      {"time kind 2", [](TConvertSetup& s) { s.Options.iTimeColumn = tcDateTimeMs; }, "2013-05-21 12:01:00.000;;41.250",
       "2013-05-21 12:02:00.000;21.500;40.000"},
      {"time kind 3", [](TConvertSetup& s) { s.Options.iTimeColumn = tcDateTime; }, "2013-05-21 12:01:00;;41.250",
       "2013-05-21 12:02:00;21.500;40.000"},
      {"time kind 4", [](TConvertSetup& s) { s.Options.iTimeColumn = tcDateAndTime; }, "2013-05-21;12:01:00;;41.250",
       "2013-05-21;12:02:00;21.500;40.000"},
      {"time kind 5", [](TConvertSetup& s) { s.Options.iTimeColumn = tcDateTimeAndMs; },
       "2013-05-21;12:01:00;000;;41.250", "2013-05-21;12:02:00;000;21.500;40.000"},
      {"own date and time patterns",
       [](TConvertSetup& s) {
         s.Options.iTimeColumn = tcDateTimeMs;
         s.Options.sDatePattern = "dd.MM.yy";
         s.Options.sTimePattern = "hh:nn";
       },
       "21.05.13 12:01.000;;41.250", "21.05.13 12:02.000;21.500;40.000"},
      {"decimal comma",
       [](TConvertSetup& s) {
         s.Formats.DecimalSeparator = u',';
         s.Options.iTimeColumn = tcDateTimeMs;
       },
       "2013-05-21 12:01:00,000;;41,250", "2013-05-21 12:02:00,000;21,500;40,000"},
      {"decimal comma, seconds", [](TConvertSetup& s) { s.Formats.DecimalSeparator = u','; }, "60,000000;;41,250",
       "120,000000;21,500;40,000"},
      {"no-value 0", [](TConvertSetup& s) { s.Options.iNanFormat = nanZero; }, "60.000000;0;41.250",
       "120.000000;21.500;40.000"},
      {"no-value NaN", [](TConvertSetup& s) { s.Options.iNanFormat = nanText; }, "60.000000;NaN;41.250",
       "120.000000;21.500;40.000"},
      {"general numbers", [](TConvertSetup& s) { s.Options.iNumberFormat = nfComplete; }, "60.000000;;41.25",
       "120.000000;21.5;40"},
      {"scientific numbers", [](TConvertSetup& s) { s.Options.iNumberFormat = nfScientific; }, "60.000000;;4.125E+01",
       "120.000000;2.150E+01;4.000E+01"},
      {"numbers by template without settings file", [](TConvertSetup& s) { s.Options.iNumberFormat = nfTemplate; },
       "60.000000;;41.25", "120.000000;21.5;40"},
      {"separator TAB", [](TConvertSetup& s) { s.Options.cSeparator = u'\t'; }, "60.000000\t\t41.250",
       "120.000000\t21.500\t40.000"},
      {"separator comma", [](TConvertSetup& s) { s.Options.cSeparator = u','; }, "60.000000,,41.250",
       "120.000000,21.500,40.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TConvertSetup setup = BaseSetup();
    c.change(setup);
    const TRun run = Convert(in, out, setup);
    ASSERT_EQ(run.Result, cRESULT_CONVERTED);
    const QList<QByteArray> lines = DataLines(run.Text);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QByteArray(c.line1));
    EXPECT_EQ(lines[1], QByteArray(c.line2));
    EXPECT_EQ(run.Values, 3u);  // no-values are never counted, whatever they are written as
  }
  // The separator reaches every section, and the decimal separator the limits.
  TConvertSetup setup = BaseSetup();
  setup.Options.cSeparator = u'\t';
  setup.Formats.DecimalSeparator = u',';
  const TRun run = Convert(in, out, setup);
  EXPECT_TRUE(run.Text.contains("\r\nNAME\tLOG4711\tLOG4711\r\n"));
  EXPECT_TRUE(run.Text.contains("\r\n2013-05-21\t12:00:00\t\r\n"));
  EXPECT_TRUE(run.Text.contains("\r\nLIMIT1\t30,5\t\r\n"));
  EXPECT_TRUE(run.Text.contains("\r\ntz8csv\t[V1.00.00]\r\n"));
}

// Time delays (block 10) and clock differences (block 15) around their limits.
TEST_F(ConvertTest, TimeDelayAndClockDifferenceTexts) {
  const std::vector<std::pair<double, const char*>> delays = {
      {1000.5, "OVF 1"},   {1015, "OVF 1"}, {1016, "OVF 0"}, {1000, "1000.0"}, {-1000, "-1000.0"},
      {-1000.1, "OVF -1"}, {12.34, "12.3"}, {-0.04, "0.0"},  {0.05, "0.1"},
  };
  const std::vector<std::pair<double, const char*>> clocks = {
      {-100000, "OVERFLOW"}, {100000, "OVERFLOW"}, {99999.6, "100000"}, {-99999.4, "-99999"}, {3, "3"}, {0, "0"},
  };
  WriteDataFile(in, [&](TDataFile& df) {
    Block(df, cBLOCK_TIMEDELAY, [&](TDataFile& d) {
      for (const auto& c : delays) d.WriteDouble(c.first);
    });
    Block(df, cBLOCK_CLOCKDIFF, [&](TDataFile& d) {
      for (const auto& c : clocks) d.WriteDouble(c.first);
    });
  });
  const TRun run = Convert(in, out, BaseSetup());
  ASSERT_EQ(run.Result, cRESULT_CONVERTED);
  QByteArray delayLine = "s", clockLine = "s";
  for (const auto& c : delays) delayLine += QByteArray(";") + c.second;
  for (const auto& c : clocks) clockLine += QByteArray(";") + c.second;
  EXPECT_EQ(run.Text, "*TIMEDELAY\r\n" + delayLine + "\r\n\r\n*TIMEDELAY\r\n" + clockLine + "\r\n\r\n");
}

// The count of converted values: written numbers only, over every record block.
TEST_F(ConvertTest, ConvertedValueCount) {
  const struct {
    int records;
    int channels;
    int noValues;
    const char* text;
  } cases[] = {
      {10, 3, 2, "28 Messwerte konvertiert."},
      {10, 3, 0, "30 Messwerte konvertiert."},
      {4, 1, 4, "0 Messwerte konvertiert."},
      {300, 15, 15, "4485 Messwerte konvertiert."},  // several record blocks
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteDataFile(in, [&](TDataFile& df) {
      WriteChannelBlocks(df, c.channels);
      TRecordBlockWriter w(df);
      const int step = std::max(1, c.records * c.channels / std::max(1, c.noValues));
      int missing = c.noValues;
      for (int r = 0; r < c.records; ++r) {
        w.BeginRecord(Seconds(r));
        for (int ch = 0; ch < c.channels; ++ch) {
          if (missing > 0 && (r * c.channels + ch) % step == 0) {
            w.AddNoValue();
            --missing;
          } else {
            w.AddValue(float(r * ch));
          }
        }
        w.EndRecord();
      }
      w.Finish();
    });
    const TRun run = Convert(in, out, BaseSetup());
    ASSERT_EQ(run.Result, cRESULT_CONVERTED);
    EXPECT_EQ(run.Status.last(), c.text);
    EXPECT_EQ(DataLines(run.Text).size(), c.records);
  }
}

// A record whose values are all no-values: the time and only separators.
TEST_F(ConvertTest, RecordOfNoValues) {
  WriteDataFile(in, [](TDataFile& df) {
    WriteChannelBlocks(df, 3);
    Block(df, cBLOCK_DATA, [](TDataFile& d) {
      d.WriteDouble(Seconds(1.5));
      d.WriteSingle(NoValueSingle());
      d.WriteSingle(std::bit_cast<float>(cGAP_BITS));  // a gap is no value either
      d.WriteSingle(std::numeric_limits<float>::quiet_NaN());
    });
  });
  const TRun run = Convert(in, out, BaseSetup());
  EXPECT_EQ(DataLines(run.Text), QList<QByteArray>{"1.500000;;;"});
  EXPECT_EQ(run.Values, 0u);
}

// A file written by the cutter (block 20 before block 1) shows one creator, from block 20; block 1 alone shows its
// own; the creator's name keeps its 8-bit characters.
TEST_F(ConvertTest, CreatorSections) {
  WriteDataFile(in, [](TDataFile& df) {
    Block(df, cBLOCK_CREATOR2, [](TDataFile& d) {
      d.WriteString("tz8_cutter");
      d.WriteString("1.02.03");
    });
    Block(df, cBLOCK_CREATOR, [](TDataFile& d) {
      d.WriteString("tz8_cutter");
      d.WriteWord(1);
      d.WriteWord(2);
    });
  });
  TRun run = Convert(in, out, BaseSetup());
  EXPECT_EQ(run.Text, "*CREATOR\r\ntz8_cutter;[V1.02.03]\r\ntz8csv;[V1.00.00]\r\n\r\n");

  WriteDataFile(in, [](TDataFile& df) {
    Block(df, cBLOCK_CREATOR, [](TDataFile& d) {
      d.WriteString(
          "Pr\xFC"
          "fer");
      d.WriteWord(3);
      d.WriteWord(14);
    });
  });
  run = Convert(in, out, BaseSetup());
  EXPECT_EQ(run.Text,
            "*CREATOR\r\nPr\xFC"
            "fer;[V3.14]\r\ntz8csv;[V1.00.00]\r\n\r\n");
}

// A text that holds the separator, a double quote or a line break is one field: written in double quotes with its
// quotes doubled. Every other field keeps its bytes, so with ";" the online display's module names stay as they are.
TEST_F(ConvertTest, TextFieldsWithSeparatorsQuotesAndLineBreaks) {
  WriteDataFile(in, [](TDataFile& df) {
    Block(df, cBLOCK_CREATOR, [](TDataFile& d) {
      d.WriteString("tz8_online");
      d.WriteWord(1);
      d.WriteWord(2);
    });
    Block(df, cBLOCK_MODUL, [](TDataFile& d) {
      d.WriteString("Online 1, LOG4715");
      d.WriteString("Online 2, LOG4716");
    });
    Block(df, cBLOCK_CHANNEL, [](TDataFile& d) {
      d.WriteString("Temp \"innen\"");
      d.WriteString("Feuchte;rel");
    });
    Block(df, cBLOCK_UNIT, [](TDataFile& d) {
      d.WriteString(
          "\xB0"
          "C");
      d.WriteString("%\r\nrF");
    });
    Block(df, cBLOCK_DEVICE, [](TDataFile& d) {
      d.WriteString("Tz8, LAB");
      d.WriteString("\"4711\"");
    });
    Block(df, cBLOCK_DATA, [](TDataFile& d) {
      d.WriteDouble(Seconds(60));
      d.WriteSingle(21.5f);
      d.WriteSingle(40.0f);
    });
  });
  TConvertSetup setup = BaseSetup();
  setup.Options.cSeparator = u',';
  TRun run = Convert(in, out, setup);
  EXPECT_EQ(run.Result, cRESULT_CONVERTED);
  EXPECT_EQ(run.Text, QByteArray("*CREATOR\r\n"
                                 "tz8_online,[V1.2]\r\n"
                                 "tz8csv,[V1.00.00]\r\n"
                                 "\r\n"
                                 "*MODUL\r\n"
                                 "NAME,\"Online 1, LOG4715\",\"Online 2, LOG4716\"\r\n"
                                 "*CHANNEL\r\n"
                                 "TIME,\"Temp \"\"innen\"\"\",Feuchte;rel\r\n"
                                 "\r\n"
                                 "*UNIT\r\n"
                                 "s,\xB0"
                                 "C,\"%\r\nrF\"\r\n"
                                 "\r\n"
                                 "*KELDA\r\n"
                                 "Name,\"Tz8, LAB\"\r\n"
                                 "SN,\"\"\"4711\"\"\"\r\n"
                                 "\r\n"
                                 "*DATA\r\n"
                                 "60.000000,21.500,40.000\r\n"));

  setup.Options.cSeparator = u';';
  run = Convert(in, out, setup);
  EXPECT_EQ(run.Text, QByteArray("*CREATOR\r\n"
                                 "tz8_online;[V1.2]\r\n"
                                 "tz8csv;[V1.00.00]\r\n"
                                 "\r\n"
                                 "*MODUL\r\n"
                                 "NAME;Online 1, LOG4715;Online 2, LOG4716\r\n"
                                 "*CHANNEL\r\n"
                                 "TIME;\"Temp \"\"innen\"\"\";\"Feuchte;rel\"\r\n"
                                 "\r\n"
                                 "*UNIT\r\n"
                                 "s;\xB0"
                                 "C;\"%\r\nrF\"\r\n"
                                 "\r\n"
                                 "*KELDA\r\n"
                                 "Name;Tz8, LAB\r\n"
                                 "SN;\"\"\"4711\"\"\"\r\n"
                                 "\r\n"
                                 "*DATA\r\n"
                                 "60.000000;21.500;40.000\r\n"));
}

// The sections no writer of the suite produces, and the device block with one, two or three strings.
TEST_F(ConvertTest, OtherSections) {
  WriteDataFile(in, [](TDataFile& df) {
    Block(df, cBLOCK_MODUL, [](TDataFile& d) {
      d.WriteString("LOG1");
      d.WriteString("LOG2");
    });
    Block(df, cBLOCK_DEVICE, [](TDataFile& d) {
      d.WriteString(
          "K\xFC"
          "hlraum");
    });
    Block(df, cBLOCK_DEVICE, [](TDataFile& d) {
      d.WriteString("A");
      d.WriteString("SN 7");
      d.WriteString("r2");
    });
    Block(df, cBLOCK_CALIBRATION, [](TDataFile& d) {
      d.WriteWord(1);
      d.WriteString("Werk");
      d.WriteDouble(EncodeDateTime(2012, 3, 4, 5, 6, 7));
      d.WriteSingle(0.0f);
      d.WriteSingle(0.5f);
      d.WriteSingle(100.0f);
      d.WriteSingle(0.1f);
      d.WriteWord(0);
      d.WriteString("");
      d.WriteDouble(0);
      for (int i = 0; i < 4; ++i) d.WriteSingle(1.0f);
    });
    Block(df, cBLOCK_NAME, [](TDataFile& d) {
      d.WriteString("Ofen");
      d.WriteString("");
    });
    Block(df, cBLOCK_DPF, [](TDataFile& d) {
      d.WriteWord(26126);
      d.WriteWord(0x0203);
      d.WriteWord(0x0106);
      d.WriteWord(4);
    });
    Block(df, cBLOCK_DPF2, [](TDataFile& d) {
      d.WriteLongint(-5);
      d.WriteWord(65535);
    });
    Block(df, cBLOCK_VALIDATED, [](TDataFile& d) { d.WriteLongint(0); });
    Block(df, 99, [](TDataFile& d) { d.WriteLongint(0); });
  });
  const TRun run = Convert(in, out, BaseSetup());
  ASSERT_EQ(run.Result, cRESULT_CONVERTED);
  EXPECT_EQ(run.Text,
            "*MODUL\r\nNAME;LOG1;LOG2\r\n"
            "*KELDA\r\nName;K\xFChlraum\r\n\r\n"
            "*KELDA\r\nName;A\r\nSN;SN 7\r\nRevision;r2\r\n\r\n"
            "*CALIBRATION\r\nINFO;Werk;\r\nDATE;2012-03-04;\r\nX0;0;\r\nY0;0.5;\r\nX1;100;\r\n"
            "Y1;0.100000001490116;\r\n\r\n"
            "*NAME\r\nNAME;Ofen; \r\n\r\n"  // an empty string reads back as one blank
            "*DPF\r\nClass;[26126]\r\nVersion;[2.3]\r\nVersionPC;[1.6]\r\nType;4\r\n\r\n"
            "*DPF2\r\nSN;-5\r\nOptions;65535\r\n\r\n");
}

// The record lists of the logger's memory appear only in the internal mode.
TEST_F(ConvertTest, RecordListsOnlyInInternalMode) {
  WriteDataFile(in, [](TDataFile& df) {
    Block(df, cBLOCK_RECLIST, [](TDataFile& d) {
      d.WriteDouble(EncodeDateTime(2013, 5, 21, 8, 0, 0));
      d.WriteLongint(2);
      const float v1[6] = {3.25f, 1013.0f, 1.0f, 2.0f, 3.0f, 4.0f};
      d.WriteLongint(1);
      d.WriteDouble(SampleStart());
      for (float v : v1) d.WriteSingle(v);
      d.WriteWord(0x010A);
      d.WriteLongint(2);
      d.WriteDouble(SampleStart() + 1);
      d.WriteSingle(0.0f);
      for (int i = 0; i < 5; ++i) d.WriteSingle(0.0f);
      d.WriteWord(0);
    });
    Block(df, cBLOCK_RECLIST2, [](TDataFile& d) {
      d.WriteDouble(EncodeDateTime(2013, 5, 21, 8, 0, 0));
      d.WriteLongint(1);
      d.WriteLongint(7);
      d.WriteDouble(SampleStart());
      d.WriteWord(0x8005);
      d.WriteSingle(std::numeric_limits<float>::quiet_NaN());
      for (int i = 0; i < 6; ++i) d.WriteSingle(float(i) + 0.25f);
      d.WriteWord(0xFF01);
      d.WriteWord(3);
      d.WriteWord(65535);
    });
  });
  TRun run = Convert(in, out, BaseSetup());
  ASSERT_EQ(run.Result, cRESULT_CONVERTED);
  EXPECT_EQ(run.Text, "");

  TConvertSetup setup = BaseSetup();
  setup.bInternalMode = true;
  run = Convert(in, out, setup);
  ASSERT_EQ(run.Result, cRESULT_CONVERTED);
  EXPECT_EQ(run.Text,
            "*RECLIST\r\nread out;2013-05-21 08:00:00\r\nrecords;2\r\n"
            "rec;date;adc;pofs;L1;L2;L3;L4;firmware\r\n;;V;mbar;mbar;mbar;mbar;mbar;version\r\n"
            "1;2013-05-21 12:00:00;3.3;1013.0;1.0;2.0;3.0;4.0;[01.0A]\r\n"
            "2;2013-05-22 12:00:00;---;0.0;0.0;0.0;0.0;0.0;---\r\n\r\n"
            "*RECLIST2\r\nread out;2013-05-21 08:00:00\r\nrecords;1\r\n"
            "rec;date;packet;adc;pref;pofs;L1;L2;L3;L4;firmware;res;info\r\n"
            ";;;V;mbar;mbar;mbar;mbar;mbar;mbar;version;;\r\n"
            "7;2013-05-21 12:00:00;[1------------1-1];---;0.3;1.3;2.3;3.3;4.3;5.3;[FF.01];3;65535\r\n\r\n");
}

TEST_F(ConvertTest, ResultCodes) {
  WriteSampleFile(in);
  // Not a data file: nothing is reported but the result, and no output is made.
  QFile text(Path("text.qlg"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("just text\n");
  text.close();
  TRun run = Convert(Path("text.qlg"), out, BaseSetup());
  EXPECT_EQ(run.Result, cRESULT_NONE);
  EXPECT_EQ(run.Status, QStringList{"FEHLER: Eingabedatei [" + Path("text.qlg") + "] ist keine LOG-Datei !"});
  EXPECT_FALSE(run.OutputExists);

  run = Convert(Path("missing.qlg"), out, BaseSetup());
  EXPECT_EQ(run.Result, cRESULT_INPUT_FAILED);
  EXPECT_EQ(run.Status, QStringList{"FEHLER: Eingabedatei [" + Path("missing.qlg") + "] kann nicht geöffnet werden !"});

  run = Convert(in, in, BaseSetup());
  EXPECT_EQ(run.Result, cRESULT_SAME_FILE);
  EXPECT_EQ(run.Status, QStringList{"FEHLER: Eingabe- und Ausgabedatei müssen verschieden sein !"});

  const QString noFolder = Path("no/such/folder/out.csv");
  run = Convert(in, noFolder, BaseSetup());
  EXPECT_EQ(run.Result, cRESULT_OUTPUT_FAILED);
  EXPECT_EQ(run.Status, QStringList{"FEHLER: Ausgabedatei [" + noFolder + "] kann nicht geöffnet werden !"});

  // An old output that cannot be deleted (here a folder with a file in it).
  ASSERT_TRUE(QDir(dir.path()).mkpath("busy.csv/x"));
  run = Convert(in, Path("busy.csv"), BaseSetup());
  EXPECT_EQ(run.Result, cRESULT_OUTPUT_NAME);
  EXPECT_EQ(run.Status, QStringList{"FEHLER: Dateierweiterung von [" + in + "] kann nicht geändert werden !"});
  EXPECT_EQ(run.FinalAnswers, std::vector<uint32_t>{cRESULT_OUTPUT_NAME});
}

// An existing output is replaced; a read-only old output in a writable folder too.
TEST_F(ConvertTest, ExistingOutputIsReplaced) {
  WriteSampleFile(in);
  QFile old(out);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(QByteArray(100000, 'x'));
  old.close();
  old.setPermissions(QFileDevice::ReadOwner);
  const TRun run = Convert(in, out, BaseSetup());
  EXPECT_EQ(run.Result, cRESULT_CONVERTED);
  EXPECT_EQ(run.Text, QByteArray(cGolden));
}

// The output name rule: capitals in the input's extension give capitals in the output's.
TEST_F(ConvertTest, OutputExtensionFollowsTheInput) {
  const struct {
    const char* input;
    const char* output;
    const char* written;
  } cases[] = {
      {"DATA.QLG", "out.csv", "out.CSV"},  {"data.qlg", "out.csv", "out.csv"},
      {"Data.Qlg", "out.csv", "out.csv"},  {"DATA", "out.csv", "out.csv"},  // no extension
      {"DATA.", "out.csv", "out.csv"},                                      // only the dot
      {"DATA.Q1", "out.txt2", "out.TXT2"}, {"DATA.QLG", "out", "out"},  // an output without extension stays as it is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const QString input = Path(c.input);
    WriteSampleFile(input);
    const TRun run = Convert(input, Path(c.output), BaseSetup());
    EXPECT_EQ(run.Result, cRESULT_CONVERTED);
    EXPECT_EQ(run.OutFile, Path(c.written));
    EXPECT_EQ(run.Text, QByteArray(cGolden));
    QFile::remove(run.OutFile);
    QFile::remove(input);
  }
}

// Mend: the output is never the input under another spelling. Each of these names reaches the input; the input
// must stay whole and the run end with 1001 before anything is deleted or written.
TEST_F(ConvertTest, OutputNeverOverwritesTheInput) {
  const QString input = Path("DATA.QLG");
  WriteSampleFile(input);
  QFile f(input);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray original = f.readAll();
  f.close();
  ASSERT_TRUE(QFile::link(input, Path("link.csv")));
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  const QString saved = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const char* outputs[] = {
      "./DATA.QLG", "sub/../DATA.QLG",
      "DATA.qlg",  // becomes DATA.QLG by the extension rule
      "link.csv",  // becomes link.CSV: another file; the link itself is tested through its exact name below
  };
  for (const char* o : outputs) {
    SCOPED_TRACE(o);
    const TRun run = Convert("DATA.QLG", o, BaseSetup());
    if (QString(o) == "link.csv") {
      EXPECT_EQ(run.Result, cRESULT_CONVERTED);
      QFile::remove(run.OutFile);
    } else {
      EXPECT_EQ(run.Result, cRESULT_SAME_FILE);
      EXPECT_EQ(run.Status, QStringList{GetLanguageText(rsSameFiles)});
    }
  }
  // A link as output, with an input in lower case (so the output name is kept).
  ASSERT_TRUE(QFile::rename(input, Path("data.qlg")));
  QFile::remove(Path("link.csv"));
  ASSERT_TRUE(QFile::link(Path("data.qlg"), Path("link.csv")));
  TRun run = Convert("data.qlg", "link.csv", BaseSetup());
  EXPECT_EQ(run.Result, cRESULT_SAME_FILE);
  // A hard link.
  ASSERT_EQ(::link("data.qlg", "hard.csv"), 0);
  run = Convert("data.qlg", "hard.csv", BaseSetup());
  EXPECT_EQ(run.Result, cRESULT_SAME_FILE);
  QDir::setCurrent(saved);
  QFile back(Path("data.qlg"));
  ASSERT_TRUE(back.open(QIODevice::ReadOnly));
  EXPECT_EQ(back.readAll(), original);
}

// Mend: a write that fails (here the file size limit) is result 1003, and no cut-off text is left behind.
TEST_F(ConvertTest, FailedWriteIsResult1003) {
  WriteDataFile(in, [](TDataFile& df) {
    WriteChannelBlocks(df, 1);
    TRecordBlockWriter w(df);
    for (int r = 0; r < 200000; ++r) {
      w.BeginRecord(Seconds(r));
      w.AddValue(float(r));
      w.EndRecord();
    }
    w.Finish();
  });
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const TRun run = Convert(in, out, BaseSetup());
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(run.Result, cRESULT_OUTPUT_FAILED);
  EXPECT_EQ(run.Status.last(), "FEHLER: Ausgabedatei [" + out + "] kann nicht geöffnet werden !");
  EXPECT_EQ(run.FinalAnswers, std::vector<uint32_t>{cRESULT_OUTPUT_FAILED});
  EXPECT_FALSE(run.OutputExists);
  EXPECT_TRUE(QDir(dir.path()).entryList({"out.csv*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// Asked to stop, the run ends before its next block with "Abbruch.." and 2. The text so far is not kept: no output
// appears, and an older file of the output's name stays byte for byte as it was.
TEST_F(ConvertTest, TerminatedRun) {
  WriteSampleFile(in);
  for (const bool withOlder : {false, true}) {
    SCOPED_TRACE(withOlder ? "an older output" : "no older output");
    QFile::remove(out);
    const QByteArray older = "*CREATOR\r\nan older conversion\r\n";
    if (withOlder) {
      QFile o(out);
      ASSERT_TRUE(o.open(QIODevice::WriteOnly));
      o.write(older);
    }
    const TRun run = Convert(in, out, BaseSetup(), [](TConvertThread& t, const QString& status) {
      if (status == "Block 3 gelesen ..") t.Terminate();
    });
    EXPECT_EQ(run.Result, cRESULT_ABORTED);
    EXPECT_EQ(run.Status.last(), "Abbruch..");
    EXPECT_EQ(run.FinalAnswers, std::vector<uint32_t>{cRESULT_ABORTED});
    EXPECT_EQ(run.OutputExists, withOlder);
    EXPECT_EQ(run.Text, withOlder ? older : QByteArray());
    EXPECT_EQ(QDir(QFileInfo(out).path()).entryList(QDir::Files | QDir::Hidden),
              withOlder ? QStringList({"in.qlg", "out.csv"}) : QStringList({"in.qlg"}));
  }
}

// A failure inside the blocks ends with "FEHLER !" and 1000: more channel names than modules with formats by
// template, and a block cut short.
TEST_F(ConvertTest, FailureInsideTheBlocks) {
  WriteDataFile(in, [](TDataFile& df) {
    Block(df, cBLOCK_MODUL, [](TDataFile& d) { d.WriteString("LOG1"); });
    Block(df, cBLOCK_CHANNEL, [](TDataFile& d) {
      d.WriteString("A");
      d.WriteString("B");
    });
    Block(df, cBLOCK_DATA, [](TDataFile& d) {
      d.WriteDouble(0);
      d.WriteSingle(1);
      d.WriteSingle(2);
    });
  });
  TConvertSetup setup = BaseSetup();
  setup.Options.iNumberFormat = nfTemplate;
  TRun run = Convert(in, out, setup);
  EXPECT_EQ(run.Result, cRESULT_NONE);
  EXPECT_EQ(run.Status.last(), "FEHLER !");
  EXPECT_EQ(run.FinalAnswers, std::vector<uint32_t>{cRESULT_NONE});
  EXPECT_TRUE(run.OutputExists);  // the text up to the failure is kept

  WriteDataFile(in, [](TDataFile& df) { Block(df, cBLOCK_DPF, [](TDataFile& d) { d.WriteWord(1); }); });
  run = Convert(in, out, BaseSetup());
  EXPECT_EQ(run.Result, cRESULT_NONE);
  EXPECT_EQ(run.Status.last(), "FEHLER !");
}

// The thread reports in the GUI thread, in order, and ends with the result.
TEST_F(ConvertTest, ThreadAnswersInTheGuiThread) {
  int argc = 1;
  char arg0[] = "test";
  char* argv[] = {arg0};
  QCoreApplication app(argc, argv);
  WriteSampleFile(in);
  QStringList status;
  std::vector<uint32_t> finals;
  bool allInGui = true;
  auto link = std::make_shared<TAnswerLink>([&](uint32_t index, const QString& text) {
    allInGui = allInGui && QThread::currentThread() == app.thread();
    if (index == 0)
      status << text;
    else
      finals.push_back(index);
  });
  QPointer<TConvertThread> thread = TConvertThread::Create(link, in, out, BaseSetup());
  QDeadlineTimer deadline(60000);
  while ((finals.empty() || thread) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(allInGui);
  EXPECT_EQ(finals, std::vector<uint32_t>{cRESULT_CONVERTED});
  EXPECT_EQ(status.size(), 9);
  EXPECT_EQ(status.last(), "3 Messwerte konvertiert.");
  EXPECT_TRUE(thread.isNull());  // it deleted itself
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray(cGolden));
}

// A closed link releases the worker at once and no answer reaches the window any more.
TEST(AnswerLink, ClosedLinkReleasesTheWorker) {
  int argc = 1;
  char arg0[] = "test";
  char* argv[] = {arg0};
  QCoreApplication app(argc, argv);
  int calls = 0;
  auto link = std::make_shared<TAnswerLink>([&](uint32_t, const QString&) { ++calls; });
  std::atomic<int> returned{0};
  std::atomic<bool> ranFlag{true};
  std::unique_ptr<QThread> worker(QThread::create([&] {
    ranFlag = link->Call(0, "a");  // nobody runs the event loop: waits until the link is closed
    returned = 1;
  }));
  worker->start();
  QThread::msleep(100);
  EXPECT_EQ(returned.load(), 0);
  link->Close();
  ASSERT_TRUE(worker->wait(30000));
  EXPECT_FALSE(ranFlag.load());
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(link->Call(1, QString()));
}

// Formats by template: the display-settings file beside the input, else the template; curve sections matched by
// module and channel name (or the channel name alone); the bottom axis gives the time column's type and format.
TEST_F(ConvertTest, FormatsFromTheDisplaySettings) {
  WriteSampleFile(in);
  auto writeMse = [](const QString& path, const char* xType, const char* timeFormat) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray("[Axis Bottom]\r\nFormat='") + timeFormat + "'\r\nXType=" + xType +
            "\r\n[Curve0]\r\nModulName='LOG4711'\r\nChannelName='Temp'\r\nFormat='0.00'\r\n"
            "[Curve1]\r\nModulName='OTHER'\r\nChannelName='Feuchte'\r\nFormat='#'\r\n");
  };
  TConvertSetup setup = BaseSetup();
  setup.Options.iNumberFormat = nfTemplate;
  setup.Options.iTimeColumn = tcTemplate;
  const struct {
    const char* name;
    const char* xType;
    const char* timeFormat;
    bool besideInput;
    const char* line1;
    const char* line2;
  } cases[] = {
      {"seconds with a format", "0", "0.0", true, "60.0;;41", "120.0;21.50;40"},
      {"elapsed time", "1", "", true, "0+00:01:00.000;;41", "0+00:02:00.000;21.50;40"},
      {"date and time", "2", "", true, "2013-05-21 12:01:00.000;;41", "2013-05-21 12:02:00.000;21.50;40"},
      {"the template when nothing lies beside the input", "0", "0.000", false, "60.000;;41", "120.000;21.50;40"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(Path("in.mse"));
    const QString mse = c.besideInput ? Path("in.mse") : Path("template.mse");
    writeMse(mse, c.xType, c.timeFormat);
    setup.sTemplateFile = c.besideInput ? Path("missing.mse") : mse;
    const TRun run = Convert(in, out, setup);
    ASSERT_EQ(run.Result, cRESULT_CONVERTED);
    const QList<QByteArray> lines = DataLines(run.Text);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QByteArray(c.line1));
    EXPECT_EQ(lines[1], QByteArray(c.line2));
    EXPECT_TRUE(run.Text.contains("\r\nLIMIT1;30.50;\r\nLIMIT2;0.00;\r\n"));  // limits in the channel's format
  }
  // A file beside the input wins over the template.
  writeMse(Path("in.mse"), "0", "0.0");
  writeMse(Path("template.mse"), "0", "0.000");
  setup.sTemplateFile = Path("template.mse");
  EXPECT_EQ(DataLines(Convert(in, out, setup).Text).value(0), "60.0;;41");
}

// The elapsed-time text rounds to the millisecond before it splits days and time of day.
TEST_F(ConvertTest, ElapsedTimeRoundsBeforeSplitting) {
  WriteDataFile(in, [](TDataFile& df) {
    WriteChannelBlocks(df, 1);
    Block(df, cBLOCK_DATA, [](TDataFile& d) {
      for (double t : {1.0 - 1e-10, 2.5 + Seconds(0.0004), Seconds(7 * 3600 + 8 * 60 + 9)}) {
        d.WriteDouble(t);
        d.WriteSingle(1.0f);
      }
    });
  });
  QFile f(Path("in.mse"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Axis Bottom]\r\nXType=1\r\n");
  f.close();
  TConvertSetup setup = BaseSetup();
  setup.Options.iTimeColumn = tcTemplate;
  EXPECT_EQ(DataLines(Convert(in, out, setup).Text),
            (QList<QByteArray>{"1+00:00:00.000;1.000", "2+12:00:00.000;1.000", "0+07:08:09.000;1.000"}));
}

// With two or three time columns (kinds 4 and 5) every per-channel line gets as many fields before its first
// channel as the record lines have, so that names, units, limits and calibration stand over their data. One time
// column (kinds 0 to 3) keeps the lines as they are.
TEST_F(ConvertTest, PerChannelLinesStandOverTheirData) {
  WriteDataFile(in, [](TDataFile& df) {
    Block(df, cBLOCK_STARTTIME, [](TDataFile& d) { d.WriteDouble(SampleStart()); });
    Block(df, cBLOCK_MODUL, [](TDataFile& d) {
      d.WriteString("LOG1");
      d.WriteString("LOG1");
    });
    Block(df, cBLOCK_ID, [](TDataFile& d) {
      for (int i = 0; i < 4; ++i) d.WriteWord(1);
    });
    Block(df, cBLOCK_CHANNEL, [](TDataFile& d) {
      d.WriteString("A");
      d.WriteString("B");
    });
    Block(df, cBLOCK_UNIT, [](TDataFile& d) {
      d.WriteString("u");
      d.WriteString("v");
    });
    Block(df, cBLOCK_NAME, [](TDataFile& d) {
      d.WriteString("n");
      d.WriteString("m");
    });
    Block(df, cBLOCK_TIMEDELAY, [](TDataFile& d) {
      d.WriteDouble(1);
      d.WriteDouble(2);
    });
    Block(df, cBLOCK_LIMITS, [](TDataFile& d) {
      for (int i = 0; i < 2; ++i) {
        d.WriteWord(1);
        d.WriteWord(1);
        d.WriteSingle(5.0f);
        d.WriteSingle(6.0f);
      }
    });
    Block(df, cBLOCK_CALIBRATION, [](TDataFile& d) {
      for (int i = 0; i < 2; ++i) {
        d.WriteWord(1);
        d.WriteString("c");
        d.WriteDouble(0);
        for (int k = 0; k < 4; ++k) d.WriteSingle(1.0f);
      }
    });
    Block(df, cBLOCK_DATA, [](TDataFile& d) {
      d.WriteDouble(Seconds(1));
      d.WriteSingle(1.0f);
      d.WriteSingle(2.0f);
    });
  });
  const struct {
    int kind;
    const char* channelLine;
    const char* dataLine;
  } cases[] = {
      {tcTemplate, "TIME;A;B", "1;1.000;2.000"},
      {tcSeconds, "TIME;A;B", "1.000000;1.000;2.000"},
      {tcDateTimeMs, "TIME;A;B", "2013-05-21 12:00:01.000;1.000;2.000"},
      {tcDateTime, "TIME;A;B", "2013-05-21 12:00:01;1.000;2.000"},
      {tcDateAndTime, "TIME;;A;B", "2013-05-21;12:00:01;1.000;2.000"},
      {tcDateTimeAndMs, "TIME;;;A;B", "2013-05-21;12:00:01;000;1.000;2.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    TConvertSetup setup = BaseSetup();
    setup.Options.iTimeColumn = c.kind;
    const TRun run = Convert(in, out, setup);
    ASSERT_EQ(run.Result, cRESULT_CONVERTED);
    EXPECT_EQ(SectionLines(run.Text, "*CHANNEL").value(1), QByteArray(c.channelLine));
    ASSERT_EQ(DataLines(run.Text).value(0), QByteArray(c.dataLine));
    // Every per-channel line has the record line's fields, and its last two fields are the two channels'.
    const qsizetype fields = QByteArray(c.dataLine).count(';') + 1;
    QList<QByteArray> perChannel;
    for (const char* header : {"*MODUL", "*CHANNEL", "*UNIT", "*NAME", "*TIMEDELAY", "*LIMITS", "*CALIBRATION"}) {
      const QList<QByteArray> lines = SectionLines(run.Text, header);
      for (qsizetype i = 1; i < lines.size(); ++i) perChannel << lines[i];
    }
    ASSERT_EQ(perChannel.size(), 16);  // NAME and ID, TIME, s, NAME, s, four limit lines, six calibration lines
    for (const QByteArray& line : perChannel) EXPECT_EQ(line.count(';') + 1, fields) << line.toStdString();
  }
}

// An input that ends inside its compressed data, or with a block longer than what follows, keeps what could be
// read in the text but is reported as damaged with 1000, never as converted.
TEST_F(ConvertTest, DamagedInputIsReportedAndKeepsWhatWasRead) {
  WriteDataFile(in, [](TDataFile& df) {
    WriteChannelBlocks(df, 1);
    TRecordBlockWriter w(df);
    for (int r = 0; r < 20000; ++r) {
      w.BeginRecord(Seconds(r));
      w.AddValue(float(r % 977) * 0.37f);
      w.EndRecord();
    }
    w.Finish();
  });
  const tz8::test::Bytes whole = tz8::test::ReadFileBytes(in);
  const QString cut = Path("cut.qlg");
  tz8::test::WriteFileBytes(cut, tz8::test::Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * 2 / 3)));
  tz8::test::Bytes plain = tz8::test::Decompress(whole);
  tz8::test::PutWord(plain, cBLOCK_DATA);  // a block head whose length runs past the end of the data
  tz8::test::PutWord(plain, 4000);
  plain.insert(plain.end(), 100, 0);
  const QString longBlock = Path("long.qlg");
  tz8::test::WriteFileBytes(longBlock, tz8::test::Compress(plain));

  const TRun full = Convert(in, out, BaseSetup());
  ASSERT_EQ(full.Result, cRESULT_CONVERTED);
  const qsizetype allRows = DataLines(full.Text).size();
  for (const QString& damaged : {cut, longBlock}) {
    SCOPED_TRACE(damaged.toStdString());
    const TRun run = Convert(damaged, out, BaseSetup());
    EXPECT_EQ(run.Result, cRESULT_NONE);
    EXPECT_EQ(run.FinalAnswers, std::vector<uint32_t>{cRESULT_NONE});
    EXPECT_EQ(run.Status.last(),
              "FEHLER: Eingabedatei [" + damaged + "] ist beschädigt ! Die lesbaren Daten wurden konvertiert.");
    const qsizetype rows = DataLines(run.Text).size();
    EXPECT_GT(rows, 0);
    if (damaged == cut) {
      EXPECT_LT(rows, allRows);
    } else {
      EXPECT_EQ(rows, allRows);  // every record block came before the broken one
    }
  }
}

// The old output stays whole until the new one is complete: a run that cannot write its text (here the file size
// limit) leaves the old file as it was. An output name that is no plain file is refused and left alone.
TEST_F(ConvertTest, OldOutputStaysUntilTheNewOneIsComplete) {
  WriteDataFile(in, [](TDataFile& df) {
    WriteChannelBlocks(df, 1);
    TRecordBlockWriter w(df);
    for (int r = 0; r < 200000; ++r) {
      w.BeginRecord(Seconds(r));
      w.AddValue(float(r));
      w.EndRecord();
    }
    w.Finish();
  });
  QFile old(out);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("the old text\r\n");
  old.close();
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  TRun run = Convert(in, out, BaseSetup());
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(run.Result, cRESULT_OUTPUT_FAILED);
  EXPECT_EQ(run.Text, QByteArray("the old text\r\n"));
  EXPECT_EQ(QDir(dir.path()).entryList({"out.csv*"}, QDir::Files | QDir::Hidden), QStringList{"out.csv"});

  const QString fifo = Path("pipe.csv");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  WriteSampleFile(in);
  QStringList status;
  auto link = std::make_shared<TAnswerLink>([&](uint32_t index, const QString& text) {
    if (index == 0) status << text;
  });
  TConvertThread toPipe(link, in, fifo, BaseSetup());  // run by hand: reading a pipe back would wait for a writer
  EXPECT_EQ(toPipe.Execute(), cRESULT_OUTPUT_FAILED);
  EXPECT_EQ(status, QStringList{"FEHLER: Ausgabedatei [" + fifo + "] kann nicht geöffnet werden !"});
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
