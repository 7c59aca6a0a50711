// The settings bridge through a display-settings file: every value of the chart stored, written, read into a
// fresh model of the same curves and applied again; the notes with it; and the notes series checked by its type.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DataBase.h"
#include "QStringPrinter.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::viewer;

namespace {

// A received note. The defaulted equality lets whole vectors of notes be compared.
struct Note {
  QString text;
  double x, y;
  bool operator==(const Note&) const = default;
};

// A model with the curves of one file, as the loading thread and the window leave it.
struct Model {
  // A null callback shows the model runs without an action sink. There are three hidden series of
  // ten points each, at x = 0, 60, ..., 540 with y = 10·i + k.
  Model() : Db(&Chart, nullptr) {
    Db.SetsFilename("file.qlg");
    const char* channels[] = {"Temperature", "Humidity", "Pressure"};
    for (int i = 0; i < 3; ++i) {
      auto* s = Chart.AddSeries<TFastLineSeries>();
      for (int k = 0; k < 10; ++k) s->AddXY(k * 60, i * 10 + k);
      s->SetActive(false);
      auto c = std::make_unique<TMseSettingsCurve>();
      c->sModulName.Value = "LOG1234";
      c->sChannelName.Value = channels[i];
      Db.Settings().CurveList.Add(std::move(c));
    }
    Db.Ini_CreateOriginalNames();
    Db.Curve_AxisSet(0, 1);
    // The settings are stored before the notes series exists, so they hold only the three curves.
    Db.Ini_Store(-1);
    Notes = Chart.AddSeries<TPointSeries>();
    Db.MarksActive = true;
    // Notes read from an opened file arrive through this callback, and Inserted keeps them in
    // order.
    Db.MarksInsertText = [this](const QString& text, double x, double y) { Inserted.push_back({text, x, y}); };
    Db.Ini_Update();
  }
  TChart Chart;
  TDataBase Db;
  TPointSeries* Notes = nullptr;
  std::vector<Note> Inserted;
};

TEST(SettingsFile, EveryValueSurvivesASaveAndAnOpen) {
  QTemporaryDir dir;
  const QString path = dir.filePath("file.mse");
  Model a;
  TDataBase& db = a.Db;
  // curves
  db.Curve_NameSet(0, " Innen ");
  db.Curve_AxisSet(1, 2);
  db.Curve_AxisSet(2, 0);
  db.Curve_ColorSet(0, RGBColor(1, 2, 3));
  db.Curve_ColorSet(1, RGBColor(200, 100, 50));
  db.Curve_WidthSet(0, 7);
  db.Curve_WidthSet(1, 3);
  db.Curve_TypeSet(1, 2);
  db.Curve_TypeSet(2, 1);
  db.Curve_FormatSet(0, "0.00");
  db.Curve_FormatSet(1, "#.#");
  // axes
  db.Axis_XTypeSet(2);
  db.Axis_NameSet(0, "Zeit");
  db.Axis_FormatSet(0, "dd.mm.yyyy hh:nn");
  // Setting limits on the bottom axis turns its automatic scaling off, as the read-back of false
  // shows.
  db.Axis_MinMaxSet(0, 60, 480);
  db.Axis_IncSet(0, 120);
  db.Axis_GridSet(0, true);
  db.Axis_NameSet(1, "°C");
  db.Axis_AutoSet(1, true);
  db.Axis_FormatSet(1, "0.0");
  db.Axis_NameSet(2, "%rH");
  // These limits are given in reverse order and read back as 0..100.
  db.Axis_MinMaxSet(2, 100, 0);
  db.Axis_IncSet(2, 12.5);
  db.Axis_GridSet(2, true);
  // cursors, texts, fonts, print
  db.Cursor_AxisSet(0, 1);
  db.Cursor_AxisSet(1, 0);
  // The formats come out as "0.0", "0.00", "0.000" and "0.0000": QString(n, '0') gives n zeros.
  for (int i = 0; i < 4; ++i) db.Cursor_FormatSet(i, QStringLiteral("0.%1").arg(QString(i + 1, u'0')));
  db.Cfg_Cursor_WidthSet(0, 3);
  db.Cfg_Cursor_WidthSet(1, 5);
  db.General_TitleSet("\"Transport 7\",\"Line, two\"");
  db.General_FootSet("Fuß");
  db.General_ShowKeldanameSet(false);
  db.General_ShowStarttimeSet(false);
  TMseSettingsFont font;
  const char* fontNames[] = {"Serif", "Courier", "Sans", "Mono"};
  for (int i = 0; i < 4; ++i) {
    font.Name.Value = fontNames[i];
    font.Size.Value = 9 + i;
    font.Style.Value = i;
    if (i < 3) db.General_FontSet(i, font);
    // Font 3 has no chart font, so it is only written to the settings.
    if (i == 3) db.Cfg_General_FontSet(3, font);  // the notes font lives in the settings only
  }
  db.Print_LegendExtendedSet(false);
  db.Print_MarginsSet(TMseRectValue{1, 2, 3, 4});
  db.Print_ProportionalSet(true);
  db.Cfg_Print_LandscapeSet(false);
  db.Curve_SetAllLimitLines(true);
  db.ViewCalc = true;
  db.ViewLimit = true;
  a.Notes->AddXY(120, 5, "Tür offen");
  a.Notes->AddXY(300, 7.5, "zu");
  ASSERT_TRUE(db.Ini_FileSave(path));

  Model b;
  // The fresh model has the same three curves. Opening the file applies its values and passes the
  // notes to Inserted.
  b.Db.Ini_FileOpen(path);
  TDataBase& r = b.Db;
  EXPECT_EQ(b.Inserted, (std::vector<Note>{{"Tür offen", 120, 5}, {"zu", 300, 7.5}}));
  // curves on the chart
  EXPECT_EQ(r.Curve_NameGet(0), " Innen ");
  // Curve 1 was never renamed, so it keeps its original name.
  EXPECT_EQ(r.Curve_NameGet(1), "LOG1234, Humidity,");
  EXPECT_EQ(r.Curve_AxisGet(0), 1);
  EXPECT_EQ(r.Curve_AxisGet(1), 2);
  EXPECT_EQ(r.Curve_AxisGet(2), 0);
  EXPECT_EQ(r.Curve_ColorGet(0), RGBColor(1, 2, 3));
  EXPECT_EQ(r.Curve_ColorGet(1), RGBColor(200, 100, 50));
  EXPECT_EQ(r.Curve_WidthGet(0), 7);
  EXPECT_EQ(r.Curve_WidthGet(1), 3);
  EXPECT_EQ(r.Curve_TypeGet(0), 0);
  EXPECT_EQ(r.Curve_TypeGet(1), 2);
  EXPECT_EQ(r.Curve_TypeGet(2), 1);
  EXPECT_EQ(r.Curve_FormatGet(0), "0.00");
  EXPECT_EQ(r.Curve_FormatGet(1), "#.#");
  // axes
  EXPECT_EQ(r.Axis_XTypeGet(), 2);
  EXPECT_EQ(r.Axis_NameGet(0), "Zeit");
  EXPECT_EQ(r.Axis_FormatGet(0), "dd.mm.yyyy hh:nn");
  EXPECT_FALSE(r.Axis_AutoGet(0));
  EXPECT_EQ(r.Axis_MinGet(0), 60);
  EXPECT_EQ(r.Axis_MaxGet(0), 480);
  EXPECT_EQ(r.Axis_IncGet(0), 120);
  EXPECT_TRUE(r.Axis_GridGet(0));
  EXPECT_EQ(r.Axis_NameGet(1), "°C");
  EXPECT_TRUE(r.Axis_AutoGet(1));
  EXPECT_EQ(r.Axis_FormatGet(1), "0.0");
  EXPECT_FALSE(r.Axis_GridGet(1));
  EXPECT_EQ(r.Axis_NameGet(2), "%rH");
  EXPECT_FALSE(r.Axis_AutoGet(2));
  EXPECT_EQ(r.Axis_MinGet(2), 0);
  EXPECT_EQ(r.Axis_MaxGet(2), 100);
  EXPECT_EQ(r.Axis_IncGet(2), 12.5);
  EXPECT_TRUE(r.Axis_GridGet(2));
  EXPECT_TRUE(b.Chart.LeftAxis().Visible());
  EXPECT_TRUE(b.Chart.RightAxis().Visible());
  // cursors, texts, fonts, print
  EXPECT_EQ(r.Cursor_AxisGet(0), 1);
  EXPECT_EQ(r.Cursor_AxisGet(1), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.Cursor_FormatGet(i), QStringLiteral("0.%1").arg(QString(i + 1, u'0')));
  EXPECT_EQ(r.Cursor_WidthGet(0), 3);
  EXPECT_EQ(r.Cursor_WidthGet(1), 5);
  EXPECT_EQ(b.Chart.Title().Text, (QStringList{"Transport 7", "Line, two"}));
  EXPECT_EQ(b.Chart.Foot().Text, QStringList{"Fuß"});
  EXPECT_FALSE(r.General_ShowKeldanameGet());
  EXPECT_FALSE(r.General_ShowStarttimeGet());
  for (int i = 0; i < 3; ++i) {
    TMseSettingsFont f;
    r.General_FontGet(i, f);
    EXPECT_EQ(f.Name.Value, fontNames[i]);
    EXPECT_EQ(f.Size.Value, 9 + i);
    EXPECT_EQ(f.Style.Value, i);
  }
  EXPECT_EQ(r.Cfg_General_FontGet(3).Name.Value, "Mono");
  EXPECT_EQ(r.Cfg_General_FontGet(3).Style.Value, 3);
  EXPECT_FALSE(r.Print_LegendExtendedGet());
  EXPECT_EQ(r.Print_MarginsGet(), (TMseRectValue{1, 2, 3, 4}));
  EXPECT_TRUE(r.Print_ProportionalGet());
  EXPECT_FALSE(r.Cfg_Print_LandscapeGet());
  EXPECT_TRUE(r.ShowLimits());
  EXPECT_TRUE(r.ViewCalc);
  EXPECT_TRUE(r.ViewLimit);
}

// Notes are only taken from a last series that is a point series.
TEST(SettingsFile, NotesComeOnlyFromTheNotesSeries) {
  QTemporaryDir dir;
  const QString path = dir.filePath("n.mse");
  {
    // the notes series is a point series: its points are the notes
    Model m;
    m.Notes->AddXY(1, 2, "a");
    ASSERT_TRUE(m.Db.Ini_FileSave(path));
    Model check;
    check.Db.Ini_FileOpen(path);
    EXPECT_EQ(check.Inserted.size(), 1u);
  }
  {
    // a last series of another kind holds no notes: nothing is taken, the file is still written
    Model m;
    // Index 3 is the notes series, after the three curves. A line series with a label takes its
    // place.
    m.Chart.DeleteSeries(3);
    m.Chart.AddSeries<TFastLineSeries>()->AddXY(1, 2, "not a note");
    ASSERT_TRUE(m.Db.Ini_FileSave(path));
    // TimeTextList is where the settings keep the notes, and it stays empty here.
    EXPECT_EQ(m.Db.Settings().TimeTextList.Count(), 0);
  }
  {
    // without the notes series, a curve drawn as points is no notes series
    Model m;
    m.Chart.DeleteSeries(3);
    m.Db.MarksActive = false;
    // Curve 2 is drawn as points, yet with MarksActive off it is not read as notes.
    m.Db.Curve_TypeSet(2, 2);
    ASSERT_TRUE(m.Db.Ini_FileSave(path));
    EXPECT_EQ(m.Db.Settings().TimeTextList.Count(), 0);
  }
}

TEST(SettingsFile, ASettingsFileOfOtherCurvesTakesTheLookByChannelName) {
  QTemporaryDir dir;
  const QString path = dir.filePath("t.mse");
  Model a;
  a.Db.Curve_ColorSet(1, RGBColor(9, 9, 9));
  a.Db.Curve_NameSet(1, "Feuchte");
  ASSERT_TRUE(a.Db.Ini_FileSave(path));
  Model b;
  // Curve 1 now has another module but the same channel, so the look is matched by channel name.
  b.Db.Settings().CurveList.Items(1)->sModulName.Value = "LOG99";  // another logger, same channel
  b.Db.Ini_FileOpen(path);
  EXPECT_EQ(b.Db.Curve_ColorGet(1), RGBColor(9, 9, 9));
  // The name is only taken when both module and channel match, so curve 1 keeps its original name.
  EXPECT_EQ(b.Db.Curve_NameGet(1), "LOG1234, Humidity,");  // the title comes only with module and channel
}

}  // namespace

