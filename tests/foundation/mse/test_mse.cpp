// Display-settings model and its ".mse" file.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>

#include "MseSettings.h"

using namespace tz8;

namespace {

// Each test gets its own fixture, so FDir is a fresh temporary directory that QTemporaryDir
// deletes with its contents afterwards; Path places a bare file name inside it, and WriteText and
// ReadText move raw bytes so tests can compare files byte for byte, CRLF line ends included.
class MseTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return FDir.filePath(name); }
  // The ASSERT_TRUE on open returns from this helper only; gtest still marks the test failed, but
  // the calling test carries on.
  void WriteText(const QString& name, const QByteArray& text) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
  QByteArray ReadText(const QString& name) {
    QFile f(Path(name));
    // A missing or unopenable file yields an empty array instead of a failure, so callers can
    // compare the result with an expected text directly.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir FDir;
};

// Appends a curve through CurveList.Add, which returns a pointer to the new item, and marks module
// and channel valid, the two keys OpenFile uses to find a curve's section; tests keep the returned
// pointer and read the curve through it after OpenFile.
TMseSettingsCurve* AddCurve(TMseSettings& s, const QString& modul, const QString& channel) {
  TMseSettingsCurve* c = s.CurveList.Add();
  c->sModulName = {modul, true};
  c->sChannelName = {channel, true};
  return c;
}

}  // namespace

// A fresh model holds every default with every Valid flag false; the bottom axis, Axes[0], is the
// only axis with an empty number format, while the left and right axes take "0.000".
TEST_F(MseTest, CreatedModelHoldsTheDefaultsWithNoFlagSet) {
  TMseSettings s;
  EXPECT_EQ(s.Title().Value, "");
  EXPECT_TRUE(s.ShowKeldaname().Value);
  EXPECT_TRUE(s.ShowStarttime().Value);
  EXPECT_FALSE(s.DispLimits().Value);
  EXPECT_FALSE(s.ViewCalc().Value);
  EXPECT_FALSE(s.ViewLimit().Value);
  EXPECT_EQ(s.OnlineRate().Value, 1000);
  EXPECT_EQ(s.DispTime().Value, 0);
  for (const TMseSettingsFont& f : s.Fonts) {
    EXPECT_EQ(f.Name.Value, "Arial");
    EXPECT_EQ(f.Size.Value, 8);
    EXPECT_EQ(f.Style.Value, 0);
    EXPECT_FALSE(f.Name.Valid || f.Size.Valid || f.Style.Valid);
  }
  EXPECT_EQ(s.Axes[0].sFormat.Value, "");
  EXPECT_EQ(s.Axes[1].sFormat.Value, "0.000");
  EXPECT_EQ(s.Axes[2].sFormat.Value, "0.000");
  for (const TMseSettingsAxis& a : s.Axes) {
    EXPECT_TRUE(a.bAuto.Value);
    EXPECT_FALSE(a.bGrid.Value);
    EXPECT_EQ(a.Min.Value, 0.0);
    EXPECT_FALSE(a.bAuto.Valid || a.Min.Valid || a.sFormat.Valid || a.nXType.Valid);
  }
  for (const TMseSettingsCursor& c : s.Cursors) {
    EXPECT_EQ(c.sFormatX.Value, "0.000");
    EXPECT_EQ(c.sFormatY.Value, "0.000");
    EXPECT_EQ(c.nAxis.Value, 0);
  }
  EXPECT_EQ(s.PrintMargins().Value, TMseRectValue{});
  EXPECT_TRUE(s.PrintLandscape().Value);
  EXPECT_FALSE(s.PrintProportional().Value);
  EXPECT_TRUE(s.LegendExt().Value);
  EXPECT_FALSE(s.Title().Valid || s.ShowKeldaname().Valid || s.OnlineRate().Valid || s.PrintMargins().Valid ||
               s.LegendExt().Valid);
  EXPECT_EQ(s.CurveList.Count() + s.CalcList.Count() + s.TextList.Count() + s.TimeTextList.Count(), 0);
}

// Clear puts values back to their defaults and empties the lists but leaves the Valid flags alone:
// Title and OnlineRate, read from the file, stay valid, and Foot, absent there, stays invalid.
TEST_F(MseTest, ClearKeepsTheFlagsOfValuesReadFromAFile) {
  WriteText("a.mse", "[General]\r\nTitle='Mine'\r\nOnlineRate=250\r\n[Axis Bottom]\r\nXType=2\r\n");
  TMseSettings s;
  s.OpenFile(Path("a.mse"));
  EXPECT_EQ(s.Title().Value, "Mine");
  EXPECT_TRUE(s.Title().Valid);
  EXPECT_EQ(s.Axes[0].nXType.Value, 2);
  AddCurve(s, "LOG1", "Temp");
  s.TextList.Add();
  s.Clear();
  EXPECT_EQ(s.Title().Value, "");
  EXPECT_TRUE(s.Title().Valid);
  EXPECT_EQ(s.OnlineRate().Value, 1000);
  EXPECT_TRUE(s.OnlineRate().Valid);
  EXPECT_FALSE(s.Foot().Valid);
  EXPECT_EQ(s.Axes[0].nXType.Value, 2);  // the time display type is not reset
  EXPECT_EQ(s.CurveList.Count(), 0);
  EXPECT_EQ(s.TextList.Count(), 0);
}

