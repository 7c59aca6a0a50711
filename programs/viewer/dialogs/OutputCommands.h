#pragma once
// The output commands of the viewer's main window that need no page of their own: chart images (BMP, JPEG), the
// direct print of the chart, and the two time-window commands that hand the work to the cutter.
#include <QRect>
#include <QString>
#include <functional>

#include "CutterHandOver.h"
#include "MseSettings.h"

class QPrinter;
class QSize;
class QWidget;

namespace tz8::chart {
class TChartWidget;
}

namespace tz8::viewer {

class TDataBase;

// Images of the chart at its size on the screen; false when the file was not written.
bool SaveChartBmp(chart::TChartWidget& chart, const QString& fileName);
// JPEG in colour at quality 100.
bool SaveChartJpeg(chart::TChartWidget& chart, const QString& fileName);

// The commands: the save dialog with the data file's name changed to ".bmp" / ".jpg" as proposal; on OK the image
// is written (a failure is reported).
void GUI_FileExportBmp(TDataBase& db, chart::TChartWidget& chart);
void GUI_FileExportJpeg(TDataBase& db, chart::TChartWidget& chart);

// The margins the chart is printed with: proportional margins when the chart's proportional flag is set, else the
// chart's print margins.
TMseRectValue EffectiveMargins(const TDataBase& db, int pageWidth, int pageHeight, const QSize& chartSize);

// Prints the chart on one page stretched into the rectangle of the margins. setPrintColors (when given) switches
// the cursors to their print colour (true) and back (false) around the drawing. Empty when printed, else what
// failed.
QString PrintChartDirect(QPrinter& printer, chart::TChartWidget& chart, const TDataBase& db,
                         const std::function<void(bool)>& setPrintColors = {});

// Which time-window commands the tools beside the viewer allow (checked once at window creation): saving needs
// the cutter, the text export the cutter and the CSV converter.
bool SaveAsAvailable();
bool ExportTextAvailable();

// The time-window commands: the save dialog (data file name preset / ".csv" proposal), then the hand-over to the
// cutter beside the viewer. A cutter that cannot be started is reported and nothing is written. GUI_FileSaveAs
// refuses the open file itself as output (any spelling of its name) with the cutter's text for it, starts nothing
// and writes nothing; it clears modified once the cutter runs and the display settings of the new file are written.
void GUI_FileSaveAs(TDataBase& db, bool& modified, const TProgramStarter& start = DefaultProgramStarter());
void GUI_FileExportText(TDataBase& db, const TProgramStarter& start = DefaultProgramStarter());

}  // namespace tz8::viewer
