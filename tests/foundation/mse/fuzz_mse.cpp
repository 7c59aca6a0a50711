// Fuzz entry point of the display-settings (".mse") reader. The input is the text of a settings file. It is read
// the three ways the suite reads such files (curve sections, calc sections, then the whole settings matched to
// those curves) and written back (settings file and calc file). Property: what is written reads back the same,
// so reading a written file and writing it again gives the same bytes (the settings file when each curve finds
// its own section again, see ReadAndWrite).
#include <QFile>
#include <QPair>
#include <QSet>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "MseSettings.h"

using namespace tz8;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the curves and the settings from `from` and the calcs from `fromCalc` into fresh settings, then writes the
// settings file `settings` and the calc file `calc` (both new). True when every curve has a module and a channel
// name and no two curves share both: only then does a curve find its own section again when the written file is
// opened over those curves (otherwise it takes the look of the first section that fits, by design).
bool ReadAndWrite(const QString& from, const QString& fromCalc, const QString& settings, const QString& calc) {
  QFile::remove(settings);
  QFile::remove(calc);
  TMseSettings mse;
  mse.OpenCurveFile(from);
  mse.OpenCalcFile(fromCalc);
  mse.OpenFile(from);
  fuzz::CheckProperty(mse.SaveFile(settings), "the settings file is written");
  fuzz::CheckProperty(mse.SaveCalcFile(calc), "the calc file is written");
  QSet<QPair<QString, QString>> names;
  for (int i = 0; i < mse.CurveList.Count(); ++i) {
    const TMseSettingsCurve& curve = *mse.CurveList.Items(i);
    if (curve.sModulName.Value.isEmpty() || curve.sChannelName.Value.isEmpty()) return false;
    names.insert({curve.sModulName.Value, curve.sChannelName.Value});
  }
  return names.size() == mse.CurveList.Count();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const QString input = fuzz::FuzzFilePath(QStringLiteral("in.mse"));
  const QString a = fuzz::FuzzFilePath(QStringLiteral("a.mse")), aCalc = fuzz::FuzzFilePath(QStringLiteral("a.calc"));
  const QString b = fuzz::FuzzFilePath(QStringLiteral("b.mse")), bCalc = fuzz::FuzzFilePath(QStringLiteral("b.calc"));
  if (!fuzz::WriteFuzzFile(input, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) return 0;

  const bool ownSections = ReadAndWrite(input, input, a, aCalc);
  // The second generation: the settings file carries the curves, the calc file the calcs.
  ReadAndWrite(a, aCalc, b, bCalc);
  const QByteArray first = ReadAll(a), second = ReadAll(b);
  if (ownSections)
    fuzz::CheckProperty(first == second, "a written settings file reads back the same", first + "\n----\n" + second);
  const QByteArray firstCalc = ReadAll(aCalc), secondCalc = ReadAll(bCalc);
  fuzz::CheckProperty(firstCalc == secondCalc, "a written calc file reads back the same",
                      firstCalc + "\n----\n" + secondCalc);
  return 0;
}