// With limits 10 and 20 the table shows the modes: 3 alarms strictly between the limits, 4
// strictly outside them, 1 below LValue1 and 2 above LValue1, the limit itself giving no alarm; 0
// and 5 never alarm.
TEST_F(MseTest, AlarmModes) {
  TMseSettingsCurve c;
  c.LValue1.Value = 10;
  c.LValue2.Value = 20;
  struct Case {
    int mode;
    double value;
    bool alarm;
  };
  // Each case holds mode, value and expected alarm; the mode goes into LAlarm before IsAlarm is
  // called.
  const Case cases[] = {{3, 15, true},  {3, 10, false},   {3, 20, false}, {4, 9, true},   {4, 21, true},
                        {4, 10, false}, {4, 20, false},   {1, 9.9, true}, {1, 10, false}, {2, 10.1, true},
                        {2, 10, false}, {0, -1e9, false}, {5, 1e9, false}};
  for (const Case& k : cases) {
    c.LAlarm.Value = k.mode;
    EXPECT_EQ(c.IsAlarm(k.value), k.alarm) << k.mode << " " << k.value;
  }
  // Modes 1 to 4 show the first limit line and only the two-limit modes 3 and 4 the second; -1 and
  // 5 lie outside and show neither.
  for (int mode = -1; mode <= 5; ++mode) {
    c.LAlarm.Value = mode;
    EXPECT_EQ(c.IsAlarmLine1(), mode >= 1 && mode <= 4) << mode;
    EXPECT_EQ(c.IsAlarmLine2(), mode == 3 || mode == 4) << mode;
  }
}

// The clamps differ: a line width goes to the nearest end of 1 to 10 (0 to 1, 11 to 10), an
// unknown line style falls back to 0 (3 to 0), and an axis side goes to the nearest end of 0 to 2
// (7 to 2).
TEST_F(MseTest, OptionListsAndClamps) {
  EXPECT_EQ(ClampLineWidth(0), 1);
  EXPECT_EQ(ClampLineWidth(-5), 1);
  EXPECT_EQ(ClampLineWidth(7), 7);
  EXPECT_EQ(ClampLineWidth(11), 10);
  EXPECT_EQ(ClampLineStyle(3), 0);
  EXPECT_EQ(ClampLineStyle(-1), 0);
  EXPECT_EQ(ClampLineStyle(2), 2);
  EXPECT_EQ(ClampAxisSide(-1), 0);
  EXPECT_EQ(ClampAxisSide(1), 1);
  EXPECT_EQ(ClampAxisSide(7), 2);
  // The option lists are comma texts, so they are checked through CommaTextToList.
  EXPECT_EQ(CommaTextToList(GetNumberFormatList()), (QStringList{"0", "0.0", "#.#", "#.0", "0.0E+00"}));
  EXPECT_EQ(CommaTextToList(GetLineWidthList()).size(), 10);
  EXPECT_EQ(CommaTextToList(GetAxisSideList()), (QStringList{"inaktiv", "links", "rechts"}));
  EXPECT_EQ(CommaTextToList(GetLineStyleList()), (QStringList{"Linie", "Linie+Punkt", "Punkt"}));
  // CommaTextToList splits on commas and on blanks, keeps a blank inside double quotes, and gives
  // an empty item for each empty field, the one after a trailing comma included: six items from
  // this text.
  EXPECT_EQ(CommaTextToList("a,,\"b c\",d e,"), (QStringList{"a", "", "b c", "d", "e", ""}));
}

// Adding a text that is already present does nothing, and a new text goes to the end; the second
// part passes a struct offering only count, itemText and addItem, which is therefore all the combo
// form needs.
TEST_F(MseTest, AddMissingComboItemAddsOnlyNewTexts) {
  QStringList items{"0", "0.0"};
  AddMissingComboItem(items, "0.0");
  AddMissingComboItem(items, "0.00");
  EXPECT_EQ(items, (QStringList{"0", "0.0", "0.00"}));

  struct FakeCombo {
    QStringList texts;
    int count() const { return static_cast<int>(texts.size()); }
    QString itemText(int i) const { return texts[i]; }
    void addItem(const QString& t) { texts.push_back(t); }
  } combo{{"#.#"}};
  AddMissingComboItem(combo, "#.#");
  AddMissingComboItem(combo, "0.0E+00");
  EXPECT_EQ(combo.texts, (QStringList{"#.#", "0.0E+00"}));
}

