/*
 * Builds the number formatters of the format items with each item's decimal separator, checks item
 * indexes, and fills a list's formats from a display-settings file.
 */
#include "Format.h"

#include "MseSettings.h"

namespace tz8::csv {

TFormat::TFormat(const QString& sModul, QChar decimalSeparator)
    : sModulName(sModul), FDecimalSeparator(decimalSeparator), FFormatter(QString(), decimalSeparator) {}

// The new formatter keeps the decimal separator given at construction.
void TFormat::SetFormat(const QString& sFormat) { FFormatter = TFloatFormatter(sFormat, FDecimalSeparator); }

EListIndexError::EListIndexError(int index)
    : std::out_of_range("list index out of bounds (" + std::to_string(index) + ")") {}

TFormat& TFormatList::GetItem(int index) {
  if (index < 0 || index >= Count()) throw EListIndexError(index);
  return FItems[size_t(index)];
}

const TFormat& TFormatList::GetItem(int index) const {
  if (index < 0 || index >= Count()) throw EListIndexError(index);
  return FItems[size_t(index)];
}

void LoadFormatsFromFile(TFormatList& list, const QString& settingsFile) {
  TMseSettings mse;
  // Item 0 is the time column, so curves are added only for items 1 onward, in order: curve i - 1
  // belongs to item i, both here and when the formats are read back after OpenFile.
  for (int i = 1; i < list.Count(); ++i) {
    TMseSettingsCurve* curve = mse.CurveList.Add();
    curve->sModulName.Value = list.GetItem(i).sModulName;
    curve->sChannelName.Value = list.GetItem(i).sChannelName;
  }
  mse.OpenFile(settingsFile);
  for (int i = 1; i < list.Count(); ++i) list.GetItem(i).SetFormat(mse.CurveList.GetItem(i - 1)->sFormat.Value);
  TFormat& time = list.GetItem(0);
  time.nXType = mse.Axes[0].nXType.Value;
  time.SetFormat(mse.Axes[0].sFormat.Value);
}

}  // namespace tz8::csv
