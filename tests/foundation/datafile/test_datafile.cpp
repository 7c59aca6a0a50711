// The data-file container: file bytes, item encodings, header check, block copy, time check, and the file
// handling of writers and readers (locks, atomic replacement, errors).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <limits>

#include "DataFile.h"
#include "DataFileTestUtil.h"
#include "FileSizeLimit.h"
#include "KeldaRegSettings.h"
#include "QStringPrinter.h"
#include "SaveFile.h"

using namespace tz8;
using namespace tz8::test;

namespace {

// Declared here so the tests above its definition can call it. It is defined near the end of the
// file, next to the size-limit tests.
void WriteNoise(TDataFile& df, int blocks);

// Each test gets a fresh temporary folder through FDir. File names can therefore repeat across
// tests, and folder listings see only what the current test left.
class DataFileTest : public ::testing::Test {
 protected:
  // Builds a path inside the test's temporary folder; the file need not exist.
  QString Path(const QString& name) const { return FDir.filePath(name); }
  QTemporaryDir FDir;
};

// Writes one block with the given items after the header and answers the file's decompressed bytes.
template <typename Fill>
Bytes WriteOneBlock(const QString& path, uint16_t type, Fill fill) {
  // The file appears under path only after Close, so the read below sees the complete result.
  auto df = TDataFile::CreateSave(path);
  df->NewBlock(type);
  fill(*df);
  df->WriteBlock();
  df->Close();
  // Decompressing lets callers compare the plain block stream, header block included, instead of
  // compressed output.
  return Decompress(ReadFileBytes(path));
}

}  // namespace

TEST_F(DataFileTest, HeaderOnlyFileHasFixedBytes) {
  const QString path = Path("h.qlg");
  auto df = TDataFile::CreateSave(path);
  df->NewBlock(8);
  df->WriteBlock();  // an empty block adds nothing
  df->Close();

  const Bytes file = ReadFileBytes(path);
  // The first two bytes are the zlib stream head. Everything after them is compared only once
  // decompressed.
  ASSERT_GE(file.size(), 2u);
  EXPECT_EQ(file[0], 0x78);
  EXPECT_EQ(file[1], 0x01);
  const Bytes expected = {0x00, 0x00, 0x0F, 0x00, 0x09, 0x00, 0x54, 0x52, 0x45, 0x4D,
                          0x41, 0x4C, 0x56, 0x49, 0x58, 0x01, 0x00, 0x00, 0x00};
  // The stream holds only the header block; the empty type-8 block left no trace.
  EXPECT_EQ(Decompress(file), expected);

  auto in = TDataFile::CreateLoad(path);
  EXPECT_TRUE(in->IsLoadOk(false));
  EXPECT_FALSE(in->ReadBlock());
}

