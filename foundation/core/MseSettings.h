#pragma once
// Display settings of a chart (title, fonts, axes, cursors, print layout, curves, calculated curves, free texts and
// texts pinned to a time), and their ".mse" file (INI text). Every value carries a flag `Valid`: true when it was
// read from a file or set by the program, so a file may hold only part of the settings and a partial file can be
// written.
//
// File layout, in the order SaveFile writes it:
//   [General] Title, ShowName, Foot, ShowTime, OnlineRate, DispTime, DispLimits, ViewCalc, ViewLimit
//   [Font Title] [Font Axes] [Font Legend] [Font Text]: Name, Size, Style
//   [Axis Bottom]: Name, Min, Max, Inc, Format, Grid, Auto, XType; [Axis Left] [Axis Right]: the same without XType
//   [Cursor1] [Cursor2]: Axis, Width, XFormat, YFormat
//   [Print]: Landscape, MarginTop, MarginLeft, MarginRight, MarginBottom, Proportional, CheckBoxes
//   [Text<n>]: Text, X, Y (integers); [TimeText<n>]: Text, X, Y (floating values)
//   [Curve<n>]: ModulName, ChannelName, Title, Axis, Color, Width, Type, Format
//   [Calc<n>]: ModulName, ChannelName, Unit, Formula (calc files only)
// Strings are written in single quotes ('text'), integers in decimal, Booleans as 1 or 0, floating values as the
// 23-character scientific text in single quotes (' 1.50000000000000E+0000'). A section belongs to a numbered
// family when its name begins (with case) with "Curve", "Calc", "Text" or "TimeText"; families are read in file
// order, whatever their numbers.
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "Language.h"

namespace tz8 {

class TIniFile;

struct TMseStr {
  QString Value;
  bool Valid = false;
};
struct TMseInt {
  int Value = 0;
  bool Valid = false;
};
struct TMseBool {
  bool Value = false;
  bool Valid = false;
};
struct TMseDbl {
  double Value = 0.0;
  bool Valid = false;
};
// A rectangle by its four edges.
struct TMseRectValue {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TMseRectValue&) const = default;
};
struct TMseRect {
  TMseRectValue Value;
  bool Valid = false;
};
struct TMseSettingsFont {
  TMseStr Name;
  TMseInt Size;
  TMseInt Style;  // 0 regular, 1 bold, 2 italic, 3 bold italic
};

// One curve of the chart: identified by module and channel name, with its look, limits and the viewer's
// statistics and limit-time results.
class TMseSettingsCurve {
 public:
  TMseStr sModulName, sChannelName, sUnit, sName;
  TMseInt nAxis;   // 0 inactive, 1 left, 2 right
  TMseInt nColor;  // colour 0x00BBGGRR
  TMseInt nWidth;  // 1..10
  TMseInt nType;   // 0 line, 1 line with points, 2 points
  TMseStr sFormat;
  TMseInt LAlarm, LRecord;  // alarm-limit and record-limit mode (as in data-file block 11)
  TMseDbl LValue1, LValue2;
  int LTool1 = 0, LTool2 = 0;
  int ShowCalc = 0;  // statistics shown: 0 nothing, 1 minimum, maximum and mean, 2 also standard deviation
  QString SMin, SMax, SAvg, SStd;
  double Min = 0, Max = 0, Avg = 0, Std = 0;
  bool ShowTime = false;
  QString SAlarmTime, SNormalTime;
  double AlarmTime = 0, NormalTime = 0;
  TMseStr sLoggername, sSNumber;

  // By the alarm-limit mode: 1 below limit 1; 2 above limit 1; 3 between limit 1 and limit 2 (exclusive);
  // 4 below limit 1 or above limit 2; any other mode never.
  bool IsAlarm(double value) const;
  bool IsAlarmLine1() const;  // modes 1..4 draw limit line 1
  bool IsAlarmLine2() const;  // modes 3 and 4 draw limit line 2 too
};

class TMseSettingsAxis {
 public:
  TMseStr sName;
  TMseBool bAuto;
  TMseDbl Min, Max, Inc;
  TMseStr sFormat;
  TMseBool bGrid;
  TMseInt nXType;  // bottom axis only: how times are shown
};

