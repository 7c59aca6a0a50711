#pragma once
// The number formats of one conversion: item 0 for the time column, then one item per module string of the data
// file's block 3, in order. Each item may take its format (and item 0 the time display type) from the data file's
// own display-settings file or the template.
#include <QString>
#include <stdexcept>
#include <vector>

#include "NumberFormat.h"

namespace tz8::csv {

class TFormat {
 public:
  explicit TFormat(const QString& sModul = QString(), QChar decimalSeparator = u'.');

  QString sModulName;
  QString sChannelName;
  int nXType = 0;  // item 0: time display type of the bottom axis (1 elapsed time, 2 date and time)

  const QString& Format() const { return FFormatter.Pattern(); }
  void SetFormat(const QString& sFormat);
  // The value with this item's format, as Windows-1252 bytes.
  void Append(double value, std::string& out) const { FFormatter.Append(value, out); }

 private:
  QChar FDecimalSeparator;
  TFloatFormatter FFormatter;
};

// The error of an item index beyond the list.
class EListIndexError : public std::out_of_range {
 public:
  explicit EListIndexError(int index);
};

class TFormatList {
 public:
  void Add(const TFormat& item) { FItems.push_back(item); }
  // Throws EListIndexError for an index outside the list.
  TFormat& GetItem(int index);
  const TFormat& GetItem(int index) const;
  int Count() const { return int(FItems.size()); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<TFormat> FItems;
};

// Loads the formats from a display-settings file: one curve per channel item (module and channel name) is matched
// against the file's curve sections; each channel item takes its curve's format, item 0 the bottom axis's time
// display type and format. Items without a matching curve get an empty format.
void LoadFormatsFromFile(TFormatList& list, const QString& settingsFile);

}  // namespace tz8::csv
