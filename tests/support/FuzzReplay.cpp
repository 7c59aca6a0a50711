// Replays a fuzz corpus through its entry point under ctest: every committed input must be read without a crash,
// a hang or a leak of an exception. The corpus folder is compiled in (TZ8_FUZZ_CORPUS).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(FuzzCorpus, EveryInputIsReadCleanly) {
  const QDir dir(QStringLiteral(TZ8_FUZZ_CORPUS));
  const QStringList names = dir.entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(names.isEmpty()) << "no corpus in " << TZ8_FUZZ_CORPUS;
  for (const QString& name : names) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray input = f.readAll();
    SCOPED_TRACE(name.toStdString());
    EXPECT_NO_THROW(
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size())));
  }
}