class TMseSettingsCursor {
 public:
  TMseInt nAxis, nWidth;
  TMseStr sFormatX, sFormatY;
};

class TMseText {
 public:
  TMseStr Text;
  TMseInt nPosX, nPosY;
};

class TMseTimeText {
 public:
  TMseDbl x;  // position on the time axis (the viewer: seconds after the file's start time)
  TMseDbl y;  // position on the value axis
  TMseStr text;
};

class TMseCalc {
 public:
  TMseStr sModulName, sChannelName, sUnit, sFormula;
};

// A list that owns its items: deleting, replacing or clearing frees them. An index out of range reads as null and
// is ignored by every change.
template <typename T>
class TMseOwningList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  T* Items(int Index) const { return InRange(Index) ? FItems[static_cast<size_t>(Index)].get() : nullptr; }
  T* GetItem(int Index) const { return Items(Index); }
  // Puts Item at Index, freeing the item it replaces; out of range the item is freed instead.
  void SetItem(int Index, std::unique_ptr<T> Item) {
    if (InRange(Index) && Item) FItems[static_cast<size_t>(Index)] = std::move(Item);
  }
  T* Add(std::unique_ptr<T> Item) {
    if (!Item) return nullptr;
    FItems.push_back(std::move(Item));
    return FItems.back().get();
  }
  T* Add() { return Add(std::make_unique<T>()); }
  void Delete(int Index) {
    if (InRange(Index)) FItems.erase(FItems.begin() + Index);
  }
  void Clear() { FItems.clear(); }

 private:
  bool InRange(int Index) const { return Index >= 0 && Index < Count(); }
  std::vector<std::unique_ptr<T>> FItems;
};

using TMseSettingsCurveList = TMseOwningList<TMseSettingsCurve>;
using TMseCalcList = TMseOwningList<TMseCalc>;
using TMseTextList = TMseOwningList<TMseText>;
using TMseTimeTextList = TMseOwningList<TMseTimeText>;

class TMseSettings {
 public:
  TMseSettings();
  ~TMseSettings();
  TMseSettings(const TMseSettings&) = delete;
  TMseSettings& operator=(const TMseSettings&) = delete;

  // Resets the values to their defaults; the flags `Valid` keep their state.
  void Clear();
  // Deletes and frees the curve at idx; any index out of range is ignored.
  void DeleteCurve(int idx);

  // Reads [General], fonts, axes, cursors, [Print], the texts and time texts, then the curve sections matched to
  // the curves the model already has. A missing file reads as an empty one.
  void OpenFile(const QString& sFileName);
  // Writes every value of those sections (no calc sections). False when the file could not be written.
  [[nodiscard]] bool SaveFile(const QString& sFileName);
  // Appends one new curve per curve section, in file order.
  void OpenCurveFile(const QString& sFileName);
  // Writes the curve sections only, and of them only the valid values.
  [[nodiscard]] bool SaveCurveFile(const QString& sFileName);
  // Appends one new calc per calc section, in file order.
  void OpenCalcFile(const QString& sFileName);
  // Writes the calc sections only.
  [[nodiscard]] bool SaveCalcFile(const QString& sFileName);

  TMseStr& Title() { return FTitle; }
  const TMseStr& Title() const { return FTitle; }
  TMseBool& ShowKeldaname() { return FShowKeldaname; }
  const TMseBool& ShowKeldaname() const { return FShowKeldaname; }
  TMseStr& Foot() { return FFoot; }
  const TMseStr& Foot() const { return FFoot; }
  TMseBool& ShowStarttime() { return FShowStarttime; }
  const TMseBool& ShowStarttime() const { return FShowStarttime; }
  TMseBool& PrintLandscape() { return FPrintLandscape; }
  const TMseBool& PrintLandscape() const { return FPrintLandscape; }
  TMseBool& PrintProportional() { return FPrintProportional; }
  const TMseBool& PrintProportional() const { return FPrintProportional; }
  TMseBool& LegendExt() { return FLegendExt; }
  const TMseBool& LegendExt() const { return FLegendExt; }
  TMseRect& PrintMargins() { return FPrintMargins; }
  const TMseRect& PrintMargins() const { return FPrintMargins; }
  TMseInt& OnlineRate() { return FOnlineRate; }
  const TMseInt& OnlineRate() const { return FOnlineRate; }
  TMseInt& DispTime() { return FDispTime; }
  const TMseInt& DispTime() const { return FDispTime; }
  TMseBool& DispLimits() { return FDispLimits; }
  const TMseBool& DispLimits() const { return FDispLimits; }
  TMseBool& ViewCalc() { return FViewCalc; }
  const TMseBool& ViewCalc() const { return FViewCalc; }
  TMseBool& ViewLimit() { return FViewLimit; }
  const TMseBool& ViewLimit() const { return FViewLimit; }

