// The device finder's rules, driven through a view of the test's own: switches, the search and its results,
// launching the fitting program with its argument list, and what happens when nothing fits.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "Finder.h"
#include "FinderTexts.h"
#include "KeldaRegSettings.h"
#include "PortSimulators.h"
#include "ProtocolClock.h"

using namespace tz8;
using namespace tz8::finder;
using namespace tz8::testing;

namespace {

// Records every call the finder makes on its view: the pages shown, hint, list rows, column fits,
// search label, progress, beeps, messages and closing. Page() returns the last page shown, or -1
// before any page is shown.
class TFakeView : public TFinderView {
 public:
  // The full history of pages is kept, but the tests compare only the last one.
  std::vector<int> Pages;
  QString Hint;
  QList<QStringList> Rows;
  int Fits = 0;
  QString SearchLabel;
  int Position = -1, Maximum = -1;
  int Beeps = 0;
  QStringList Messages;
  bool Closed = false;

  int Page() const { return Pages.empty() ? -1 : Pages.back(); }
  void ShowPage(int page) override { Pages.push_back(page); }
  void SetHint(const QString& text) override { Hint = text; }
  void ClearList() override { Rows.clear(); }
  void AddListRow(const QStringList& cells) override { Rows << cells; }
  void FitListColumns() override { ++Fits; }
  void SetSearchLabel(const QString& text) override { SearchLabel = text; }
  void SetProgress(int position, int maximum) override {
    Position = position;
    Maximum = maximum;
  }
  void Beep() override { ++Beeps; }
  void ShowMessage(const QString& text) override { Messages << text; }
  void Close() override { Closed = true; }
};

// The finder's window as far as the port search sees it.
class TMessageTarget : public QObject {
 public:
  TFinder* Finder = nullptr;
  // Only window-message events are handled here; all other events go to QObject. A WM_PORTSEARCH
  // message is passed to the finder with its WParam and LParam. Any window message returns true,
  // even when no finder is set or the message is a different one.
  bool event(QEvent* e) override {
    if (e->type() != TWindowMessage::EventType()) return QObject::event(e);
    const auto* m = static_cast<TWindowMessage*>(e);
    if (m->Msg == WM_PORTSEARCH && Finder != nullptr) Finder->WMPortSearch(m->WParam, m->LParam);
    return true;
  }
};

// One program start as caught by the starter set in SetUp.
struct TStart {
  QString Path;
  QStringList Arguments;
};

class FinderLogicTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureCoreApplication();
    TProtocolClock::SetScale(0.01);
  }

  // Creates empty files named tz8_reader, tz8_set_up and proto_reader, so the finder finds these
  // programs in its folder. tz8_online is not created, so launching it reports it as missing. The
  // starter records each start and returns true instead of running anything.
  void SetUp() override {
    ASSERT_TRUE(FFolder.isValid());
    Folder = FFolder.path() + "/";
    for (const char* exe : {"tz8_reader", "tz8_set_up", "proto_reader"}) {
      QFile f(Folder + exe);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SetDefaultSettings();
    // The message target needs the finder before a search can send WM_PORTSEARCH to it.
    Target.Finder = &Finder;
    Finder.SetProgramFolder(Folder);
    Finder.SetStarter([this](const QString& path, const QStringList& arguments) {
      Starts.push_back({path, arguments});
      return true;
    });
    qputenv("TZ8_NO_SYSTEM_PORTS", "1");
  }

  // Port search state such as PortSearchRunning lives outside any object, so it is reset after
  // each test.
  void TearDown() override { ResetPortSearch(); }

  // Runs the start of the window with these switches, then its first idle moment, and waits until the search has
  // ended (the view shows its list, or the finder closed, or it is back on its first page with a beep).
  void RunSearch(const QStringList& arguments) {
    Finder.FormCreate(arguments, false);
    Finder.FirstIdle();
    ASSERT_TRUE(WaitUntil([&] { return !PortSearchRunning; })) << "the search never ended";
  }

  // A probe result on ttyUSB3 with serial 1234 and no error. The launch tests expect these values
  // in the p: and n: arguments.
  TKeldaPort Port(uint16_t deviceClass, const QString& name = "FRIDGE") {
    TKeldaPort p;
    p.port = "ttyUSB3";
    p.id_class = deviceClass;
    p.id_ver_pc = 0x010C;
    p.id_sn = 1234;
    p.id_name = name;
    p.error = mpeOK;
    return p;
  }

  // Members are built in declaration order, so View and Target exist before Finder is constructed
  // with them.
  QTemporaryDir FFolder;
  QString Folder;
  TFakeView View;
  TMessageTarget Target;
  TFinder Finder{View, &Target};
  std::vector<TStart> Starts;
};

}  // namespace

