/*
 * Reads and writes a chart's display settings as an INI file: general, font, axis, cursor and
 * print sections, the numbered text, curve and calc sections, and separate curve and calc files.
 * Each Open/Save call sets FFile through TFileScope for that call only. The Read/Write helpers use
 * FFile and the section named in FSection, so every section loop sets FSection before its values.
 * Each value carries a Valid flag: a read sets it when the key is present, and a string, integer
 * or boolean is written only when it is valid or FWriteAll is set.
 */
#include "MseSettings.h"

#include <cmath>

#include "IniFile.h"
#include "NumberFormat.h"

namespace tz8 {

// Translatable comma lists returned by GetAxisSideList and GetLineStyleList, with three items
// each, as many as ClampAxisSide and ClampLineStyle allow.
TResString rsMseAxisSideList{"inaktiv,links,rechts"};
TResString rsMseLineStyleList{"Linie,Linie+Punkt,Punkt"};

namespace {

const QString cGeneral = QStringLiteral("General");
const QString cPrint = QStringLiteral("Print");
// Index i of each array matches index i of Fonts, Axes and Cursors; ReadGeneral and WriteGeneral
// walk them in the same order.
const QString cFontSections[4] = {QStringLiteral("Font Title"), QStringLiteral("Font Axes"),
                                  QStringLiteral("Font Legend"), QStringLiteral("Font Text")};
const QString cAxisSections[3] = {QStringLiteral("Axis Bottom"), QStringLiteral("Axis Left"),
                                  QStringLiteral("Axis Right")};
const QString cCursorSections[2] = {QStringLiteral("Cursor1"), QStringLiteral("Cursor2")};
// Prefixes of the numbered section families (Curve0, Curve1, ...). FamilySections matches them
// case-sensitively at the start of a name, so any section whose name begins with the prefix
// belongs to the family.
const QString cCurve = QStringLiteral("Curve");
const QString cCalc = QStringLiteral("Calc");
const QString cText = QStringLiteral("Text");
const QString cTimeText = QStringLiteral("TimeText");

// Floating values as the 23-character text; what is no finite number as the run time spells it (reads back as
// not valid).
QString FloatText(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  return FloatToRegText(value);
}

// Every string value is written between single quotes, an empty one as ''.
QString Quoted(const QString& s) { return QLatin1Char('\'') + s + QLatin1Char('\''); }

// Opens the INI file object for the time of one operation.
class TFileScope {
 public:
  // Replaces whatever FFile held with a fresh TIniFile for fileName. The destructor drops it
  // again, also when a read or write throws, so FFile is set only inside an Open/Save call, and
  // every helper using it must run within one.
  TFileScope(std::unique_ptr<TIniFile>& slot, const QString& fileName) : FSlot(slot) {
    FSlot = std::make_unique<TIniFile>(fileName);
  }
  ~TFileScope() { FSlot.reset(); }