// Every list ignores a bad index: deleting at the count, below zero or far beyond removes nothing,
// Items and GetItem give nullptr, and SetItem outside the range adds nothing, so the count stays
// 2.
TEST_F(MseTest, ListAccessOutOfRangeIsIgnored) {
  TMseSettings s;
  AddCurve(s, "LOG1", "A");
  AddCurve(s, "LOG1", "B");
  s.DeleteCurve(2);  // equal to the count
  s.DeleteCurve(-1);
  s.DeleteCurve(1000);
  ASSERT_EQ(s.CurveList.Count(), 2);
  EXPECT_EQ(s.CurveList.Items(2), nullptr);
  EXPECT_EQ(s.CurveList.Items(-1), nullptr);
  s.CurveList.SetItem(5, std::make_unique<TMseSettingsCurve>());
  s.TextList.Delete(0);
  s.TimeTextList.SetItem(-1, std::make_unique<TMseTimeText>());
  EXPECT_EQ(s.CalcList.GetItem(0), nullptr);
  EXPECT_EQ(s.CurveList.Count(), 2);

  // SetItem inside the range replaces the item in place; after index 0 is deleted, the replacement
  // moves down to index 0, the only one left.
  auto replacement = std::make_unique<TMseSettingsCurve>();
  replacement->sChannelName.Value = "C";
  s.CurveList.SetItem(1, std::move(replacement));
  s.DeleteCurve(0);
  ASSERT_EQ(s.CurveList.Count(), 1);
  EXPECT_EQ(s.CurveList.Items(0)->sChannelName.Value, "C");
}

// These are the exact bytes SaveFile writes for a new model: sections in a fixed order, each ended
// by an empty line except the last, strings in single quotes, booleans as 1 and 0, colors in
// decimal (0x0000FF as 255) and floats in the 23-character text. Every value is written whether
// valid or not, so the second curve appears with empty texts and zero width; only the bottom axis
// carries XType, and empty lists write no sections.
TEST_F(MseTest, GoldenFileOfAClearedModelWithTwoCurves) {
  TMseSettings s;
  TMseSettingsCurve* c = AddCurve(s, "LOG12345", "Temperatur");
  c->sName = {"Temp 1", true};
  c->nAxis = {1, true};
  c->nColor = {0x0000FF, true};
  c->nWidth = {2, true};
  c->sFormat = {"0.0", true};
  AddCurve(s, "LOG12345", "Feuchte");
  ASSERT_TRUE(s.SaveFile(Path("g.mse")));
  const QByteArray expected =
      "[General]\r\nTitle=''\r\nShowName=1\r\nFoot=''\r\nShowTime=1\r\nOnlineRate=1000\r\nDispTime=0\r\n"
      "DispLimits=0\r\nViewCalc=0\r\nViewLimit=0\r\n\r\n"
      "[Font Title]\r\nName='Arial'\r\nSize=8\r\nStyle=0\r\n\r\n"
      "[Font Axes]\r\nName='Arial'\r\nSize=8\r\nStyle=0\r\n\r\n"
      "[Font Legend]\r\nName='Arial'\r\nSize=8\r\nStyle=0\r\n\r\n"
      "[Font Text]\r\nName='Arial'\r\nSize=8\r\nStyle=0\r\n\r\n"
      "[Axis Bottom]\r\nName=''\r\nMin=' 0.00000000000000E+0000'\r\nMax=' 0.00000000000000E+0000'\r\n"
      "Inc=' 0.00000000000000E+0000'\r\nFormat=''\r\nGrid=0\r\nAuto=1\r\nXType=0\r\n\r\n"
      "[Axis Left]\r\nName=''\r\nMin=' 0.00000000000000E+0000'\r\nMax=' 0.00000000000000E+0000'\r\n"
      "Inc=' 0.00000000000000E+0000'\r\nFormat='0.000'\r\nGrid=0\r\nAuto=1\r\n\r\n"
      "[Axis Right]\r\nName=''\r\nMin=' 0.00000000000000E+0000'\r\nMax=' 0.00000000000000E+0000'\r\n"
      "Inc=' 0.00000000000000E+0000'\r\nFormat='0.000'\r\nGrid=0\r\nAuto=1\r\n\r\n"
      "[Cursor1]\r\nAxis=0\r\nWidth=0\r\nXFormat='0.000'\r\nYFormat='0.000'\r\n\r\n"
      "[Cursor2]\r\nAxis=0\r\nWidth=0\r\nXFormat='0.000'\r\nYFormat='0.000'\r\n\r\n"
      "[Print]\r\nLandscape=1\r\nMarginTop=0\r\nMarginLeft=0\r\nMarginRight=0\r\nMarginBottom=0\r\n"
      "Proportional=0\r\nCheckBoxes=1\r\n\r\n"
      "[Curve0]\r\nModulName='LOG12345'\r\nChannelName='Temperatur'\r\nTitle='Temp 1'\r\nAxis=1\r\nColor=255\r\n"
      "Width=2\r\nType=0\r\nFormat='0.0'\r\n\r\n"
      "[Curve1]\r\nModulName='LOG12345'\r\nChannelName='Feuchte'\r\nTitle=''\r\nAxis=0\r\nColor=0\r\nWidth=0\r\n"
      "Type=0\r\nFormat=''\r\n";
  EXPECT_EQ(ReadText("g.mse"), expected);
}