// Settings of 0 or below turn the search off; 1 selects all, 2 selects fast, and 3 or more selects
// list, as 9 shows.
TEST(FinderRules, SearchModeOfTheSetting) {
  EXPECT_FALSE(SearchModeOfSetting(-1));
  EXPECT_FALSE(SearchModeOfSetting(0));
  EXPECT_EQ(SearchModeOfSetting(1), mptSEARCH_ALL);
  EXPECT_EQ(SearchModeOfSetting(2), mptSEARCH_FAST);
  EXPECT_EQ(SearchModeOfSetting(3), mptSEARCH_LIST);
  EXPECT_EQ(SearchModeOfSetting(9), mptSEARCH_LIST);
}

// A port or probe failure shows one text and hides serial and name. A class mismatch still names a
// known class but hides serial and name, except for class 0x6590, which keeps them. An unknown
// class shows "?" with the class in decimal: 0x6615 is 26133 and 0x1234 is 4660.
TEST(FinderRules, ListCells) {
  TKeldaPort p;
  p.port = "ttyUSB0";
  p.id_class = 0x660E;
  p.id_ver_pc = 0x0106;
  p.id_sn = 99;
  p.id_name = "N";
  struct Case {
    TKeldaPortError error;
    uint16_t cls;
    QStringList cells;
  };
  const Case cases[] = {
      {mpePORT, 0x660E, {"Comport kann nicht geöffnet werden !", "", ""}},
      {mpeCOM, 0x660E, {"Es konnte kein Gerät gefunden werden !", "", ""}},
      {mpeUNKNOWN, 0x660E, {"Es konnte kein Gerät gefunden werden !", "", ""}},
      {mpeOK, 0x660E, {"LOG-TZ8", "99", "N"}},
      {mpeOK, 0x6605, {"KELDAT9", "99", "N"}},
      {mpeCLASS, 0x6605, {"KELDAT9", "", ""}},
      {mpeCLASS, 0x6615, {"? [26133]", "", ""}},
      {mpeCLASS, 0x1234, {"? [4660]", "", ""}},
      {mpeCLASS, 0x6590, {"PROTOTYP 262", "99", "N"}},
      {mpeOK, 0x6590, {"PROTOTYP 262", "99", "N"}},
  };
  for (const auto& c : cases) {
    p.error = c.error;
    p.id_class = c.cls;
    EXPECT_EQ(PortRowCells(p), c.cells) << c.error << " " << c.cls;
  }
}

