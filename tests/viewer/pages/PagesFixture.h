#pragma once
// A loaded model for the page tests: a data file written here, loaded through the loading thread and prepared as
// the main window prepares it after a load (empty curves dropped, names made, first curve on the left axis,
// settings taken from the chart and applied, the table at its start). The model's action callback goes to the
// pages given by the test.
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "../ViewerFixtures.h"
#include "Chart.h"
#include "DataBase.h"

namespace tz8::test {

class TLoadedModel {
 public:
  TLoadedModel()
      : FDb(&FChart, [this](int action) {
          if (OnAction) OnAction(action);
        }) {}

  // Loads the file and prepares the model; false when the load failed.
  bool Load(const QString& path) {
    FDb.Repaint(false);  // as the window does: nothing draws the model while the loading thread fills it
    FDb.SetsFilename(path);
    if (LoadToEnd(FDb) != -1) return false;
    FDb.DeleteEmptyCurves();
    FDb.CheckExtView();
    FDb.Ini_CreateOriginalNames();
    if (FDb.Curve_Count() > 0) FDb.Curve_AxisSet(0, 1);
    FDb.Ini_Store(-1);
    FDb.MarksActive = false;
    FDb.Ini_Update();
    FDb.Table_SetFirstRow(0);
    FDb.Repaint(true);
    return true;
  }

  viewer::TDataBase& Db() { return FDb; }
  std::function<void(int)> OnAction;

 private:
  chart::TChart FChart;
  viewer::TDataBase FDb;
};

// A file of `curves` curves of one logger, one record every 10 s: curve c holds c * 1000 + the record number.
// Curve 0 has an upper limit at limit (values above it are out of limits); the others have none.
inline void WriteCountingFile(const QString& path, int records, int curves = 3, float limit = 150) {
  TFixtureWriter w(path);
  w.Creator("tz8_reader.exe").StartTime(4889.25);
  std::vector<QString> moduls, names, channels, units;
  std::vector<TFixtureWriter::Limit> limits;
  for (int c = 0; c < curves; ++c) {
    moduls.push_back(QStringLiteral("LOG1234"));
    names.push_back(QStringLiteral("Box"));
    channels.push_back(QStringLiteral("Ch%1").arg(c + 1));
    units.push_back(c == 0 ? QStringLiteral("°C") : QStringLiteral("V"));
    limits.push_back(c == 0 ? TFixtureWriter::Limit{2, 0, limit, 0} : TFixtureWriter::Limit{0, 0, 0, 0});
  }
  w.Strings(cBLOCK_MODUL, moduls);
  w.Strings(cBLOCK_NAME, names);
  w.Strings(cBLOCK_CHANNEL, channels);
  w.Strings(cBLOCK_UNIT, units);
  w.Limits(limits);
  std::vector<TFixtureWriter::Record> block;
  for (int i = 0; i < records; ++i) {
    std::vector<uint32_t> bits;
    for (int c = 0; c < curves; ++c) bits.push_back(Bits(static_cast<float>(c * 1000 + i)));
    block.push_back({i * 10.0 / 86400, bits});
    if (block.size() == 1000) {
      w.Records(block);
      block.clear();
    }
  }
  if (!block.empty()) w.Records(block);
  w.Close();
}

}  // namespace tz8::test
