// Numbered device errors: the exception class, its texts in three languages and the shared last-exception text.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Exceptions.h"

using namespace tz8;

namespace {
// Switches the exception texts to one language for a scope and then restores German, the language
// the other tests expect.
struct LanguageGuard {
  explicit LanguageGuard(int language) { SetLanguage(ExceptionTextsTable, language); }
  ~LanguageGuard() { SetLanguage(ExceptionTextsTable, cLANG_GERMAN); }
};
}  // namespace

TEST(EKelda, ConstructorsSetCodeAndMessage) {
  EXPECT_EQ(EKelda(4).iException, 4);
  EXPECT_TRUE(EKelda(4).Message().isEmpty());
  EXPECT_EQ(EKelda(5, QStringLiteral("PurgeComm")).Message(), "PurgeComm");
  EXPECT_STREQ(EKelda(5, QStringLiteral("PurgeComm")).what(), "PurgeComm");
  // The integer form stores the number as the message text.
  EXPECT_EQ(EKelda(15, 1234).Message(), "1234");
}

TEST(DeviceErrorText, CodesInEachLanguage) {
  struct Case {
    int language;
    int code;
    const char* text;
  };
  // The expected strings are UTF-8, including typographic apostrophes and accents, and are
  // compared after QString::fromUtf8.
  const Case cases[] = {
      {cLANG_GERMAN, 2, "Kann seriellen Port nicht öffnen !"},
      {cLANG_ENGLISH, 2, "Cannot open serial port!"},
      {cLANG_FRENCH, 2, "Impossible d’ouvrir le port série !"},
      {cLANG_ENGLISH, 3, "Cancelled by user"},
      {cLANG_ENGLISH, 21, "Cancelled by user"},
      {cLANG_GERMAN, 21, "Abbruch durch Anwender"},
      {cLANG_ENGLISH, 7, "Record is active!\r\nPlease close record first."},
      {cLANG_GERMAN, 15, "Der Logger meldet eine Exception !"},
      {cLANG_FRENCH, 15, "Le Kelda signale une exception !"},
      {cLANG_ENGLISH, 30, "Unknown module version!\r\nPlease install updated Logger software."},
      {cLANG_GERMAN, 42,
       "Der angeschlossene Logger besitzt eine andere Serienummer !\r\nBitte lesen Sie denLogger neu ein !"},
      {cLANG_FRENCH, 42, "Kelda porte  un numéro de série différent !\r\nRenouvelez la lecture du Kelda, SVP !"},
  };
  for (const auto& c : cases) {
    LanguageGuard guard(c.language);
    EXPECT_EQ(GetDeviceErrorText(c.code), QString::fromUtf8(c.text)) << c.language << " " << c.code;
  }
  // Every code that has a text differs from the generic line, and 3 and 21 read alike.
  for (int code : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 21, 22, 30, 31, 32, 41, 42, 43})
    EXPECT_FALSE(GetDeviceErrorText(code).contains("Exception " + QString::number(code))) << code;
  EXPECT_EQ(GetDeviceErrorText(3), GetDeviceErrorText(21));
}

TEST(DeviceErrorText, OtherCodesGiveTheGenericLineAndTheLastException) {
  SetLastExceptionText("x");
  // An unknown code gives the generic line, then "\n\r", then the last exception text; code 0 does
  // the same.
  EXPECT_EQ(GetDeviceErrorText(40), QString("Es ist die Exception 40 aufgetreten !\n\rx"));
  EXPECT_EQ(GetDeviceErrorText(0), QString("Es ist die Exception 0 aufgetreten !\n\rx"));
  // GetGeneralErrorText always uses code 0 and puts an empty "\n\r" line before its own argument,
  // not the last exception text; the French case, which ends in "y" while the last text is "x",
  // shows this.
  EXPECT_EQ(GetGeneralErrorText("x"), QString("Es ist die Exception 0 aufgetreten !\n\r\n\rx"));
  {
    LanguageGuard guard(cLANG_ENGLISH);
    EXPECT_EQ(GetDeviceErrorText(16), QString("Fatal Exception 16 has occurred!\n\rx"));
  }
  {
    LanguageGuard guard(cLANG_FRENCH);
    EXPECT_EQ(GetGeneralErrorText("y"), QString::fromUtf8("L’exception fatale 0 s’est produite !\n\r\n\ry"));
  }
  // Clears the shared text so later tests start with an empty one.
  SetLastExceptionText(QString());
}

TEST(RunCatching, EveryKindOfExceptionBecomesCodeAndMessage) {
  // With no exception the result is an empty optional.
  EXPECT_FALSE(RunCatching([] {}).has_value());
  auto kelda = RunCatching([] { throw EKelda(5, QStringLiteral("WriteFile")); });
  ASSERT_TRUE(kelda);
  EXPECT_EQ(kelda->iCode, 5);
  EXPECT_EQ(kelda->sMessage, "WriteFile");
  auto other = RunCatching([] { throw std::runtime_error("disk full"); });
  ASSERT_TRUE(other);
  EXPECT_EQ(other->iCode, 0);
  EXPECT_EQ(other->sMessage, "disk full");
  auto foreign = RunCatching([] { throw 42; });
  ASSERT_TRUE(foreign);
  EXPECT_EQ(foreign->iCode, 0);
  EXPECT_EQ(foreign->sMessage, "Unknown exception");
}

// Workers write the last exception text while the window reads it; a reader must always see one whole text.
TEST(LastExceptionText, ConcurrentWritersAndReaderSeeWholeTexts) {
  // The two texts differ in length and letter, so a torn read shows up as a text equal to neither.
  const QString a = QString(500, 'a'), b = QString(700, 'b');
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int w = 0; w < 3; ++w)
    writers.emplace_back([&, w] {
      // Each writer alternates between the texts and stops early once the reader has finished.
      for (int i = 0; i < 20000 && !stop; ++i) SetLastExceptionText((i + w) % 2 ? a : b);
    });
  int bad = 0;
  for (int i = 0; i < 20000; ++i) {
    const QString text = GetLastExceptionText();
    // An empty text is allowed, since the reader may run before the first write or after an
    // earlier clear.
    if (!text.isEmpty() && text != a && text != b) ++bad;
  }
  stop = true;
  for (auto& t : writers) t.join();
  EXPECT_EQ(bad, 0);
  SetLastExceptionText(QString());
}
