#include "Format.h"

namespace tz8::csv {

TFormat::TFormat(const QString& sModul, QChar decimalSeparator)
    : sModulName(sModul), FDecimalSeparator(decimalSeparator), FFormatter(QString(), decimalSeparator) {}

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
  // TODO(merge): read through the display-settings model.
  (void)list;
  (void)settingsFile;
}

}  // namespace tz8::csv