 private:
  std::unique_ptr<TIniFile>& FSlot;
};

}  // namespace

// --- curve ---

bool TMseSettingsCurve::IsAlarm(double value) const {
  // Example with l1 = 10 and l2 = 20: value 15 alarms in mode 3 but not in mode 4, and value 25
  // alarms in modes 2 and 4. The comparisons are strict, so a value equal to a limit never alarms.
  const double l1 = LValue1.Value, l2 = LValue2.Value;
  switch (LAlarm.Value) {
    case 1:
      return value < l1;
    case 2:
      return value > l1;
    case 3:
      return value > l1 && value < l2;
    case 4:
      return value < l1 || value > l2;
    default:
      return false;
  }
}

// Modes 1..4 use the first limit line; only modes 3 and 4 also use the second.
bool TMseSettingsCurve::IsAlarmLine1() const { return LAlarm.Value >= 1 && LAlarm.Value <= 4; }

bool TMseSettingsCurve::IsAlarmLine2() const { return LAlarm.Value == 3 || LAlarm.Value == 4; }

// --- model ---

TMseSettings::TMseSettings() { Clear(); }

TMseSettings::~TMseSettings() = default;

// Assigns only the values; the Valid flags of the single values keep their state.
void TMseSettings::Clear() {
  CalcList.Clear();
  CurveList.Clear();
  FTitle.Value.clear();
  FFoot.Value.clear();
  FShowKeldaname.Value = true;
  FShowStarttime.Value = true;
  FDispLimits.Value = false;
  FViewCalc.Value = false;
  FViewLimit.Value = false;
  FOnlineRate.Value = 1000;
  FDispTime.Value = 0;
  for (TMseSettingsFont& font : Fonts) {
    font.Name.Value = QStringLiteral("Arial");
    font.Size.Value = 8;
    font.Style.Value = 0;
  }
  for (size_t i = 0; i < Axes.size(); ++i) {
    TMseSettingsAxis& axis = Axes[i];
    axis.sName.Value.clear();
    axis.bAuto.Value = true;
    axis.Min.Value = axis.Max.Value = axis.Inc.Value = 0.0;
    axis.bGrid.Value = false;
    // The bottom axis (index 0) gets an empty number format; the left and right axes get 0.000.
    axis.sFormat.Value = i == 0 ? QString() : QStringLiteral("0.000");
  }
  for (TMseSettingsCursor& cursor : Cursors) {
    cursor.nAxis.Value = 0;
    cursor.nWidth.Value = 0;
    cursor.sFormatX.Value = QStringLiteral("0.000");
    cursor.sFormatY.Value = QStringLiteral("0.000");
  }
  FPrintMargins.Value = {};
  FPrintLandscape.Value = true;
  FPrintProportional.Value = false;
  FLegendExt.Value = true;
  TextList.Clear();
  TimeTextList.Clear();
}

void TMseSettings::DeleteCurve(int idx) { CurveList.Delete(idx); }

// --- values ---

void TMseSettings::ReadValue(const QString& key, TMseStr& v, const QString& def) {
  // A missing key gives def with Valid false. The section readers pass the current value as def,
  // so a missing key leaves that value unchanged.
  v.Valid = FFile->ValueExists(FSection, key);
  v.Value = v.Valid ? FFile->ReadString(FSection, key, def) : def;
}

void TMseSettings::ReadValue(const QString& key, TMseInt& v, int def) {
  v.Valid = FFile->ValueExists(FSection, key);
  v.Value = v.Valid ? FFile->ReadInteger(FSection, key, def) : def;
}

void TMseSettings::ReadValue(const QString& key, TMseBool& v, bool def) {
  v.Valid = FFile->ValueExists(FSection, key);
  v.Value = v.Valid ? FFile->ReadBool(FSection, key, def) : def;
}

void TMseSettings::ReadValue(const QString& key, TMseDbl& v, double def) {
  double value = def;
  // A present key whose text does not parse as a floating value also counts as missing: Valid
  // false, value def.
  v.Valid = FFile->ValueExists(FSection, key) && TryRegTextToFloat(FFile->ReadString(FSection, key, QString()), value);
  v.Value = v.Valid ? value : def;
}

void TMseSettings::WriteValue(const QString& key, const TMseStr& v) {
  // Writes when FWriteAll is set (SaveFile, SaveCalcFile) or the value is valid; SaveCurveFile
  // clears FWriteAll, so there only valid values reach the file.
  if (FWriteAll || v.Valid) FFile->WriteString(FSection, key, Quoted(v.Value));
}

void TMseSettings::WriteValue(const QString& key, const TMseInt& v) {
  if (FWriteAll || v.Valid) FFile->WriteInteger(FSection, key, v.Value);
}

void TMseSettings::WriteValue(const QString& key, const TMseBool& v) {
  if (FWriteAll || v.Valid) FFile->WriteBool(FSection, key, v.Value);
}

void TMseSettings::WriteValue(const QString& key, const TMseDbl& v) {
  FFile->WriteString(FSection, key, Quoted(FloatText(v.Value)));
}

// --- sections ---

void TMseSettings::ReadGeneral() {
  // Reads straight over the model's current values without clearing first, so every key missing
  // from the file keeps what the model held.
  FSection = cGeneral;
  ReadValue(QStringLiteral("Title"), FTitle, FTitle.Value);
  ReadValue(QStringLiteral("ShowName"), FShowKeldaname, FShowKeldaname.Value);
  ReadValue(QStringLiteral("Foot"), FFoot, FFoot.Value);
  ReadValue(QStringLiteral("ShowTime"), FShowStarttime, FShowStarttime.Value);
  ReadValue(QStringLiteral("OnlineRate"), FOnlineRate, FOnlineRate.Value);
  ReadValue(QStringLiteral("DispTime"), FDispTime, FDispTime.Value);
  ReadValue(QStringLiteral("DispLimits"), FDispLimits, FDispLimits.Value);
  ReadValue(QStringLiteral("ViewCalc"), FViewCalc, FViewCalc.Value);
  ReadValue(QStringLiteral("ViewLimit"), FViewLimit, FViewLimit.Value);

  for (int i = 0; i < 4; ++i) {
    FSection = cFontSections[i];
    TMseSettingsFont& font = Fonts[static_cast<size_t>(i)];
    ReadValue(QStringLiteral("Name"), font.Name, font.Name.Value);
    ReadValue(QStringLiteral("Size"), font.Size, font.Size.Value);
    ReadValue(QStringLiteral("Style"), font.Style, font.Style.Value);
  }
  for (int i = 0; i < 3; ++i) {
    FSection = cAxisSections[i];
    TMseSettingsAxis& axis = Axes[static_cast<size_t>(i)];
    ReadValue(QStringLiteral("Name"), axis.sName, axis.sName.Value);
    ReadValue(QStringLiteral("Min"), axis.Min, axis.Min.Value);
    ReadValue(QStringLiteral("Max"), axis.Max, axis.Max.Value);
    ReadValue(QStringLiteral("Inc"), axis.Inc, axis.Inc.Value);
    ReadValue(QStringLiteral("Format"), axis.sFormat, axis.sFormat.Value);
    ReadValue(QStringLiteral("Grid"), axis.bGrid, axis.bGrid.Value);
    ReadValue(QStringLiteral("Auto"), axis.bAuto, axis.bAuto.Value);
    // Only the bottom axis has an XType key.
    if (i == 0) ReadValue(QStringLiteral("XType"), axis.nXType, axis.nXType.Value);
  }
  for (int i = 0; i < 2; ++i) {
    FSection = cCursorSections[i];
    TMseSettingsCursor& cursor = Cursors[static_cast<size_t>(i)];
    ReadValue(QStringLiteral("Axis"), cursor.nAxis, cursor.nAxis.Value);
    ReadValue(QStringLiteral("Width"), cursor.nWidth, cursor.nWidth.Value);
    ReadValue(QStringLiteral("XFormat"), cursor.sFormatX, cursor.sFormatX.Value);
    ReadValue(QStringLiteral("YFormat"), cursor.sFormatY, cursor.sFormatY.Value);
  }

  FSection = cPrint;
  ReadValue(QStringLiteral("Landscape"), FPrintLandscape, FPrintLandscape.Value);
  // The margins are read into temporaries and then combined. The record is valid only when all
  // four keys are present; a missing one still takes the current margin.
  TMseInt top, left, right, bottom;
  ReadValue(QStringLiteral("MarginTop"), top, FPrintMargins.Value.Top);
  ReadValue(QStringLiteral("MarginLeft"), left, FPrintMargins.Value.Left);
  ReadValue(QStringLiteral("MarginRight"), right, FPrintMargins.Value.Right);
  ReadValue(QStringLiteral("MarginBottom"), bottom, FPrintMargins.Value.Bottom);
  FPrintMargins.Value = {left.Value, top.Value, right.Value, bottom.Value};
  FPrintMargins.Valid = top.Valid && left.Valid && right.Valid && bottom.Valid;
  ReadValue(QStringLiteral("Proportional"), FPrintProportional, FPrintProportional.Value);
  ReadValue(QStringLiteral("CheckBoxes"), FLegendExt, FLegendExt.Value);
}

void TMseSettings::WriteGeneral() {
  FSection = cGeneral;
  WriteValue(QStringLiteral("Title"), FTitle);
  WriteValue(QStringLiteral("ShowName"), FShowKeldaname);
  WriteValue(QStringLiteral("Foot"), FFoot);
  WriteValue(QStringLiteral("ShowTime"), FShowStarttime);
  WriteValue(QStringLiteral("OnlineRate"), FOnlineRate);
  WriteValue(QStringLiteral("DispTime"), FDispTime);
  WriteValue(QStringLiteral("DispLimits"), FDispLimits);
  WriteValue(QStringLiteral("ViewCalc"), FViewCalc);
  WriteValue(QStringLiteral("ViewLimit"), FViewLimit);

  for (int i = 0; i < 4; ++i) {
    FSection = cFontSections[i];
    const TMseSettingsFont& font = Fonts[static_cast<size_t>(i)];
    WriteValue(QStringLiteral("Name"), font.Name);
    WriteValue(QStringLiteral("Size"), font.Size);
    WriteValue(QStringLiteral("Style"), font.Style);
  }
  for (int i = 0; i < 3; ++i) {
    FSection = cAxisSections[i];
    const TMseSettingsAxis& axis = Axes[static_cast<size_t>(i)];
    WriteValue(QStringLiteral("Name"), axis.sName);
    WriteValue(QStringLiteral("Min"), axis.Min);
    WriteValue(QStringLiteral("Max"), axis.Max);
    WriteValue(QStringLiteral("Inc"), axis.Inc);
    WriteValue(QStringLiteral("Format"), axis.sFormat);
    WriteValue(QStringLiteral("Grid"), axis.bGrid);
    WriteValue(QStringLiteral("Auto"), axis.bAuto);
    if (i == 0) WriteValue(QStringLiteral("XType"), axis.nXType);
  }
  for (int i = 0; i < 2; ++i) {
    FSection = cCursorSections[i];
    const TMseSettingsCursor& cursor = Cursors[static_cast<size_t>(i)];
    WriteValue(QStringLiteral("Axis"), cursor.nAxis);
    WriteValue(QStringLiteral("Width"), cursor.nWidth);
    WriteValue(QStringLiteral("XFormat"), cursor.sFormatX);
    WriteValue(QStringLiteral("YFormat"), cursor.sFormatY);
  }

  FSection = cPrint;
  WriteValue(QStringLiteral("Landscape"), FPrintLandscape);
  const TMseRectValue& m = FPrintMargins.Value;
  // One Valid flag covers all four margins, so when FWriteAll is off either all four keys are
  // written or none.
  const bool margins = FPrintMargins.Valid;
  WriteValue(QStringLiteral("MarginTop"), TMseInt{m.Top, margins});
  WriteValue(QStringLiteral("MarginLeft"), TMseInt{m.Left, margins});
  WriteValue(QStringLiteral("MarginRight"), TMseInt{m.Right, margins});
  WriteValue(QStringLiteral("MarginBottom"), TMseInt{m.Bottom, margins});
  WriteValue(QStringLiteral("Proportional"), FPrintProportional);
  WriteValue(QStringLiteral("CheckBoxes"), FLegendExt);
}

// Sections come in the order the INI object reports them; the lists read from a family keep that
// order.
QStringList TMseSettings::FamilySections(const QString& prefix) const {
  QStringList names;
  for (const QString& name : FFile->ReadSections())
    if (name.startsWith(prefix, Qt::CaseSensitive)) names.push_back(name);
  return names;
}

void TMseSettings::EraseFamily(const QString& prefix) {
  for (const QString& name : FamilySections(prefix)) FFile->EraseSection(name);
}

void TMseSettings::ReadTexts() {
  TextList.Clear();
  // Each Text section adds one list entry; missing positions default to 1.
  for (const QString& section : FamilySections(cText)) {
    FSection = section;
    TMseText* text = TextList.Add();
    ReadValue(QStringLiteral("Text"), text->Text, QString());
    ReadValue(QStringLiteral("X"), text->nPosX, 1);
    ReadValue(QStringLiteral("Y"), text->nPosY, 1);
  }
  TimeTextList.Clear();
  for (const QString& section : FamilySections(cTimeText)) {
    FSection = section;
    TMseTimeText* text = TimeTextList.Add();
    ReadValue(QStringLiteral("Text"), text->text, QString());
    ReadValue(QStringLiteral("X"), text->x, 1.0);
    ReadValue(QStringLiteral("Y"), text->y, 1.0);
  }
}

void TMseSettings::WriteTexts() {
  // The family is erased and rewritten from number 0, so no section of a longer earlier list
  // survives. For example, three texts saved over five leave only Text0..Text2.
  EraseFamily(cText);
  for (int n = 0; n < TextList.Count(); ++n) {
    FSection = cText + QString::number(n);
    const TMseText* text = TextList.Items(n);
    WriteValue(QStringLiteral("Text"), text->Text);
    WriteValue(QStringLiteral("X"), text->nPosX);
    WriteValue(QStringLiteral("Y"), text->nPosY);
  }
  EraseFamily(cTimeText);
  for (int n = 0; n < TimeTextList.Count(); ++n) {
    FSection = cTimeText + QString::number(n);
    const TMseTimeText* text = TimeTextList.Items(n);
    WriteValue(QStringLiteral("Text"), text->text);
    WriteValue(QStringLiteral("X"), text->x);
    WriteValue(QStringLiteral("Y"), text->y);
  }
}

// Reads the look from the section in FSection, and the title only when withTitle is set; each
// missing key keeps the curve's current value.
void TMseSettings::ReadCurveLook(TMseSettingsCurve& curve, bool withTitle) {
  if (withTitle) ReadValue(QStringLiteral("Title"), curve.sName, curve.sName.Value);
  ReadValue(QStringLiteral("Axis"), curve.nAxis, curve.nAxis.Value);
  ReadValue(QStringLiteral("Color"), curve.nColor, curve.nColor.Value);
  ReadValue(QStringLiteral("Width"), curve.nWidth, curve.nWidth.Value);
  ReadValue(QStringLiteral("Type"), curve.nType, curve.nType.Value);
  ReadValue(QStringLiteral("Format"), curve.sFormat, curve.sFormat.Value);
}

// Gives the curves already in CurveList the look stored in the Curve sections. First choice is a
// section with the same module and channel name, which also supplies the title. Failing that, a
// curve with a module name takes the first section with the same channel name. A curve without a
// match, including any with an empty module name, keeps its look. Matched values are clamped into
// the option ranges afterwards.
void TMseSettings::MatchCurves() {
  struct TSectionNames {
    QString Section, Modul, Channel;
  };
  std::vector<TSectionNames> sections;
  // The module and channel names are read once per section up front; the matching loops below only
  // compare texts.
  for (const QString& section : FamilySections(cCurve))
    sections.push_back({section, FFile->ReadString(section, QStringLiteral("ModulName"), QString()),
                        FFile->ReadString(section, QStringLiteral("ChannelName"), QString())});

  for (int i = 0; i < CurveList.Count(); ++i) {
    TMseSettingsCurve& curve = *CurveList.Items(i);
    const QString& modul = curve.sModulName.Value;
    const QString& channel = curve.sChannelName.Value;
    const TSectionNames* match = nullptr;
    bool withTitle = false;
    if (!modul.isEmpty() && !channel.isEmpty()) {
      for (const TSectionNames& s : sections)
        if (s.Modul == modul && s.Channel == channel) {
          match = &s;
          withTitle = true;
          break;
        }
    }
    if (!match && !modul.isEmpty()) {
      // The same channel of another logger lends its look, not its title.
      for (const TSectionNames& s : sections)
        if (s.Channel == channel) {
          match = &s;
          break;
        }
    }
    if (!match) continue;
    FSection = match->Section;
    ReadCurveLook(curve, withTitle);
    // Example: a stored Axis 5 becomes 2, Width 0 becomes 1 and Type 7 becomes 0.
    curve.nAxis.Value = ClampAxisSide(curve.nAxis.Value);
    curve.nWidth.Value = ClampLineWidth(curve.nWidth.Value);
    curve.nType.Value = ClampLineStyle(curve.nType.Value);
  }
}

void TMseSettings::WriteCurves() {
  // Erased and renumbered from 0 like the texts; the stored sections follow CurveList's order.
  EraseFamily(cCurve);
  for (int n = 0; n < CurveList.Count(); ++n) {
    FSection = cCurve + QString::number(n);
    const TMseSettingsCurve& curve = *CurveList.Items(n);
    WriteValue(QStringLiteral("ModulName"), curve.sModulName);
    WriteValue(QStringLiteral("ChannelName"), curve.sChannelName);
    WriteValue(QStringLiteral("Title"), curve.sName);
    WriteValue(QStringLiteral("Axis"), curve.nAxis);
    WriteValue(QStringLiteral("Color"), curve.nColor);
    WriteValue(QStringLiteral("Width"), curve.nWidth);
    WriteValue(QStringLiteral("Type"), curve.nType);
    WriteValue(QStringLiteral("Format"), curve.sFormat);
  }
}

void TMseSettings::WriteCalcs() {
  EraseFamily(cCalc);
  for (int n = 0; n < CalcList.Count(); ++n) {
    FSection = cCalc + QString::number(n);
    const TMseCalc& calc = *CalcList.Items(n);
    WriteValue(QStringLiteral("ModulName"), calc.sModulName);
    WriteValue(QStringLiteral("ChannelName"), calc.sChannelName);
    WriteValue(QStringLiteral("Unit"), calc.sUnit);
    WriteValue(QStringLiteral("Formula"), calc.sFormula);
  }
}

// Returns the result of writing the INI object back to the file; each Save call returns it as its
// success.
bool TMseSettings::Flush() { return FFile->UpdateFile(); }

// --- file operations ---

void TMseSettings::OpenFile(const QString& sFileName) {
  // Nothing is cleared first: general values missing from the file keep their current values, the
  // text lists are replaced, and the curves already in CurveList only take their looks from the
  // file.
  TFileScope scope(FFile, sFileName);
  ReadGeneral();
  ReadTexts();
  MatchCurves();
}

bool TMseSettings::SaveFile(const QString& sFileName) {
  TFileScope scope(FFile, sFileName);
  // Writes every value whatever its Valid flag; calcs are not part of this file and go through
  // SaveCalcFile.
  FWriteAll = true;
  WriteGeneral();
  WriteTexts();
  WriteCurves();
  return Flush();
}

void TMseSettings::OpenCurveFile(const QString& sFileName) {
  TFileScope scope(FFile, sFileName);
  // Appends one curve per Curve section without clearing CurveList; values missing from a section
  // keep the new curve's initial values.
  for (const QString& section : FamilySections(cCurve)) {
    FSection = section;
    TMseSettingsCurve* curve = CurveList.Add();
    ReadValue(QStringLiteral("ModulName"), curve->sModulName, QString());
    ReadValue(QStringLiteral("ChannelName"), curve->sChannelName, QString());
    ReadCurveLook(*curve, true);
  }
}

bool TMseSettings::SaveCurveFile(const QString& sFileName) {
  TFileScope scope(FFile, sFileName);
  FWriteAll = false;
  WriteCurves();
  return Flush();
}

void TMseSettings::OpenCalcFile(const QString& sFileName) {
  TFileScope scope(FFile, sFileName);
  // Appends one calc per Calc section without clearing CalcList; missing texts stay empty.
  for (const QString& section : FamilySections(cCalc)) {
    FSection = section;
    TMseCalc* calc = CalcList.Add();
    ReadValue(QStringLiteral("ModulName"), calc->sModulName, QString());
    ReadValue(QStringLiteral("ChannelName"), calc->sChannelName, QString());
    ReadValue(QStringLiteral("Unit"), calc->sUnit, QString());
    ReadValue(QStringLiteral("Formula"), calc->sFormula, QString());
  }
}

bool TMseSettings::SaveCalcFile(const QString& sFileName) {
  TFileScope scope(FFile, sFileName);
  FWriteAll = true;
  WriteCalcs();
  return Flush();
}

// --- option lists ---

QString GetAxisSideList() { return GetLanguageText(rsMseAxisSideList); }

// The widths 1..10 are the range ClampLineWidth keeps.
QString GetLineWidthList() { return QStringLiteral("1,2,3,4,5,6,7,8,9,10"); }

QString GetLineStyleList() { return GetLanguageText(rsMseLineStyleList); }

QString GetNumberFormatList() { return QStringLiteral("0, 0.0, #.#, #.0, 0.0E+00"); }

// Examples: -1 becomes 0 and 5 becomes 2.
int ClampAxisSide(int n) { return n < 0 ? 0 : n > 2 ? 2 : n; }

// Examples: 0 or less becomes 1 and 12 becomes 10.
int ClampLineWidth(int n) { return n <= 0 ? 1 : n > 10 ? 10 : n; }

// Any value outside 0..2 falls back to 0 rather than to the nearer end.
int ClampLineStyle(int n) { return n >= 0 && n <= 2 ? n : 0; }

// Splits a comma text. Items are separated by commas or by any character up to space; a
// double-quoted item may hold commas and spaces and writes a quote as two quotes. Example: a b,"x,
// ""y""", gives the items a, b, the single item x, "y" and a final empty item.
QStringList CommaTextToList(const QString& text) {
  QStringList items;
  qsizetype i = 0;
  const qsizetype n = text.size();
  auto skipSeparators = [&] {
    while (i < n && text[i] <= u' ') ++i;
  };
  skipSeparators();
  while (i < n) {
    QString item;
    if (text[i] == u'"') {
      ++i;
      while (i < n) {
        if (text[i] == u'"') {
          if (i + 1 < n && text[i + 1] == u'"') {
            item += u'"';
            i += 2;
            continue;
          }
          // A lone quote closes the item; text right after it starts a new item at once. An
          // unclosed quote runs to the end of the text.
          ++i;
          break;
        }
        item += text[i++];
      }
    } else {
      while (i < n && text[i] > u' ' && text[i] != u',') item += text[i++];
    }
    items.push_back(item);
    skipSeparators();
    if (i < n && text[i] == u',') {
      ++i;
      skipSeparators();
      if (i == n) items.push_back(QString());  // a trailing comma ends with an empty item
    }
  }
  return items;
}

// Appends text only when no item equals it exactly (case-sensitive), so a repeated call adds
// nothing.
void AddMissingComboItem(QStringList& items, const QString& text) {
  if (!items.contains(text)) items.push_back(text);
}

}  // namespace tz8