// Every value is set with its Valid flag false; after saving and opening into a second model, each
// must come back equal and with Valid true, which shows that reading sets the flag and writing
// ignores it.
TEST_F(MseTest, SaveAndOpenRestoreEveryValueAndMarkItValid) {
  TMseSettings a;
  a.Title() = {"  Titel mit Blanks  ", false};
  a.ShowKeldaname() = {false, false};
  a.Foot() = {QString::fromUtf8("Fuß €"), false};  // characters of the 8-bit code page
  a.ShowStarttime() = {false, false};
  a.OnlineRate() = {250, false};
  a.DispTime() = {600, false};
  a.DispLimits() = {true, false};
  a.ViewCalc() = {true, false};
  a.ViewLimit() = {true, false};
  for (int i = 0; i < 4; ++i) a.Fonts[i] = {{"Courier", false}, {10 + i, false}, {i, false}};
  for (int i = 0; i < 3; ++i) {
    a.Axes[i].sName = {QString("Achse %1").arg(i), false};
    a.Axes[i].bAuto = {false, false};
    a.Axes[i].Min = {-1.5 - i, false};
    a.Axes[i].Max = {41000.5, false};
    a.Axes[i].Inc = {0.001, false};
    a.Axes[i].sFormat = {"0.00", false};
    a.Axes[i].bGrid = {true, false};
  }
  a.Axes[0].nXType = {2, false};
  for (int i = 0; i < 2; ++i) a.Cursors[i] = {{i + 1, false}, {3, false}, {"#.#", false}, {"0.0E+00", false}};
  // The four fields run left, top, right, bottom, as the margin test further down shows through
  // its keys.
  a.PrintMargins() = {{1, 2, 3, 4}, false};
  a.PrintLandscape() = {false, false};
  a.PrintProportional() = {true, false};
  a.LegendExt() = {false, false};
  TMseText* t = a.TextList.Add();
  t->Text = {"Hinweis", false};
  t->nPosX = {30, false};
  t->nPosY = {-4, false};
  TMseTimeText* tt = a.TimeTextList.Add();
  tt->text = {"Tür auf", false};
  tt->x = {3600.25, false};
  tt->y = {-0.125, false};
  TMseSettingsCurve* c = AddCurve(a, "LOG7", "Druck");
  c->sName = {"P", false};
  c->nAxis = {2, false};
  c->nColor = {0x00FF8040, false};
  c->nWidth = {4, false};
  c->nType = {2, false};
  c->sFormat = {"0.0", false};
  ASSERT_TRUE(a.SaveFile(Path("all.mse")));

  TMseSettings b;
  // OpenFile fills only curves already in the model that match a section, so the target needs a
  // curve with the same module and channel; the texts and time texts come from the file alone.
  AddCurve(b, "LOG7", "Druck");
  b.OpenFile(Path("all.mse"));
  EXPECT_EQ(b.Title().Value, "  Titel mit Blanks  ");
  EXPECT_EQ(b.Foot().Value, QString::fromUtf8("Fuß €"));
  EXPECT_FALSE(b.ShowKeldaname().Value);
  EXPECT_FALSE(b.ShowStarttime().Value);
  EXPECT_EQ(b.OnlineRate().Value, 250);
  EXPECT_EQ(b.DispTime().Value, 600);
  EXPECT_TRUE(b.DispLimits().Value && b.ViewCalc().Value && b.ViewLimit().Value);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b.Fonts[i].Name.Value, "Courier");
    EXPECT_EQ(b.Fonts[i].Size.Value, 10 + i);
    EXPECT_EQ(b.Fonts[i].Style.Value, i);
    EXPECT_TRUE(b.Fonts[i].Name.Valid && b.Fonts[i].Size.Valid && b.Fonts[i].Style.Valid);
  }
  for (int i = 0; i < 3; ++i) {
    const TMseSettingsAxis& x = b.Axes[i];
    EXPECT_EQ(x.sName.Value, QString("Achse %1").arg(i));
    EXPECT_FALSE(x.bAuto.Value);
    EXPECT_EQ(x.Min.Value, -1.5 - i);
    EXPECT_EQ(x.Max.Value, 41000.5);
    EXPECT_EQ(x.Inc.Value, 0.001);
    EXPECT_EQ(x.sFormat.Value, "0.00");
    EXPECT_TRUE(x.bGrid.Value);
    EXPECT_TRUE(x.sName.Valid && x.bAuto.Valid && x.Min.Valid && x.Max.Valid && x.Inc.Valid && x.sFormat.Valid &&
                x.bGrid.Valid);
  }
  EXPECT_EQ(b.Axes[0].nXType.Value, 2);
  EXPECT_TRUE(b.Axes[0].nXType.Valid);
  EXPECT_FALSE(b.Axes[1].nXType.Valid);  // only the bottom axis has it
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(b.Cursors[i].nAxis.Value, i + 1);
    EXPECT_EQ(b.Cursors[i].nWidth.Value, 3);
    EXPECT_EQ(b.Cursors[i].sFormatX.Value, "#.#");
    EXPECT_EQ(b.Cursors[i].sFormatY.Value, "0.0E+00");
    EXPECT_TRUE(b.Cursors[i].nAxis.Valid && b.Cursors[i].sFormatY.Valid);
  }
  EXPECT_EQ(b.PrintMargins().Value, (TMseRectValue{1, 2, 3, 4}));
  EXPECT_TRUE(b.PrintMargins().Valid);
  EXPECT_FALSE(b.PrintLandscape().Value);
  EXPECT_TRUE(b.PrintProportional().Value);
  EXPECT_FALSE(b.LegendExt().Value);
  EXPECT_TRUE(b.Title().Valid && b.ShowKeldaname().Valid && b.Foot().Valid && b.ShowStarttime().Valid &&
              b.OnlineRate().Valid && b.DispTime().Valid && b.DispLimits().Valid && b.ViewCalc().Valid &&
              b.ViewLimit().Valid && b.PrintLandscape().Valid && b.PrintProportional().Valid && b.LegendExt().Valid);
  ASSERT_EQ(b.TextList.Count(), 1);
  EXPECT_EQ(b.TextList.Items(0)->Text.Value, "Hinweis");
  EXPECT_EQ(b.TextList.Items(0)->nPosX.Value, 30);
  EXPECT_EQ(b.TextList.Items(0)->nPosY.Value, -4);
  ASSERT_EQ(b.TimeTextList.Count(), 1);
  EXPECT_EQ(b.TimeTextList.Items(0)->text.Value, QString::fromUtf8("Tür auf"));
  EXPECT_EQ(b.TimeTextList.Items(0)->x.Value, 3600.25);
  EXPECT_EQ(b.TimeTextList.Items(0)->y.Value, -0.125);
  EXPECT_TRUE(b.TimeTextList.Items(0)->x.Valid);
  const TMseSettingsCurve& bc = *b.CurveList.Items(0);
  EXPECT_EQ(bc.sName.Value, "P");
  EXPECT_EQ(bc.nAxis.Value, 2);
  EXPECT_EQ(bc.nColor.Value, 0x00FF8040);
  EXPECT_EQ(bc.nWidth.Value, 4);
  EXPECT_EQ(bc.nType.Value, 2);
  EXPECT_EQ(bc.sFormat.Value, "0.0");
  EXPECT_TRUE(bc.sName.Valid && bc.nAxis.Valid && bc.nColor.Valid && bc.nWidth.Valid && bc.nType.Valid &&
              bc.sFormat.Valid);
}

