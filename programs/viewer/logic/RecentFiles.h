#pragma once
// The viewer's recent-files list: at most ten full file names, newest first; adding a name drops every entry equal
// to it (case-sensitive) and puts it on top. It is stored as File0..File9 of the viewer's settings; names of files
// that no longer exist are dropped when the list is loaded.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace tz8::viewer {

class TRecentFiles {
 public:
  static constexpr int cMAX = 10;
  using TStored = std::array<QString, cMAX>;

  void AddRecentFile(const QString& Name);
  // File9 down to File0, each existing file added, so File0 ends on top. Exists defaults to "is an existing file".
  void LoadRecentFiles(const TStored& Stored, const std::function<bool(const QString&)>& Exists = {});
  TStored StoreRecentFiles() const;

  const QStringList& Items() const { return FItems; }
  int Count() const { return static_cast<int>(FItems.size()); }

 private:
  QStringList FItems;
};

// The display-settings file of a data file: its name with the template extension (".mse" when none is set); without
// TemplateExt the suite settings' template extension.
QString DisplaySettingsFileName(const QString& DataFile, const QString& TemplateExt);
QString DisplaySettingsFileName(const QString& DataFile);

// Where a freshly loaded file takes its display settings from: its own settings file beside it (the data file's
// name with the template extension), else the template file of the settings, else the model's defaults.
enum class TSettingsSource { ssOwnFile, ssTemplate, ssDefaults };
TSettingsSource ChooseDisplaySettings(const QString& DataFile, const QString& TemplateExt, const QString& TemplateFile,
                                      QString& Chosen);

}  // namespace tz8::viewer