// "a:" or "A:" sets FnApplication, and a non-number leaves it at -1. "r:s" goes to the wait page
// only when the port search setting is non-zero. "r:l" always waits. Any other or missing "r:"
// stays on the select page, where the hint is the connect text; on the wait page the hint stays
// empty. "t:" adds a class only for values that fit 16 bits: 26126 is 0x660E, while -1, text and
// 70000 add none.
TEST_F(FinderLogicTest, Switches) {
  struct Case {
    QStringList args;
    int comportSearch;
    int application;
    int page;
    std::vector<uint16_t> classes;
  };
  const Case cases[] = {
      {{"a:2", "r:s"}, 1, 2, cPAGE_WAIT, {}},    {{"r:s", "A:3"}, 2, 3, cPAGE_WAIT, {}},
      {{"r:s"}, 0, -1, cPAGE_SELECT, {}},        {{"r:l"}, 0, -1, cPAGE_WAIT, {}},
      {{"r:L"}, 1, -1, cPAGE_SELECT, {}},  // the action is compared exactly
      {{"r:x", "a:x"}, 1, -1, cPAGE_SELECT, {}}, {{"a:7", "t:26126"}, 1, 7, cPAGE_SELECT, {0x660E}},
      {{"t:-1"}, 1, -1, cPAGE_SELECT, {}},       {{"t:abc"}, 1, -1, cPAGE_SELECT, {}},
      {{"t:70000"}, 1, -1, cPAGE_SELECT, {}},
  };
  for (const auto& c : cases) {
    // The setting is changed before FormCreate, which reads it.
    RegGeneral.iRegPortSearch = c.comportSearch;
    View.Pages.clear();
    View.Hint.clear();
    Finder.FormCreate(c.args, false);
    const QString what = c.args.join(' ');
    EXPECT_EQ(Finder.FnApplication, c.application) << what.toStdString();
    EXPECT_EQ(View.Page(), c.page) << what.toStdString();
    EXPECT_EQ(View.Hint, c.page == cPAGE_SELECT ? GetLanguageText(rsHintConnect) : QString()) << what.toStdString();
    // Each class entry carries no version range: both from and until are 0.
    ASSERT_EQ(ValidClasses.size(), c.classes.size()) << what.toStdString();
    for (size_t i = 0; i < c.classes.size(); ++i) {
      EXPECT_EQ(ValidClasses[i].id_class, c.classes[i]);
      EXPECT_EQ(ValidClasses[i].id_ver_pc_from, 0);
      EXPECT_EQ(ValidClasses[i].id_ver_pc_until, 0);
    }
  }
  // A validated build accepts only its own class, whatever "t:" says.
  Finder.FormCreate({"t:26126"}, true);
  ASSERT_EQ(ValidClasses.size(), 1u);
  EXPECT_EQ(ValidClasses[0].id_class, 0x6601);
}

// Three ports probed in "r:s" mode with two loggers found end on the list page. Progress stands at
// 3 of 3, the columns are fitted once, and nothing is started.
TEST_F(FinderLogicTest, TwoLoggersAndASilentPortGiveTheList) {
  TSimPorts ports;
  ports.AddLogger("ttyLOG1", 1000001, "KUEHLRAUM");
  ports.AddLogger("ttyLOG2", 2000002, "");
  ports.AddSilent("ttyQUIET");
  ports.Publish();
  RegGeneral.iRegPortSearch = 1;
  RunSearch({"r:s", "a:0"});

  EXPECT_EQ(View.Page(), cPAGE_LIST);
  EXPECT_EQ(View.Hint, GetLanguageText(rsHintConnect));
  EXPECT_EQ(View.Fits, 1);
  EXPECT_EQ(View.Position, 3);
  EXPECT_EQ(View.Maximum, 3);
  EXPECT_EQ(View.Beeps, 0);
  ASSERT_EQ(View.Rows.size(), 3);
  // Rows come in the order the probes end; the silent port ends last.
  QList<QStringList> rows = View.Rows;
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows[0], QStringList({ports.PathOf("ttyLOG1"), "LOG-TZ8", "1000001", "KUEHLRAUM"}));
  EXPECT_EQ(rows[1], QStringList({ports.PathOf("ttyLOG2"), "LOG-TZ8", "2000002", ""}));
  EXPECT_EQ(rows[2], QStringList({ports.PathOf("ttyQUIET"), "Es konnte kein Gerät gefunden werden !", "", ""}));
  // The search label holds the port of the last row added.
  EXPECT_EQ(View.SearchLabel, View.Rows.back()[0]);
  EXPECT_TRUE(Starts.empty());

  // Rows arrive in the order the probes end, so indices are looked up by port path.
  int silent = -1, second = -1;
  for (int i = 0; i < 3; ++i) {
    if (View.Rows[i][0] == ports.PathOf("ttyQUIET")) silent = i;
    if (View.Rows[i][0] == ports.PathOf("ttyLOG2")) second = i;
  }
  // A row without a device cannot be launched, and neither can -1, which means no selection.
  EXPECT_FALSE(Finder.CanLaunchRow(silent));
  EXPECT_FALSE(Finder.CanLaunchRow(-1));
  EXPECT_TRUE(Finder.CanLaunchRow(second));
  // Confirming a row that cannot be launched only beeps and leaves the window open.
  Finder.SearchOK(silent);
  EXPECT_EQ(View.Beeps, 1);
  EXPECT_FALSE(View.Closed);

  // a:0 starts tz8_reader with "r:r", the port, and a name argument made of the port and serial.
  // The logger's empty name adds no trailing part, and the finder closes.
  Finder.SearchOK(second);
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_EQ(Starts[0].Path, Folder + "tz8_reader");
  EXPECT_EQ(Starts[0].Arguments,
            QStringList({"r:r", "p:" + ports.PathOf("ttyLOG2"), "n:" + ports.PathOf("ttyLOG2") + ", SN2000002"}));
  EXPECT_TRUE(View.Closed);
}