// The saved float text keeps a point and the fixed 23-character form under a German C locale and a
// German Qt default, and it reads back exactly; both locales are set back at the end for the tests
// that follow.
TEST_F(MseTest, FloatTextsIgnoreTheUserLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "de_DE.utf8");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TMseSettings s;
  s.Axes[1].Min.Value = 41000.5;
  s.Axes[1].Max.Value = -0.00123;
  ASSERT_TRUE(s.SaveFile(Path("l.mse")));
  const QByteArray text = ReadText("l.mse");
  EXPECT_TRUE(
      text.contains("[Axis Left]\r\nName=''\r\nMin=' 4.10005000000000E+0004'\r\n"
                    "Max='-1.23000000000000E-0003'\r\n"));
  TMseSettings r;
  r.OpenFile(Path("l.mse"));
  EXPECT_EQ(r.Axes[1].Min.Value, 41000.5);
  EXPECT_EQ(r.Axes[1].Max.Value, -0.00123);
  std::setlocale(LC_ALL, saved.c_str());
  QLocale::setDefault(QLocale::c());
}

// OpenFile accepts double quotes like single ones, reads 0x10 as 16, drops blanks around the
// equals sign and after the quote, and counts ShowName=7 as true. An integer that is not a number
// keeps the current value yet turns valid, while a float that is not a number or is empty keeps
// its value and stays invalid.
TEST_F(MseTest, ValueEncodingsWhenReading) {
  WriteText("v.mse",
            "[General]\r\nTitle=\"dq\"\r\nOnlineRate=0x10\r\nDispTime=abc\r\nShowName=7\r\nFoot = 'x' \r\n"
            "[Axis Bottom]\r\nMin=' 1.50000000000000E+0000'\r\nMax='abc'\r\nInc=''\r\n");
  TMseSettings s;
  s.DispTime().Value = 33;
  s.Axes[0].Max.Value = 9.0;
  s.Axes[0].Inc.Value = 2.0;
  s.OpenFile(Path("v.mse"));
  EXPECT_EQ(s.Title().Value, "dq");
  EXPECT_EQ(s.OnlineRate().Value, 16);
  EXPECT_EQ(s.DispTime().Value, 33);  // no number: the current value, yet read
  EXPECT_TRUE(s.DispTime().Valid);
  EXPECT_TRUE(s.ShowKeldaname().Value);
  EXPECT_EQ(s.Foot().Value, "x");
  EXPECT_EQ(s.Axes[0].Min.Value, 1.5);
  EXPECT_TRUE(s.Axes[0].Min.Valid);
  EXPECT_EQ(s.Axes[0].Max.Value, 9.0);  // no number: the current value, not read
  EXPECT_FALSE(s.Axes[0].Max.Valid);
  EXPECT_EQ(s.Axes[0].Inc.Value, 2.0);
  EXPECT_FALSE(s.Axes[0].Inc.Valid);
}

