#pragma once
// Small data files of hand-made curves for the viewer's calculation, report and hand-over tests: each curve names
// its logger, channel and unit and lists its points (seconds, value); a record holds every curve's value at its
// time, or "no value" for a curve without a point there. The file is loaded into a model as the window does it
// (every curve shown on the left axis).
#include <QString>
#include <cmath>
#include <map>
#include <vector>

#include "ViewCalc.h"
#include "ViewerFixtures.h"

namespace tz8::test {

struct TCurveData {
  QString Modul = QStringLiteral("LOG1");
  QString Channel;
  QString Unit;
  std::vector<std::pair<double, double>> Points;  // seconds, value (NaN: a gap point)
  TFixtureWriter::Limit Limit{0, 0, 0, 0};
};

inline void WriteCurvesFile(const QString& path, const std::vector<TCurveData>& curves, double startDays = 9000) {
  TFixtureWriter w(path);
  std::vector<QString> moduls, names, channels, units;
  std::vector<TFixtureWriter::Limit> limits;
  std::map<double, std::vector<uint32_t>> records;
  for (size_t c = 0; c < curves.size(); ++c) {
    moduls.push_back(curves[c].Modul);
    names.push_back(QStringLiteral("Box"));
    channels.push_back(curves[c].Channel);
    units.push_back(curves[c].Unit);
    limits.push_back(curves[c].Limit);
    for (const auto& [s, v] : curves[c].Points) {
      auto& bits = records[s];
      bits.resize(curves.size(), cNOVALUE_BITS);
      bits[c] = std::isnan(v) ? cGAP_BITS : Bits(static_cast<float>(v));
    }
  }
  w.Creator("tz8_reader.exe").StartTime(startDays);
  w.Strings(cBLOCK_MODUL, moduls).Strings(cBLOCK_NAME, names).Strings(cBLOCK_CHANNEL, channels);
  w.Strings(cBLOCK_UNIT, units).Limits(limits);
  std::vector<TFixtureWriter::Record> block;
  for (auto& [s, bits] : records) {
    bits.resize(curves.size(), cNOVALUE_BITS);
    block.push_back({s / 86400, bits});
    if (block.size() == 500) {
      w.Records(block);
      block.clear();
    }
  }
  if (!block.empty()) w.Records(block);
  w.Close();
}

// Loads the file into the model and shows every curve on the left axis; true when it loaded.
inline bool LoadCurves(viewer::TDataBase& db, const QString& path) {
  db.Repaint(false);
  db.SetsFilename(path);
  if (LoadToEnd(db) != viewer::cFILE_RESULT_READ) return false;
  db.DeleteEmptyCurves();
  db.CheckExtView();
  db.Ini_CreateOriginalNames();
  for (int c = 0; c < db.Curve_Count(); ++c) db.Curve_AxisSet(c, 1);
  db.Ini_Store(-1);
  db.Repaint(true);
  return true;
}

// Computes the statistics and the limit times of the shown curves over the visible range, as the statistics and
// limit-time windows do before a report (their texts go into the display settings' curves).
inline void ComputeStatisticsAndLimits(viewer::TDataBase& db) {
  viewer::TViewCalcStatistics stats;
  stats.DataBase = &db;
  stats.ReCalc();
  viewer::TViewCalcLimit limits;
  limits.DataBase = &db;
  limits.ReCalc();
}

}  // namespace tz8::test