TEST(SettingsFile, NoteTextsSurviveAsTyped) {
  QTemporaryDir dir;
  const QString path = dir.filePath("texts.mse");
  // The texts contain separators, quotes, brackets, an equals sign, a backslash, padding spaces
  // and non-ASCII characters. Each must come back unchanged.
  const QStringList texts{"Tür auf; 30 °C", "a=b",   "  Leerzeichen  ", "\"zitiert\"", "[Abschnitt]", "µ 5 %",
                          "x\\y",           "Ende;", "#Raute",          "'einfach'",   "€ 5"};
  Model m;
  for (int i = 0; i < texts.size(); ++i) m.Notes->AddXY(i * 60.5, i + 0.25, texts[i]);
  // The title also carries an equals sign, brackets, a semicolon and quotes, yet the notes written
  // after it must still read back intact.
  m.Db.Cfg_General_TitleSet("Titel = [1]; \"A\"");
  ASSERT_TRUE(m.Db.Ini_FileSave(path));
  Model check;
  check.Db.Ini_FileOpen(path);
  ASSERT_EQ(check.Inserted.size(), static_cast<size_t>(texts.size()));
  for (int i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(check.Inserted[i].text, texts[i]);
    // The x and y values are compared exactly, so the file must keep full precision for values
    // like 60.5 and 0.25.
    EXPECT_EQ(check.Inserted[i].x, i * 60.5);
    EXPECT_EQ(check.Inserted[i].y, i + 0.25);
  }
}