// A missing file reads as a file with no keys: each general value keeps its value but loses its
// Valid flag, a curve without a section keeps both value and flag, and the text list takes the
// file's texts, which here are none.
TEST_F(MseTest, MissingKeysKeepValuesAndClearFlags) {
  TMseSettings s;
  AddCurve(s, "LOG1", "T")->nColor = {77, true};
  s.Title() = {"kept", true};
  s.TextList.Add();
  s.OpenFile(Path("missing.mse"));
  EXPECT_EQ(s.Title().Value, "kept");
  EXPECT_FALSE(s.Title().Valid);
  EXPECT_EQ(s.CurveList.Count(), 1);
  EXPECT_EQ(s.CurveList.Items(0)->nColor.Value, 77);  // no section: the curve keeps everything
  EXPECT_TRUE(s.CurveList.Items(0)->nColor.Valid);
  EXPECT_EQ(s.TextList.Count(), 0);  // the texts are those of the file
  EXPECT_EQ(s.CalcList.Count(), 0);
  EXPECT_FALSE(QFile::exists(Path("missing.mse")));  // opening writes nothing
}

// Margins are read only as a whole: with MarginRight absent, the three present keys still land
// (Top 5, Left 6, Bottom 8), Right keeps its 1, and the flag turns false.
TEST_F(MseTest, PrintMarginsNeedAllFourKeys) {
  WriteText("p.mse", "[Print]\r\nMarginTop=5\r\nMarginLeft=6\r\nMarginBottom=8\r\n");
  TMseSettings s;
  s.PrintMargins() = {{1, 1, 1, 1}, true};
  s.OpenFile(Path("p.mse"));
  EXPECT_EQ(s.PrintMargins().Value, (TMseRectValue{6, 5, 1, 8}));
  EXPECT_FALSE(s.PrintMargins().Valid);
}

