/*
 * Keeps the recent-files list in memory, converts it to and from the ten stored slots, and decides
 * which settings file a newly opened data file takes its display settings from.
 */
#include "RecentFiles.h"

#include <QFileInfo>

#include "Files.h"
#include "KeldaRegSettings.h"

namespace tz8::viewer {

namespace {
bool IsExistingFile(const QString& name) { return !name.isEmpty() && QFileInfo(name).isFile(); }
}  // namespace

void TRecentFiles::AddRecentFile(const QString& Name) {
  // Removing first keeps each name once, so a name already in the list moves to the top instead of
  // appearing twice.
  FItems.removeAll(Name);
  FItems.prepend(Name);
  while (FItems.size() > cMAX) FItems.removeLast();
}

void TRecentFiles::LoadRecentFiles(const TStored& Stored, const std::function<bool(const QString&)>& Exists) {
  FItems.clear();
  for (int i = cMAX - 1; i >= 0; --i) {
    const QString& name = Stored[i];
    // Empty slots are skipped, and duplicate stored names collapse to one entry through
    // AddRecentFile.
    if (name.isEmpty()) continue;
    if (Exists ? Exists(name) : IsExistingFile(name)) AddRecentFile(name);
  }
}

TRecentFiles::TStored TRecentFiles::StoreRecentFiles() const {
  TStored stored;
  // Slots past the list's length stay empty strings.
  for (int i = 0; i < cMAX && i < FItems.size(); ++i) stored[i] = FItems[i];
  return stored;
}

QString DisplaySettingsFileName(const QString& DataFile, const QString& TemplateExt) {
  return ReplaceFileExt(DataFile, TemplateExt.isEmpty() ? QStringLiteral(".mse") : TemplateExt);
}

QString DisplaySettingsFileName(const QString& DataFile) {
  return DisplaySettingsFileName(DataFile, RegGeneral.sRegTemplateExt);
}

TSettingsSource ChooseDisplaySettings(const QString& DataFile, const QString& TemplateExt, const QString& TemplateFile,
                                      QString& Chosen) {
  const QString own = DisplaySettingsFileName(DataFile, TemplateExt);
  if (IsExistingFile(own)) {
    Chosen = own;
    return TSettingsSource::ssOwnFile;
  }
  // An empty template name fails IsExistingFile, so it falls through to the defaults and Chosen is
  // cleared.
  if (IsExistingFile(TemplateFile)) {
    Chosen = TemplateFile;
    return TSettingsSource::ssTemplate;
  }
  Chosen.clear();
  return TSettingsSource::ssDefaults;
}

}  // namespace tz8::viewer