// The rows stand in the order of the port names (numbers by value), whatever order the probes end in: here the
// silent port, first by name, ends last.
TEST_F(FinderLogicTest, RowsStandInPortNameOrder) {
  TSimPorts ports;
  ports.AddLogger("ttyS10", 10, "");
  ports.AddLogger("ttyS2", 2, "");
  ports.AddSilent("ttyS1");
  ports.Publish();
  RegGeneral.iRegPortSearch = 1;
  RunSearch({"r:l"});
  ASSERT_EQ(View.Rows.size(), 3);
  EXPECT_EQ(View.Rows[0][0], ports.PathOf("ttyS1"));
  EXPECT_EQ(View.Rows[1][0], ports.PathOf("ttyS2"));
  EXPECT_EQ(View.Rows[2][0], ports.PathOf("ttyS10"));
  EXPECT_TRUE(Finder.CanLaunchRow(1));  // the rules' rows follow the list
  EXPECT_FALSE(Finder.CanLaunchRow(0));

  // Digit runs compare by value, so 2 comes before 10. When the values are equal, the form with a
  // leading zero comes first. Letters compare as text, so "ttyS" comes before "ttyUSB", and a
  // prefix comes before its longer name.
  const struct {
    const char *a, *b;
    bool less;
  } cases[] = {{"ttyUSB2", "ttyUSB10", true}, {"ttyUSB10", "ttyUSB2", false}, {"ttyS0", "ttyUSB0", true},
               {"ttyUSB02", "ttyUSB2", true}, {"ttyUSB2", "ttyUSB02", false}, {"a", "a1", true}};
  for (const auto& c : cases) EXPECT_EQ(PortNameLess(c.a, c.b), c.less) << c.a << " " << c.b;
}

// With setting 2 and a single logger, the program starts at once. a:3 gives tz8_set_up with "r:f",
// and the name argument ends with the logger's name. The list is never shown or fitted, the last
// page is the select page, and the finder closes.
TEST_F(FinderLogicTest, OneLoggerStartsItsProgramAtOnce) {
  TSimPorts ports;
  ports.AddLogger("ttyLOG1", 77, "WAREHOUSE 4");
  ports.Publish();
  RegGeneral.iRegPortSearch = 2;
  RunSearch({"a:3", "r:s"});
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_EQ(Starts[0].Path, Folder + "tz8_set_up");
  EXPECT_EQ(Starts[0].Arguments, QStringList({"r:f", "p:" + ports.PathOf("ttyLOG1"),
                                              "n:" + ports.PathOf("ttyLOG1") + ", SN77, WAREHOUSE 4"}));
  EXPECT_EQ(View.Page(), cPAGE_SELECT);
  EXPECT_TRUE(View.Closed);
  EXPECT_EQ(View.Fits, 0);
}

// In "r:l" mode the list appears even for one logger, and nothing is started.
TEST_F(FinderLogicTest, ListModeShowsEvenASingleLogger) {
  TSimPorts ports;
  ports.AddLogger("ttyLOG1", 77, "A");
  ports.Publish();
  RunSearch({"a:0", "r:l"});
  EXPECT_EQ(View.Page(), cPAGE_LIST);
  EXPECT_EQ(View.Rows.size(), 1);
  EXPECT_TRUE(Starts.empty());
  EXPECT_FALSE(View.Closed);
}