// Any section named Text followed by a number becomes a text, in file order whatever the number,
// so Text9 comes first; MyText does not count. Missing keys take defaults that stay invalid: X is
// 1 for texts, and for time texts x is 1.0 with empty text. The short float ' 2.0E+0000' still
// reads as 2.
TEST_F(MseTest, TextsTakeTheirDefaultsAndFileOrder) {
  WriteText("t.mse",
            "[Text9]\r\nText='second'\r\n[Text1]\r\nText='third'\r\nX=5\r\n[TimeText3]\r\nY=' 2.0E+0000'\r\n"
            "[MyText]\r\nText='not a family member'\r\n[Text0]\r\nText='later'\r\n");
  TMseSettings s;
  s.OpenFile(Path("t.mse"));
  ASSERT_EQ(s.TextList.Count(), 3);
  EXPECT_EQ(s.TextList.Items(0)->Text.Value, "second");
  EXPECT_EQ(s.TextList.Items(0)->nPosX.Value, 1);
  EXPECT_FALSE(s.TextList.Items(0)->nPosX.Valid);
  EXPECT_EQ(s.TextList.Items(1)->nPosX.Value, 5);
  EXPECT_EQ(s.TextList.Items(2)->Text.Value, "later");
  ASSERT_EQ(s.TimeTextList.Count(), 1);
  EXPECT_EQ(s.TimeTextList.Items(0)->x.Value, 1.0);
  EXPECT_EQ(s.TimeTextList.Items(0)->y.Value, 2.0);
  EXPECT_EQ(s.TimeTextList.Items(0)->text.Value, "");
}

// OpenCurveFile appends one curve per section after the existing ones, in file order, and takes
// values as written: Width 0 and Type 5 stay unclamped, and the absent ChannelName is empty and
// invalid.
TEST_F(MseTest, CurveFileSectionsAreReadInFileOrder) {
  WriteText("c.mse",
            "[Curve3]\r\nModulName='LOG3'\r\nChannelName='C3'\r\nWidth=0\r\nType=5\r\n"
            "[Curve0]\r\nModulName='LOG0'\r\nTitle='T0'\r\nColor=0x00FF00\r\n");
  TMseSettings s;
  AddCurve(s, "old", "old");
  s.OpenCurveFile(Path("c.mse"));
  ASSERT_EQ(s.CurveList.Count(), 3);
  EXPECT_EQ(s.CurveList.Items(1)->sModulName.Value, "LOG3");
  EXPECT_EQ(s.CurveList.Items(1)->nWidth.Value, 0);  // as written
  EXPECT_EQ(s.CurveList.Items(1)->nType.Value, 5);
  EXPECT_EQ(s.CurveList.Items(2)->sName.Value, "T0");
  EXPECT_EQ(s.CurveList.Items(2)->sChannelName.Value, "");
  EXPECT_FALSE(s.CurveList.Items(2)->sChannelName.Valid);
  EXPECT_EQ(s.CurveList.Items(2)->nColor.Value, 0x00FF00);
}

// OpenFile pairs each curve with a section. If module and channel both match, the curve takes
// every value, the title included; if only the channel matches (LOG2 Temp with Curve1, LOG5 Hum
// with Curve0), it takes all values except title and module. Read values are clamped: Axis 7
// becomes 2, Type 5 becomes 0, and a missing Width reads as 0, is clamped to 1 and stays invalid.
TEST_F(MseTest, CurveSectionsMatchByModuleAndChannelOrByChannelAlone) {
  WriteText("m.mse",
            "[Curve0]\r\nModulName='LOG9'\r\nChannelName='Hum'\r\nTitle='H'\r\nAxis=7\r\nType=5\r\n"
            "[Curve1]\r\nModulName='LOG1'\r\nChannelName='Temp'\r\nTitle='Tx'\r\nAxis=2\r\nColor=255\r\nWidth=3\r\n"
            "Type=1\r\nFormat='0.0'\r\n");
  TMseSettings s;
  TMseSettingsCurve* first = AddCurve(s, "LOG1", "Temp");
  TMseSettingsCurve* second = AddCurve(s, "LOG2", "Temp");
  second->sName = {"own title", true};
  TMseSettingsCurve* third = AddCurve(s, "LOG5", "Hum");
  TMseSettingsCurve* fourth = AddCurve(s, "LOG5", "Druck");
  fourth->nWidth = {6, true};
  s.OpenFile(Path("m.mse"));

  EXPECT_EQ(first->sName.Value, "Tx");
  EXPECT_EQ(first->nAxis.Value, 2);
  EXPECT_EQ(first->nColor.Value, 255);
  EXPECT_EQ(first->nWidth.Value, 3);
  EXPECT_EQ(first->nType.Value, 1);
  EXPECT_EQ(first->sFormat.Value, "0.0");

  EXPECT_EQ(second->sName.Value, "own title");  // the title is not lent
  EXPECT_EQ(second->sModulName.Value, "LOG2");
  EXPECT_EQ(second->nAxis.Value, 2);
  EXPECT_EQ(second->nColor.Value, 255);
  EXPECT_EQ(second->sFormat.Value, "0.0");

  EXPECT_EQ(third->nAxis.Value, 2);   // 7 clamped
  EXPECT_EQ(third->nType.Value, 0);   // 5 clamped
  EXPECT_EQ(third->nWidth.Value, 1);  // missing: 0, clamped
  EXPECT_FALSE(third->nWidth.Valid);

  EXPECT_EQ(fourth->nWidth.Value, 6);  // no section: unchanged
  EXPECT_TRUE(fourth->nWidth.Valid);
}