TEST_F(DataFileTest, ItemEncodings) {
  struct Case {
    const char* name;
    std::function<void(TDataFile&)> write;
    Bytes payload;
  };
  // Numbers are stored little-endian without padding. For example, -300 is 0xFED4 in two's
  // complement and is stored D4 FE. Extended 1.0 is the 64-bit mantissa 0x8000000000000000
  // followed by the exponent 0x3FFF. A String is a two-byte length and then the raw bytes, so
  // "AB\xE4" gives 03 00 41 42 E4 and the empty string gives only 00 00.
  const Case cases[] = {
      {"Longint", [](TDataFile& d) { d.WriteLongint(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"Smallint", [](TDataFile& d) { d.WriteSmallint(-300); }, {0xD4, 0xFE}},
      {"Word", [](TDataFile& d) { d.WriteWord(0xABCD); }, {0xCD, 0xAB}},
      {"Single", [](TDataFile& d) { d.WriteSingle(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
      {"Double", [](TDataFile& d) { d.WriteDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {"Extended", [](TDataFile& d) { d.WriteExtended(1.0L); }, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {"Extended -2.5", [](TDataFile& d) { d.WriteExtended(-2.5L); }, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}},
      {"Extended 0", [](TDataFile& d) { d.WriteExtended(0.0L); }, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"String", [](TDataFile& d) { d.WriteString("AB\xE4"); }, {0x03, 0x00, 0x41, 0x42, 0xE4}},
      {"String empty", [](TDataFile& d) { d.WriteString(""); }, {0x00, 0x00}},
  };
  for (const Case& c : cases) {
    // The expected stream is the header block followed by one block of type 0x1234 that holds
    // exactly the case's payload.
    Bytes expected = HeaderOnlyStream();
    PutBlock(expected, 0x1234, c.payload);
    // All cases reuse one path, and CreateSave replaces the previous case's file, so no case sees
    // another case's bytes.
    EXPECT_EQ(WriteOneBlock(Path("items.qlg"), 0x1234, c.write), expected) << c.name;
  }
}

TEST_F(DataFileTest, ItemsReadBackInOrder) {
  const QString path = Path("items.qlg");
  // EXPECT_EQ compares these exactly, so the 10-byte form must bring back every bit of a tiny
  // value, a huge value, a repeating fraction and zero.
  const long double extendedValues[] = {1.0L, -2.5L, 1e-300L, 3.0e4000L, 1.0L / 3.0L, 0.0L};
  WriteOneBlock(path, 7, [&](TDataFile& d) {
    // The minimum int32 checks that the sign bit survives the four-byte form.
    d.WriteLongint(std::numeric_limits<int32_t>::min());
    d.WriteSmallint(-1);
    // 65535 is the largest Word and must come back unsigned.
    d.WriteWord(65535);
    d.WriteSingle(-0.125f);
    d.WriteDouble(36526.5);
    for (long double e : extendedValues) d.WriteExtended(e);
    d.WriteString("");
    d.WriteString(" padded ");
  });
  auto df = TDataFile::CreateLoad(path);
  ASSERT_TRUE(df->IsLoadOk(false));
  ASSERT_TRUE(df->ReadBlock());
  // Items must be read back in the order they were written.
  EXPECT_EQ(df->BlockType(), 7);
  EXPECT_EQ(df->ReadLongint(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(df->ReadSmallint(), -1);
  EXPECT_EQ(df->ReadWord(), 65535);
  EXPECT_EQ(df->ReadSingle(), -0.125f);
  EXPECT_EQ(df->ReadDouble(), 36526.5);
  for (long double e : extendedValues) EXPECT_EQ(df->ReadExtended(), e);
  EXPECT_EQ(df->ReadString(), QByteArray(" "));  // empty reads back as one blank
  EXPECT_EQ(df->ReadString(), QByteArray(" padded "));
  // After the last item, the read position stands exactly at the end of the payload.
  EXPECT_EQ(df->BlockPos(), df->BlockSize());
  // Reading past the payload is the caller's error.
  EXPECT_THROW(df->ReadWord(), EDataFileError);
  EXPECT_FALSE(df->ReadBlock());
}

TEST_F(DataFileTest, ExtendedInfinityNanAndDenormal) {
  const QString path = Path("ext.qlg");
  WriteOneBlock(path, 1, [](TDataFile& d) {
    d.WriteExtended(std::numeric_limits<long double>::infinity());
    d.WriteExtended(-std::numeric_limits<long double>::infinity());
    // NaN never compares equal to itself, so it is checked below with isnan instead of EXPECT_EQ.
    d.WriteExtended(std::numeric_limits<long double>::quiet_NaN());
    d.WriteExtended(std::numeric_limits<long double>::denorm_min());
  });
  auto df = TDataFile::CreateLoad(path);
  ASSERT_TRUE(df->IsLoadOk(false));
  ASSERT_TRUE(df->ReadBlock());
  EXPECT_EQ(df->ReadExtended(), std::numeric_limits<long double>::infinity());
  EXPECT_EQ(df->ReadExtended(), -std::numeric_limits<long double>::infinity());
  EXPECT_TRUE(std::isnan(df->ReadExtended()));
  EXPECT_EQ(df->ReadExtended(), std::numeric_limits<long double>::denorm_min());
}

TEST_F(DataFileTest, HeaderCheck) {
  struct Case {
    const char* name;
    Bytes stream;
    bool normal;
    bool internal;
  };
  // Wraps a payload in a block of the given type (default 0) with no file header in front. Each
  // case's stream is then exactly the candidate header block.
  auto block0 = [](const Bytes& payload, uint16_t type = 0) {
    Bytes b;
    PutBlock(b, type, payload);
    return b;
  };
  // A valid header payload plus one extra byte; it shows that the header length must match
  // exactly.
  Bytes longer = HeaderPayload();
  longer.push_back(0);
  // The normal header passes in both modes, and the internal magic passes only in internal mode.
  // The two numbers given to HeaderPayload do not change the result. Another letter case, letter,
  // block type or length, a shorter string, or an empty stream fails in both modes.
  const Case cases[] = {
      {"normal", block0(HeaderPayload()), true, true},
      {"other words", block0(HeaderPayload("TREMALVIX", 7, 9)), true, true},
      {"internal magic", block0(HeaderPayload("TALMERIXO")), false, true},
      {"other case", block0(HeaderPayload("tremalvix")), false, false},
      {"other magic", block0(HeaderPayload("TREMALVIY")), false, false},
      {"other type", block0(HeaderPayload(), 1), false, false},
      {"other length", block0(longer), false, false},
      {"short string", block0(HeaderPayload("TREMALVI", 1, 0)), false, false},
      {"no blocks", {}, false, false},
  };
  for (const Case& c : cases) {
    const QString path = Path("header.qlg");
    // The stream is compressed here by hand, so the check runs on exactly these bytes.
    WriteFileBytes(path, Compress(c.stream));
    // Each file is loaded once per mode, because IsLoadOk takes the mode as its argument.
    for (bool internal : {false, true}) {
      auto df = TDataFile::CreateLoad(path);
      EXPECT_EQ(df->IsLoadOk(internal), internal ? c.internal : c.normal) << c.name << " internal " << internal;
    }
  }
}

TEST_F(DataFileTest, InternalModeComesFromTheSuiteSettings) {
  Bytes stream;
  PutBlock(stream, 0, HeaderPayload("TALMERIXO"));
  const QString path = Path("internal.qlg");
  WriteFileBytes(path, Compress(stream));
  std::vector<QString> shown;
  // The hook collects defect messages instead of showing them, so the test can count them.
  SetDefectMessageHook([&](const QString& s) { shown.push_back(s); });
  // The argument-free IsLoadOk takes the mode from iRegIntern, and so does the two-argument
  // CheckFileTime. Only cINTERNAL_MODE_CODE turns internal mode on.
  for (int code : {0, cINTERNAL_MODE_CODE}) {
    RegGeneral.iRegIntern = code;
    EXPECT_EQ(TDataFile::CreateLoad(path)->IsLoadOk(), code == cINTERNAL_MODE_CODE);
    // The flag is re-armed on each pass. A single entry in shown then proves that only the
    // internal pass displayed the message.
    DefectMessageArmed = true;
    EXPECT_FALSE(CheckFileTime(2, -3.0));
    EXPECT_TRUE(CheckFileTime(2, 3.0));
  }
  // The setting and the hook are global, so both are reset to keep later tests in normal mode and
  // silent.
  RegGeneral.iRegIntern = 0;
  SetDefectMessageHook(nullptr);
  EXPECT_EQ(shown, std::vector<QString>{"Kelda file is defect ! [2]"});
}

TEST_F(DataFileTest, BlocksOfAnyTypeAreDeliveredInOrder) {
  const QString path = Path("blocks.qlg");
  {
    auto df = TDataFile::CreateSave(path);
    // Types are neither filtered nor merged: an unusual number and a repeated type each come back
    // as their own block, in write order.
    for (uint16_t type : {2, 999, 8, 8}) {
      df->NewBlock(type);
      df->WriteWord(type);
      df->WriteBlock();
    }
    df->Close();
  }
  auto df = TDataFile::CreateLoad(path);
  ASSERT_TRUE(df->IsLoadOk(false));
  // Each payload is its type written as a Word; for example, 999 = 0x03E7 is stored E7 03.
  const std::vector<TReadBlock> expected = {{2, {2, 0}}, {999, {0xE7, 0x03}}, {8, {8, 0}}, {8, {8, 0}}};
  EXPECT_EQ(ReadAllBlocks(*df), expected);
}

TEST_F(DataFileTest, CopyBlockTakesTheWholePayload) {
  const QString src = Path("src.qlg");
  WriteOneBlock(src, 11, [](TDataFile& d) {
    d.WriteWord(1);
    d.WriteWord(2);
    d.WriteSingle(3.5f);
  });
  auto in = TDataFile::CreateLoad(src);
  ASSERT_TRUE(in->IsLoadOk(false));
  ASSERT_TRUE(in->ReadBlock());
  EXPECT_EQ(in->ReadWord(), 1);  // some items already read

  const QString dst = Path("dst.qlg");
  auto out = TDataFile::CreateSave(dst);
  out->NewBlock(3);
  out->WriteWord(77);  // replaced by the copy
  // CopyBlock takes the source's type and its whole payload, whatever the source's read position.
  // It drops what out already held and leaves both read positions at the end of the payload.
  out->CopyBlock(*in);
  EXPECT_EQ(out->BlockType(), 11);
  // 8 bytes = two Words of 2 bytes plus one Single of 4.
  EXPECT_EQ(out->BlockSize(), 8);
  EXPECT_EQ(out->BlockPos(), 8);
  EXPECT_EQ(in->BlockPos(), in->BlockSize());
  out->WriteWord(4);  // appends after the copy
  out->WriteBlock();
  out->Close();

  Bytes expected = HeaderOnlyStream();
  // 3.5f is 0x40600000, stored 00 00 60 40. The closing 4, 0 is the Word appended after the copy.
  PutBlock(expected, 11, {1, 0, 2, 0, 0, 0, 0x60, 0x40, 4, 0});
  EXPECT_EQ(Decompress(ReadFileBytes(dst)), expected);
}

TEST_F(DataFileTest, CheckFileTimeLimits) {
  // Disarmed, so the failing times in this table show no message.
  DefectMessageArmed = false;
  struct Case {
    double time;
    bool ok;
  };
  // Times from 0 to 36500 inclusive pass, and -0.0 passes because it compares equal to 0. Negative
  // values, values above 36500, NaN and infinity fail.
  const Case cases[] = {
      {0.0, true},      {36500.0, true},       {1.5, true},  {-0.5, false},
      {36500.5, false}, {std::nan(""), false}, {-0.0, true}, {std::numeric_limits<double>::infinity(), false}};
  for (const Case& c : cases) EXPECT_EQ(CheckFileTime(1, c.time, true), c.ok) << c.time;
}

TEST_F(DataFileTest, DefectMessageOnlyOncePerLoadAndOnlyInInternalMode) {
  std::vector<QString> shown;
  SetDefectMessageHook([&](const QString& s) { shown.push_back(s); });

  // Only the first failure while armed shows a message, and it disarms the flag; the failure for
  // id 4 stays silent.
  DefectMessageArmed = true;
  EXPECT_FALSE(CheckFileTime(3, -1.0, true));
  EXPECT_FALSE(CheckFileTime(4, -1.0, true));
  EXPECT_FALSE(DefectMessageArmed);
  DefectMessageArmed = true;  // the next load
  EXPECT_TRUE(CheckFileTime(5, 1.0, true));
  EXPECT_TRUE(DefectMessageArmed);  // a good time leaves the flag alone
  // A negative id gives the message without the bracketed number.
  EXPECT_FALSE(CheckFileTime(-1, std::nan(""), true));
  DefectMessageArmed = true;
  EXPECT_FALSE(CheckFileTime(6, 40000.0, false));  // not internal: silent, but the flag is used up
  EXPECT_FALSE(DefectMessageArmed);

  const std::vector<QString> expected = {"Kelda file is defect ! [3]", "Kelda file is defect !"};
  EXPECT_EQ(shown, expected);
  SetDefectMessageHook(nullptr);
}

TEST_F(DataFileTest, PayloadOverLimitIsRefused) {
  const QString path = Path("big.qlg");
  auto df = TDataFile::CreateSave(path);
  df->NewBlock(8);
  // 65533 characters plus the two-byte string length make 65535 bytes, the most a block may hold.
  // The extra Word below makes 65537.
  const std::string full(65533, 'x');
  df->WriteString(full);  // 65535 bytes: the largest block
  df->WriteBlock();
  df->NewBlock(8);
  df->WriteString(full);
  df->WriteWord(1);  // 65537 bytes
  EXPECT_THROW(
      {
        try {
          df->WriteBlock();
        } catch (const EDataFileError& e) {
          // The kind separates an overlong block from file errors. Rethrowing lets EXPECT_THROW
          // see the exception as well.
          EXPECT_EQ(e.Kind(), EDataFileError::TKind::BlockTooLong);
          throw;
        }
      },
      EDataFileError);
  EXPECT_EQ(df->BlockSize(), 0);  // the block is dropped, the file goes on
  df->NewBlock(9);
  df->WriteWord(5);
  df->WriteBlock();
  // A 65536-byte string is refused at once, since its length cannot fit the two-byte length field.
  EXPECT_THROW(df->WriteString(std::string(65536, 'y')), EDataFileError);
  df->Close();

  auto in = TDataFile::CreateLoad(path);
  ASSERT_TRUE(in->IsLoadOk(false));
  // Read back, the file holds the full block and then block 9; the refused block left nothing
  // behind.
  ASSERT_TRUE(in->ReadBlock());
  EXPECT_EQ(in->BlockSize(), 65535);
  EXPECT_EQ(in->ReadString().size(), 65533);
  ASSERT_TRUE(in->ReadBlock());
  EXPECT_EQ(in->BlockType(), 9);
  EXPECT_FALSE(in->ReadBlock());
}

// --- files ---

TEST_F(DataFileTest, UnclosedWriterLeavesNoFileAndKeepsTheOldOne) {
  const QString fresh = Path("fresh.qlg");
  {
    auto df = TDataFile::CreateSave(fresh);
    df->NewBlock(2);
    df->WriteDouble(1.0);
    df->WriteBlock();
  }  // destroyed without Close
  // Without Close, the new file never appears under its name.
  EXPECT_FALSE(QFile::exists(fresh));

  const QString old = Path("old.qlg");
  // These three bytes form no data file, so any change made by the unfinished writer would show.
  WriteFileBytes(old, {1, 2, 3});
  {
    auto df = TDataFile::CreateSave(old);
    df->NewBlock(2);
    df->WriteDouble(1.0);
    df->WriteBlock();
  }
  EXPECT_EQ(ReadFileBytes(old), (Bytes{1, 2, 3}));
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList{"old.qlg"});  // no temporary files left
}

TEST_F(DataFileTest, CloseReplacesTheOldFile) {
  const QString path = Path("r.qlg");
  WriteFileBytes(path, Bytes(1000, 0x55));
  auto df = TDataFile::CreateSave(path);
  EXPECT_EQ(ReadFileBytes(path), Bytes(1000, 0x55));  // untouched until Close
  df->Close();
  // Close with no blocks still writes the header block.
  EXPECT_EQ(Decompress(ReadFileBytes(path)), HeaderOnlyStream());
  df->Close();  // a second close does nothing
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList{"r.qlg"});
}

TEST_F(DataFileTest, ReplacedFileKeepsItsPermissions) {
  const QString path = Path("perm.qlg");
  WriteFileBytes(path, {1});
  // Owner read/write plus group read, 0640; the replacement must carry these bits over.
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
  TDataFile::CreateSave(path)->Close();
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  // Only the permission bits are compared; the file-type bits are masked off.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(DataFileTest, WritingThroughASymbolicLinkReplacesTheFileItLeadsTo) {
  const QString real = Path("real.qlg");
  const QString link = Path("link.qlg");
  WriteFileBytes(real, {9});
  ASSERT_TRUE(QFile::link(real, link));
  auto df = TDataFile::CreateSave(link);
  df->Close();
  // The link stays a link; only the file it points to gets the new content.
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Decompress(ReadFileBytes(real)), HeaderOnlyStream());
}

TEST_F(DataFileTest, ReadersShareAWriterHoldsAlone) {
  const QString path = Path("shared.qlg");
  // The "/./" form names the same file through a different string, so the locks must apply to the
  // file itself, not to its name.
  const QString otherName = FDir.path() + "/./shared.qlg";
  TDataFile::CreateSave(path)->Close();

  // Runs an open that must fail, then checks the error kind and that the message says the file is
  // in use.
  auto expectRefused = [](auto make, EDataFileError::TKind kind) {
    try {
      make();
      ADD_FAILURE() << "open succeeded";
    } catch (const EDataFileError& e) {
      EXPECT_EQ(e.Kind(), kind);
      EXPECT_TRUE(e.Message().contains("in use")) << e.what();
    }
  };
  {
    auto r1 = TDataFile::CreateLoad(path);
    auto r2 = TDataFile::CreateLoad(otherName);  // readers share
    EXPECT_TRUE(r1->IsLoadOk(false));
    EXPECT_TRUE(r2->IsLoadOk(false));
    // While readers hold the file, a writer is refused with kind Create.
    expectRefused([&] { TDataFile::CreateSave(otherName); }, EDataFileError::TKind::Create);
  }
  {
    auto w = TDataFile::CreateSave(path);
    // While a writer holds the file, readers are refused with kind Open and other writers with
    // kind Create.
    expectRefused([&] { TDataFile::CreateLoad(otherName); }, EDataFileError::TKind::Open);
    expectRefused([&] { TDataFile::CreateSave(otherName); }, EDataFileError::TKind::Create);
    w->Close();
    auto r = TDataFile::CreateLoad(path);  // free again once the writer is done
    EXPECT_TRUE(r->IsLoadOk(false));
  }
  {
    // A new file does not exist before it is complete: there is nothing to open yet.
    const QString fresh = Path("fresh.qlg");
    auto w = TDataFile::CreateSave(fresh);
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_THROW(TDataFile::CreateLoad(fresh), EDataFileError);
    w->Close();
    EXPECT_TRUE(TDataFile::CreateLoad(fresh)->IsLoadOk(false));
  }
}

// Nothing stands under the target name before the file is complete, not even when the writer is killed; where the
// file system offers unnamed temporary files nothing at all stays behind, elsewhere only the named temporary file.
TEST_F(DataFileTest, KilledWriterLeavesNothingBehind) {
  for (const bool unnamed : {true, false}) {
    TSaveFile::SetUnnamedAllowed(unnamed);
    // The probe only finds out whether unnamed temporary files are offered here; Cancel discards
    // it before the real rounds.
    TSaveFile probe(Path("probe"));
    if (unnamed && !(probe.open(QIODevice::WriteOnly) && probe.IsUnnamed())) continue;  // not offered here
    probe.Cancel();
    for (const TSaveName saveName : {TSaveName::Replace, TSaveName::NextFree}) {
      const QString path = Path("LOG4711_240318_080000.qlg");
      // The writer runs in a child process so it can be killed mid-write without ending the test.
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      // The child never leaves this branch, because SIGKILL ends it first.
      if (child == 0) {
        auto df = TDataFile::CreateSave(path, saveName);
        WriteNoise(*df, 50);  // well past the compressor's buffer: the temporary file has grown
        ::raise(SIGKILL);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status));
      // In neither name mode does the target exist before Close.
      EXPECT_FALSE(QFile::exists(path));
      const QStringList left = QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden);
      if (unnamed) {
        EXPECT_EQ(left, QStringList{});
      } else {
        // In named mode exactly one temporary file remains, named after the target. It is removed
        // so the next round starts with an empty folder.
        ASSERT_EQ(left.size(), 1);
        EXPECT_TRUE(left[0].startsWith("LOG4711_240318_080000.qlg.tmp")) << left[0].toStdString();
        QFile::remove(Path(left[0]));
      }
    }
  }
  TSaveFile::SetUnnamedAllowed(true);
}

// A name the program picked itself is taken when the file is complete; when another writer or program has taken
// it by then, the file moves on to the next free name instead of failing or replacing.
TEST_F(DataFileTest, FreeNameMovesOnWhenTheNameIsTakenMeanwhile) {
  const QString name = Path("auto.qlg");
  // NextFree holds no lock on the name, so the second writer is not refused.
  auto first = TDataFile::CreateSave(name, TSaveName::NextFree);
  auto second = TDataFile::CreateSave(name, TSaveName::NextFree);  // the same name at once: no "in use"
  WriteFileBytes(Path("auto_1.qlg"), {7});                         // another program takes the next one meanwhile
  // The second writer closes first and takes the name. The first then finds auto.qlg and
  // auto_1.qlg taken and moves on to auto_2.qlg.
  second->Close();
  first->Close();
  EXPECT_EQ(second->FileName(), name);
  EXPECT_EQ(first->FileName(), Path("auto_2.qlg"));
  EXPECT_EQ(ReadFileBytes(Path("auto_1.qlg")), Bytes{7});
  for (const QString& written : {name, Path("auto_2.qlg")})
    EXPECT_EQ(Decompress(ReadFileBytes(written)), HeaderOnlyStream()) << written.toStdString();
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"auto.qlg", "auto_1.qlg", "auto_2.qlg"}));
  // The name a user chose replaces the file there.
  auto replacing = TDataFile::CreateSave(Path("auto_1.qlg"));
  // Without NextFree, the chosen name is replaced even though a file exists there.
  replacing->Close();
  EXPECT_EQ(replacing->FileName(), Path("auto_1.qlg"));
  EXPECT_EQ(Decompress(ReadFileBytes(Path("auto_1.qlg"))), HeaderOnlyStream());

  // NumberedFileName inserts _n before the extension of the last path part. A dot in a folder
  // name, or a name without an extension or with only a leading dot, gets _n at the end.
  const std::pair<const char*, const char*> numbered[] = {
      {"/d/LOG1_240318_080000.qlg", "/d/LOG1_240318_080000_3.qlg"},
      {"/d/noext", "/d/noext_3"},
      {"/d.x/noext", "/d.x/noext_3"},
      {"/d/.hidden", "/d/.hidden_3"},
  };
  for (const auto& [in, out] : numbered) EXPECT_EQ(TDataFile::NumberedFileName(in, 3), out);
}

TEST_F(DataFileTest, OpenAndCreateErrors) {
  EXPECT_THROW(TDataFile::CreateLoad(Path("missing.qlg")), EDataFileError);
  EXPECT_THROW(TDataFile::CreateLoad(FDir.path()), EDataFileError);  // a folder is no data file
  EXPECT_THROW(TDataFile::CreateSave(Path("no/such/folder/x.qlg")), EDataFileError);
  EXPECT_THROW(TDataFile::CreateSave(FDir.path()), EDataFileError);
  EXPECT_THROW(TDataFile::CreateSave("/dev/full"), EDataFileError);  // only plain files are written
  EXPECT_THROW(TDataFile::CreateLoad("/dev/zero"), EDataFileError);
  // None of the failed opens left a file behind, not even a temporary one.
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

namespace {
using tz8::test::FileSizeLimit;

// Blocks of numbers that compress badly, so the file grows with them.
void WriteNoise(TDataFile& df, int blocks) {
  // A linear congruential step with unsigned wraparound (modulo 2^32) yields numbers that compress
  // badly. The fixed seed makes every run write the same bytes.
  uint32_t x = 12345;
  for (int b = 0; b < blocks; ++b) {
    df.NewBlock(8);
    // Each block holds 2500 Longints, or 10000 bytes, so 50 blocks carry 500000 bytes of payload.
    for (int i = 0; i < 2500; ++i) df.WriteLongint(static_cast<int32_t>(x = x * 1664525u + 1013904223u));
    df.WriteBlock();
  }
}
}  // namespace

TEST_F(DataFileTest, WriteErrorsAreReportedAndNothingIsPutInPlace) {
  const QString old = Path("old.qlg");
  WriteFileBytes(old, {1, 2, 3});
  // The error shows while blocks are written (the compressed data passes the limit early)...
  {
    // The limit holds only while limit is in scope, so the checks after the block run without it.
    FileSizeLimit limit(64 * 1024);
    auto df = TDataFile::CreateSave(old);
    // 100 blocks are about a million payload bytes, far past 64 KiB.
    EXPECT_THROW(WriteNoise(*df, 100), EDataFileError);
    // Once a write has failed, Close also fails instead of putting the file in place.
    EXPECT_THROW(df->Close(), EDataFileError);
  }
  EXPECT_EQ(ReadFileBytes(old), (Bytes{1, 2, 3}));
  // ...or only in Close, when the last compressed bytes go out.
  const QString fresh = Path("fresh.qlg");
  {
    FileSizeLimit limit(16 * 1024);
    auto df = TDataFile::CreateSave(fresh);
    // 30000 noise bytes are well past 16 KiB, yet these writes return normally.
    WriteNoise(*df, 3);
    try {
      df->Close();
      ADD_FAILURE() << "Close reported success";
    } catch (const EDataFileError& e) {
      // The error has kind Write, and its message names the file that failed.
      EXPECT_EQ(e.Kind(), EDataFileError::TKind::Write);
      EXPECT_TRUE(e.Message().contains("fresh.qlg")) << e.what();
    }
  }
  // The fresh file never appears, and no temporary file remains.
  EXPECT_FALSE(QFile::exists(fresh));
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.qlg"});
}