TEST_F(FinderLogicTest, AClassFilterKeepsOnlyItsClass) {
  TSimPorts ports;
  ports.AddLogger("ttyT9", 5, "T9", 0x6605);
  ports.AddLogger("ttyTZ8", 6, "TZ8", 0x660E);
  ports.AddLogger("ttyHT", 7, "HT", 0x6615);
  ports.Publish();
  RegGeneral.iRegPortSearch = 1;
  // 26126 is 0x660E, so only the TZ8 logger fits the class filter.
  RunSearch({"a:1", "r:s", "t:26126"});
  // One device of the class: started at once, but the rows of the others are there.
  ASSERT_EQ(View.Rows.size(), 3);
  QList<QStringList> rows = View.Rows;
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows[0], QStringList({ports.PathOf("ttyHT"), "? [26133]", "", ""}));
  EXPECT_EQ(rows[1], QStringList({ports.PathOf("ttyT9"), "KELDAT9", "", ""}));
  EXPECT_EQ(rows[2], QStringList({ports.PathOf("ttyTZ8"), "LOG-TZ8", "6", "TZ8"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Finder.CanLaunchRow(i), View.Rows[i][0] == ports.PathOf("ttyTZ8"));
  // a:1 asks for the online display, which is not in the folder.
  EXPECT_TRUE(Starts.empty());
  EXPECT_EQ(View.Messages, QStringList({"Programm [" + Folder + "tz8_online] nicht vorhanden !"}));
  EXPECT_EQ(View.Beeps, 1);
  EXPECT_TRUE(View.Closed) << "the finder closes even when the program is missing";
}

TEST_F(FinderLogicTest, NothingFound) {
  // Ports without a logger: a beep and the no-device hint on the first page; the list shows each port's result.
  TSimPorts ports;
  ports.AddSilent("ttyQUIET");
  ports.Publish();
  RegGeneral.iRegPortSearch = 1;
  RunSearch({"a:0", "r:s"});
  EXPECT_EQ(View.Beeps, 1);
  EXPECT_EQ(View.Hint, GetLanguageText(rsHintNoDevice));
  EXPECT_EQ(View.Rows,
            QList<QStringList>({{ports.PathOf("ttyQUIET"), "Es konnte kein Gerät gefunden werden !", "", ""}}));
  EXPECT_EQ(View.Page(), cPAGE_LIST);
  EXPECT_TRUE(Starts.empty());
  EXPECT_FALSE(View.Closed);

  // No port at all: one beep, back on the first page with the no-device hint.
  qunsetenv("TZ8_EXTRA_PORTS");
  // A fresh view, so that beeps, pages and rows start from zero.
  View = TFakeView();
  // A search started directly shows the wait page with a maximum of 1. With no port it ends with a
  // beep, the select page, the no-device hint and no rows.
  Finder.StartSearch(mptSEARCH_FAST);
  EXPECT_EQ(View.Page(), cPAGE_WAIT);
  EXPECT_EQ(View.Maximum, 1);
  ASSERT_TRUE(WaitUntil([&] { return !PortSearchRunning; }));
  EXPECT_EQ(View.Beeps, 1);
  EXPECT_EQ(View.Page(), cPAGE_SELECT);
  EXPECT_EQ(View.Hint, GetLanguageText(rsHintNoDevice));
  EXPECT_TRUE(View.Rows.isEmpty());
  EXPECT_FALSE(View.Closed);
}

// A second StartSearch while one runs starts no new search. It only shows the wait page again with
// a maximum of 0.
TEST_F(FinderLogicTest, ASecondSearchWhileOneRunsStartsNothing) {
  TSimPorts ports;
  ports.AddSilent("ttyQUIET");
  ports.Publish();
  Finder.StartSearch(mptSEARCH_ALL);
  EXPECT_EQ(View.Maximum, 1);
  Finder.StartSearch(mptSEARCH_LIST);
  EXPECT_EQ(View.Page(), cPAGE_WAIT);
  EXPECT_EQ(View.Maximum, 0) << "the waiting page keeps a maximum of 0";
  ASSERT_TRUE(WaitUntil([&] { return !PortSearchRunning; }));
  EXPECT_EQ(View.Rows.size(), 1) << "the running search's message still arrives";
}

// The application number picks the program and its first switch: 0 the reader with "r:r", 2 the
// set-up with "r:s", 3 the set-up with "r:f", and 1 the missing online display, which gives a
// message and a beep. Other numbers give the no-application message. Class 0x6590 takes its reader
// from RegPrototype and has no online program named. Other families start nothing and show the
// no-device text without a beep. Every case closes the view.
TEST_F(FinderLogicTest, LaunchForDevice) {
  RegPrototype.VersionPC = 0x010C;
  RegPrototype.ReaderExe = "proto_reader";
  // "tz8_set_up.exe" must still lead to the tz8_set_up file in the folder.
  RegPrototype.SetupExe = "tz8_set_up.exe";  // a Windows name of a suite program maps to the table's name
  struct Case {
    const char* what;
    uint16_t cls;
    int application;
    const char* exe;      // started program, or null
    QStringList head;     // its first switch
    const char* message;  // message shown, or null
    int beeps;
  };
  const Case cases[] = {
      {"reader", 0x660E, 0, "tz8_reader", {"r:r"}, nullptr, 0},
      {"set-up for the other model of the suite", 0x6605, 2, "tz8_set_up", {"r:s"}, nullptr, 0},
      {"format", 0x660E, 3, "tz8_set_up", {"r:f"}, nullptr, 0},
      {"online display missing", 0x660E, 1, nullptr, {}, "Programm [%1tz8_online] nicht vorhanden !", 1},
      {"no application number", 0x660E, 7, nullptr, {}, "Keine zu startende Applikation ausgewählt !", 1},
      {"no switch", 0x660E, -1, nullptr, {}, "Keine zu startende Applikation ausgewählt !", 1},
      {"prototype reader", 0x6590, 0, "proto_reader", {"r:r"}, nullptr, 0},
      {"prototype set-up", 0x6590, 2, "tz8_set_up", {"r:s"}, nullptr, 0},
      {"prototype online: no program named", 0x6590, 1, nullptr, {}, "Programm [%1] nicht vorhanden !", 1},
      {"prototype, number 5", 0x6590, 5, nullptr, {}, "Keine zu startende Applikation ausgewählt !", 1},
      {"another family", 0x6600, 0, nullptr, {}, "Es konnte kein Gerät gefunden werden !", 0},
      {"the other family of the CRC-16 probe", 0x0001, 0, nullptr, {}, "Es konnte kein Gerät gefunden werden !", 0},
  };
  for (const auto& c : cases) {
    View = TFakeView();
    Starts.clear();
    Finder.FnApplication = c.application;
    Finder.LaunchForDevice(Port(c.cls));
    EXPECT_TRUE(View.Closed) << c.what;
    EXPECT_EQ(View.Beeps, c.beeps) << c.what;
    if (c.exe != nullptr) {
      ASSERT_EQ(Starts.size(), 1u) << c.what;
      EXPECT_EQ(Starts[0].Path, Folder + c.exe) << c.what;
      // After the switch come "p:" with the port and "n:" with the port, serial and name from
      // Port().
      EXPECT_EQ(Starts[0].Arguments, c.head + QStringList({"p:ttyUSB3", "n:ttyUSB3, SN1234, FRIDGE"})) << c.what;
    } else {
      EXPECT_TRUE(Starts.empty()) << c.what;
    }
    // %1 is replaced by the program folder, ending in "/".
    EXPECT_EQ(View.Messages, c.message ? QStringList{QString(c.message).arg(Folder)} : QStringList()) << c.what;
  }
}

// The logger's own name is one part of one argument: quotes and blanks in it add no switch.
TEST_F(FinderLogicTest, TheLoggersNameCannotAddSwitches) {
  Finder.FnApplication = 0;
  Finder.LaunchForDevice(Port(0x660E, "A\" \"r:f p:x"));
  ASSERT_EQ(Starts.size(), 1u);
  // The name is passed unchanged inside the single "n:" argument, so the list still has exactly
  // three entries.
  EXPECT_EQ(Starts[0].Arguments, QStringList({"r:r", "p:ttyUSB3", "n:ttyUSB3, SN1234, A\" \"r:f p:x"}));
}
