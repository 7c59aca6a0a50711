#include "CalcStart.h"

#include <QFileInfo>

#include "Files.h"
#include "MseSettings.h"
#include "WinTools.h"

namespace tz8::calc {

TCalcStart ResolveCommandLine(const QStringList& arguments, TMseSettings& settings, const QString& sTemplateExt,
                              const QString& sTemplateFileSetting) {
  TCalcStart start;
  const QString input = GetSwitchValue(arguments, QStringLiteral("-i:"), QString());
  // Anything under the name but a folder is taken: what is not a plain file (a named pipe, a device) is then
  // refused by the run as no data file, and the program ends instead of waiting in its window.
  const QFileInfo inputInfo(input);
  if (input.isEmpty() || !inputInfo.exists() || inputInfo.isDir()) return start;
  start.sInput = input;
  start.sOutput = GetSwitchValue(arguments, QStringLiteral("-o:"), QString());
  const QString templ = GetSwitchValue(arguments, QStringLiteral("-t:"), QString());
  if (!templ.isEmpty() && IsExistingFile(templ)) settings.OpenCalcFile(templ);
  if (settings.CalcList.Count() == 0) {
    const QString beside = ReplaceFileExt(input, sTemplateExt.isEmpty() ? QStringLiteral(".mse") : sTemplateExt);
    if (IsExistingFile(beside)) settings.OpenCalcFile(beside);
  }
  if (settings.CalcList.Count() == 0 && !sTemplateFileSetting.isEmpty() && IsExistingFile(sTemplateFileSetting))
    settings.OpenCalcFile(sTemplateFileSetting);
  start.bAutoRun = settings.CalcList.Count() > 0;
  return start;
}

}  // namespace tz8::calc