// SaveCurveFile writes only valid keys, here module, channel and width, with no trailing empty
// line, while SaveFile writes Color=0 for the same invalid color.
TEST_F(MseTest, CurveFileWritesOnlyValidValues) {
  TMseSettings s;
  TMseSettingsCurve* c = AddCurve(s, "LOG1", "Temp");
  c->nWidth = {2, true};
  ASSERT_TRUE(s.SaveCurveFile(Path("cf.mse")));
  EXPECT_EQ(ReadText("cf.mse"), "[Curve0]\r\nModulName='LOG1'\r\nChannelName='Temp'\r\nWidth=2\r\n");
  ASSERT_TRUE(s.SaveFile(Path("full.mse")));
  EXPECT_TRUE(ReadText("full.mse").contains("Color=0\r\n"));
}

// Saving into an existing file keeps comments, foreign sections and unknown keys where they stand,
// and drops each section whose name starts with Curve, even CurveX. In General the known key Title
// is rewritten on its own line and Unknown stays right after it, so the other keys are written
// after Unknown.
TEST_F(MseTest, SavingReplacesTheFamiliesAndKeepsEverythingElse) {
  WriteText("k.mse",
            "; comment\r\n[Mine]\r\nKey=1\r\n[Curve7]\r\nModulName='gone'\r\n[CurveX]\r\nA=1\r\n"
            "[General]\r\nTitle='old'\r\nUnknown=keep\r\n[Calc0]\r\nFormula='stays'\r\n");
  TMseSettings s;
  AddCurve(s, "LOG1", "T");
  ASSERT_TRUE(s.SaveFile(Path("k.mse")));
  const QByteArray text = ReadText("k.mse");
  EXPECT_TRUE(text.startsWith("; comment\r\n[Mine]\r\nKey=1\r\n[General]\r\nTitle=''\r\nUnknown=keep\r\n"));
  EXPECT_FALSE(text.contains("Curve7"));
  EXPECT_FALSE(text.contains("CurveX"));
  EXPECT_TRUE(text.contains("[Curve0]\r\nModulName='LOG1'"));
  EXPECT_TRUE(text.contains("[Calc0]\r\nFormula='stays'"));  // a whole file has no calc sections
}

// OpenCalcFile appends sections in file order, Calc2 before Calc0, after the calc already held; an
// empty section gives empty texts, and the byte \xB0 in the unit reads as the degree sign.
// SaveCalcFile then renumbers from 0 in list order, writes every field whether valid or not, and
// leaves exactly three calc sections.
TEST_F(MseTest, CalcFilesAppendAndReplace) {
  WriteText("calc.mse",
            "[Calc2]\r\nModulName='M'\r\nChannelName='Taupunkt'\r\nUnit='\xB0"
            "C'\r\nFormula='a+b'\r\n[Calc0]\r\n");
  TMseSettings s;
  s.CalcList.Add()->sFormula = {"first", true};
  s.OpenCalcFile(Path("calc.mse"));
  ASSERT_EQ(s.CalcList.Count(), 3);
  EXPECT_EQ(s.CalcList.Items(1)->sUnit.Value, QString::fromUtf8("°C"));
  EXPECT_EQ(s.CalcList.Items(1)->sFormula.Value, "a+b");
  EXPECT_EQ(s.CalcList.Items(2)->sFormula.Value, "");
  ASSERT_TRUE(s.SaveCalcFile(Path("calc.mse")));
  const QByteArray text = ReadText("calc.mse");
  EXPECT_TRUE(text.startsWith("[Calc0]\r\nModulName=''\r\nChannelName=''\r\nUnit=''\r\nFormula='first'\r\n"));
  EXPECT_TRUE(
      text.contains("[Calc1]\r\nModulName='M'\r\nChannelName='Taupunkt'\r\nUnit='\xB0"
                    "C'"));
  EXPECT_TRUE(text.contains("[Calc2]\r\nModulName=''\r\nChannelName=''\r\nUnit=''\r\nFormula=''\r\n"));
  EXPECT_EQ(text.count("[Calc"), 3);
}

// Each of the three saves reports a folder that does not exist by returning false.
TEST_F(MseTest, SaveFailureIsReported) {
  TMseSettings s;
  EXPECT_FALSE(s.SaveFile(Path("no/such/folder/x.mse")));
  EXPECT_FALSE(s.SaveCurveFile(Path("no/such/folder/x.mse")));
  EXPECT_FALSE(s.SaveCalcFile(Path("no/such/folder/x.mse")));
}