  std::array<TMseSettingsFont, 4> Fonts;  // 0 title, 1 axes, 2 legend, 3 texts
  TMseSettingsCurveList CurveList;
  std::array<TMseSettingsAxis, 3> Axes;  // 0 bottom (time), 1 left, 2 right
  std::array<TMseSettingsCursor, 2> Cursors;
  TMseCalcList CalcList;
  TMseTextList TextList;
  TMseTimeTextList TimeTextList;

 protected:
  // The INI file during an open or save, else null; the section being read or written.
  std::unique_ptr<TIniFile> FFile;
  QString FSection;
  bool FWriteAll = false;  // write every value, or only the valid ones

  // One value of FSection in FFile. Reads: a missing key gives the default and clears the flag.
  void ReadValue(const QString& key, TMseStr& v, const QString& def);
  void ReadValue(const QString& key, TMseInt& v, int def);
  void ReadValue(const QString& key, TMseBool& v, bool def);
  void ReadValue(const QString& key, TMseDbl& v, double def);
  // Writes: strings, integers and Booleans when FWriteAll or valid; floating values always.
  void WriteValue(const QString& key, const TMseStr& v);
  void WriteValue(const QString& key, const TMseInt& v);
  void WriteValue(const QString& key, const TMseBool& v);
  void WriteValue(const QString& key, const TMseDbl& v);

 private:
  void ReadGeneral();
  void WriteGeneral();
  void ReadTexts();
  void WriteTexts();
  void MatchCurves();
  void WriteCurves();
  void WriteCalcs();
  void ReadCurveLook(TMseSettingsCurve& curve, bool withTitle);
  QStringList FamilySections(const QString& prefix) const;
  void EraseFamily(const QString& prefix);
  bool Flush();

  TMseStr FTitle;
  TMseBool FShowKeldaname;
  TMseStr FFoot;
  TMseBool FShowStarttime;
  TMseBool FPrintLandscape;
  TMseBool FPrintProportional;
  TMseBool FLegendExt;
  TMseRect FPrintMargins;
  TMseInt FOnlineRate;
  TMseInt FDispTime;
  TMseBool FDispLimits;
  TMseBool FViewCalc;
  TMseBool FViewLimit;
};

// The option lists of the curve and template editors, as comma text (items separated by commas and blanks).
extern TResString rsMseAxisSideList;   // "inaktiv,links,rechts"
extern TResString rsMseLineStyleList;  // "Linie,Linie+Punkt,Punkt"
QString GetAxisSideList();
QString GetLineWidthList();
QString GetLineStyleList();
QString GetNumberFormatList();
int ClampAxisSide(int n);   // 0..2
int ClampLineWidth(int n);  // 1..10
int ClampLineStyle(int n);  // 0..2, anything else 0

// The items of a comma text: commas and blanks separate items, double quotes hold an item with either.
QStringList CommaTextToList(const QString& text);

// Adds the text to the items when no item equals it, so a stored format or name stays selectable. Works with a
// string list and with any combo box (count, itemText, addItem).
void AddMissingComboItem(QStringList& items, const QString& text);
template <typename TComboBox>
void AddMissingComboItem(TComboBox& combo, const QString& text) {
  for (int i = 0; i < combo.count(); ++i)
    if (combo.itemText(i) == text) return;
  combo.addItem(text);
}

}  // namespace tz8
