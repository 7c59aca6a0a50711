// The port search: which probe runs where, the class rules, both probes against simulated devices on
// pseudo-terminals, whole searches with their window messages, the combo-box helpers and the port-list poll.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "KeldaPortCombo.h"
#include "KeldaPortList.h"
#include "KeldaPortProbe.h"
#include "LineHangUp.h"
#include "PortSimulators.h"
#include "ProtocolClock.h"

using namespace tz8;
using namespace tz8::testing;

namespace {

// Fixture for the tests that touch the global search state. Both SetUp and TearDown call
// ResetPortSearch, so each test starts with no found ports, no class filter and no last port, and
// leaves the state that way.
class PortSearchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureCoreApplication();
    // The protocol clock is scaled once for the whole suite, before any probe runs.
    TProtocolClock::SetScale(0.01);
  }
  void SetUp() override {
    ResetPortSearch();
    // Every test starts as a device program, not as the finder, unless its settings say otherwise.
    SetPortSearchFinderBuild(false);
  }
  void TearDown() override { ResetPortSearch(); }

  // Runs the CRC-8 probe on the calling thread against a port marked as virtual COM, and returns
  // the port with the fields the probe filled in.
  static TKeldaPort Probe8(const QString& path, const TPortProbeSettings& settings = {}) {
    TKeldaPort port;
    port.port = path;
    port.vcp = true;
    TKeldaPortProbe(settings).ProbeCrc8(port);
    return port;
  }
  // Same as Probe8 for the CRC-16 probe. The port keeps its default for vcp.
  static TKeldaPort Probe16(const QString& path, const TPortProbeSettings& settings = {}) {
    TKeldaPort port;
    port.port = path;
    TKeldaPortProbe(settings).ProbeCrc16(port);
    return port;
  }

  // Handles the finder's way: every probe message through FinishPortProbe until the last one.
  static bool FinishAll(TMessageRecorder& window, int expected) {
    // Waits up to 30 seconds for the expected number of probe messages. It then passes each
    // message's LParam to FinishPortProbe in arrival order. allDone may turn true only on the last
    // message, so any message after it fails the test.
    if (!WaitUntil([&] { return window.Count(WM_PORTSEARCH) >= expected; })) return false;
    bool allDone = false;
    for (const auto& m : window.Messages) {
      if (m.Msg != WM_PORTSEARCH) continue;
      std::shared_ptr<TKeldaPort> port;
      EXPECT_FALSE(allDone) << "a message after the last one";
      FinishPortProbe(int(m.LParam), port, allDone);
    }
    return allDone;
  }
};

// Minimal stand-in for the programs' combo box.
struct TFakeCombo {
  QStringList Items;
  QList<QVariant> Data;
  // -1 means no selection, which the helpers must handle.
  int Current = -1;
  bool PopupHidden = false;
  void hidePopup() { PopupHidden = true; }
  void clear() {
    Items.clear();
    Data.clear();
    Current = -1;
  }
  void addItem(const QString& text, const QVariant& data) {
    Items << text;
    Data << data;
  }
  int count() const { return int(Items.size()); }
  int currentIndex() const { return Current; }
  void setCurrentIndex(int i) { Current = i; }
  // QList::value returns an empty QVariant for an index out of range, so a missing item reads as
  // no data.
  QVariant itemData(int i) const { return Data.value(i); }
};

}  // namespace

// Only the system codes 1..5 select the old-system rule; 0 (what this system answers) is a current system.
TEST(PortProbeKind, OldSystemRuleOnlyForCodesOneToFive) {
  using K = TPortProbeKind;
  struct Case {
    TKeldaPortThreadMode mode;
    bool vcp;
    int code;
    K kind;
  };
  // The columns are the mode, vcp, the system code and the expected probe kind. Outside the
  // old-system codes, the search modes pick Crc8 for virtual COM ports and Crc16 otherwise.
  // mptLIST probes a non-virtual port only for codes 1 to 5, and then with Crc8 alone. Codes 0, 6
  // and -1 give None there.
  const Case cases[] = {
      {mptSEARCH_ALL, true, 0, K::Crc8},
      {mptSEARCH_ALL, false, 0, K::Crc16},
      {mptSEARCH_FAST, false, 0, K::Crc16},
      {mptSEARCH_LIST, true, 6, K::Crc8},
      {mptSEARCH_ALL, false, 10, K::Crc16},
      {mptSEARCH_ALL, false, 1, K::Crc8ThenCrc16},
      {mptSEARCH_LIST, true, 5, K::Crc8ThenCrc16},
      {mptSEARCH_FAST, false, 3, K::Crc8ThenCrc16},
      {mptLIST, true, 0, K::Crc8},
      {mptLIST, false, 0, K::None},
      {mptLIST, false, 6, K::None},
      {mptLIST, false, 1, K::Crc8},
      {mptLIST, false, 5, K::Crc8},
      {mptLIST, false, -1, K::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetPortProbeKind(c.mode, c.vcp, c.code), c.kind) << c.mode << " vcp " << c.vcp << " code " << c.code;
}

TEST(PortClasses, ValidClassRanges) {
  // Each entry is a class, a lowest version and a highest version. A highest version of 0 means no
  // upper limit (0x660E accepts 0xFFFF). For 0x6601 both limits count, so 0x0300 and 0x0305 pass
  // and 0x02FF and 0x0306 fail.
  const std::vector<TValidKeldaClass> classes = {{0x660E, 0x0106, 0}, {0x6605, 0, 0x0200}, {0x6601, 0x0300, 0x0305}};
  struct Case {
    uint16_t cls, ver;
    bool valid;
  };
  const Case cases[] = {
      {0x660E, 0x0106, true},  {0x660E, 0x0105, false}, {0x660E, 0xFFFF, true},
      {0x6605, 0x0001, true},  {0x6605, 0x0900, true},  // from 0: any version, whatever the upper bound
      {0x6601, 0x0300, true},  {0x6601, 0x0305, true},  {0x6601, 0x0306, false},
      {0x6601, 0x02FF, false}, {0x6600, 0x0106, false},
  };
  for (const auto& c : cases) {
    TKeldaPort port;
    port.id_class = c.cls;
    port.id_ver_pc = c.ver;
    EXPECT_EQ(IsValidClass(port, classes), c.valid) << std::hex << c.cls << " " << c.ver;
    // An empty list accepts every class and version.
    EXPECT_TRUE(IsValidClass(port, {})) << "no classes: everything";
  }
  SetValidClassCount(1);
  // 26126 is 0x660E written in decimal.
  SetValidClass(0, 26126, 0, 0);
  // Index 5 is beyond the count of 1, so this call changes nothing.
  SetValidClass(5, 1, 0, 0);  // outside: ignored
  ASSERT_EQ(ValidClasses.size(), 1u);
  EXPECT_EQ(ValidClasses[0].id_class, 0x660E);
  SetValidClassCount(0);
  EXPECT_TRUE(ValidClasses.empty());
}

TEST(PortClasses, ProbeAcceptsKnownClasses) {
  TPortProbeSettings normal;
  normal.PrototypeVersionPC = 0x0120;
  TPortProbeSettings finder = normal;
  finder.FinderBuild = true;
  // These classes pass in both the device programs and the finder. Classes 0x6615 and 0x6617 pass
  // only in the device programs.
  for (uint16_t c : {0x6400, 0x6500, 0x6600, 0x6604, 0x6608, 0x660B, 0x660C, 0x660E, 0x6610}) {
    EXPECT_TRUE(IsProbeClassAccepted(c, 0x0100, normal)) << std::hex << c;
    EXPECT_TRUE(IsProbeClassAccepted(c, 0x0100, finder)) << std::hex << c;
  }
  for (uint16_t c : {0x6615, 0x6617}) {
    EXPECT_TRUE(IsProbeClassAccepted(c, 0x0100, normal)) << std::hex << c;
    EXPECT_FALSE(IsProbeClassAccepted(c, 0x0100, finder)) << "the finder refuses " << std::hex << c;
  }
  for (uint16_t c : {0x0001, 0x6609, 0x660D, 0x6611, 0x6618, 0xC800, 0x1234})
    EXPECT_FALSE(IsProbeClassAccepted(c, 0x0100, normal)) << std::hex << c;
  // The prototype class 0x6590 passes only when its PC version equals settings.PrototypeVersionPC.
  // With default settings it is refused.
  EXPECT_TRUE(IsProbeClassAccepted(0x6590, 0x0120, normal));
  EXPECT_FALSE(IsProbeClassAccepted(0x6590, 0x0121, normal)) << "a prototype of another PC version";
  EXPECT_FALSE(IsProbeClassAccepted(0x6590, 0xFFFF, TPortProbeSettings{})) << "no prototype registered";
}

TEST(PortClasses, PortText) {
  TKeldaPort port;
  port.port = "ttyUSB0";
  port.id_sn = 1000001;
  // The text is the port, then "SN" with the serial number, then the name if there is one.
  EXPECT_EQ(GetPortText(port), "ttyUSB0, SN1000001");
  port.id_name = "Kühlraum 2";
  EXPECT_EQ(GetPortText(port), "ttyUSB0, SN1000001, Kühlraum 2");
}

TEST_F(PortSearchTest, Crc8ProbeIdentifiesByClass) {
  struct Case {
    const char* what;
    uint16_t cls;
    uint16_t verPC;
    bool finder;
    TKeldaPortError error;
    uint32_t sn;           // expected serial number
    const char* name;      // expected name
    int serialRequests16;  // 6/0 requests (serial of the oldest classes)
    int serialRequests13;  // 1/3 requests
  };
  // Each case gets its own logger on its own link (tty0, tty1, ...). Each logger has serial 4711
  // and the name "  NORD 7 ", which the probe trims to "NORD 7". The request counts show how the
  // serial was read: 6/0 for the oldest class, 1/3 otherwise. The prototype and every refused
  // class read no serial at all.
  const Case cases[] = {
      {"Tz8 logger", 0x660E, 0x010C, false, mpeOK, 4711, "NORD 7", 0, 1},
      {"oldest class: serial by 6/0, no name", 0x6600, 0x0100, false, mpeOK, 4711, "", 1, 0},
      {"class without name", 0x6602, 0x0100, false, mpeOK, 4711, "", 0, 1},
      {"0x6601 before 3.06: no name", 0x6601, 0x0305, false, mpeOK, 4711, "", 0, 1},
      {"0x6601 from 3.06: name", 0x6601, 0x0306, false, mpeOK, 4711, "NORD 7", 0, 1},
      {"prototype, registered version: no serial", 0x6590, 0x0120, false, mpeOK, 0, "", 0, 0},
      {"prototype, other version", 0x6590, 0x0121, false, mpeCLASS, 0, "", 0, 0},
      {"0x6615 in a device program", 0x6615, 0x0100, false, mpeOK, 4711, "NORD 7", 0, 1},
      {"0x6615 in the finder", 0x6615, 0x0100, true, mpeCLASS, 0, "", 0, 0},
      {"unknown class", 0x1234, 0x0100, false, mpeCLASS, 0, "", 0, 0},
  };
  TSimPorts ports;
  int i = 0;
  for (const auto& c : cases) {
    const QString link = QString("tty%1").arg(i++);
    auto& sim = ports.AddLogger(link, 4711, "  NORD 7 ", c.cls);
    sim.Logger().wVersionPC = c.verPC;
    TPortProbeSettings settings;
    settings.PrototypeVersionPC = 0x0120;
    settings.FinderBuild = c.finder;
    const TKeldaPort port = Probe8(ports.PathOf(link), settings);
    EXPECT_EQ(port.error, c.error) << c.what;
    // Class and PC version are reported even when the class is refused.
    EXPECT_EQ(port.id_class, c.cls) << c.what;
    EXPECT_EQ(port.id_ver_pc, c.verPC) << c.what;
    EXPECT_EQ(port.id_sn, c.sn) << c.what;
    EXPECT_EQ(port.id_name, c.name) << c.what;
    EXPECT_EQ(sim.RequestCount(6, 0), c.serialRequests16) << c.what;
    EXPECT_EQ(sim.RequestCount(1, 3), c.serialRequests13) << c.what;
  }
}

// The line goes away while the probe waits for the identification (the simulator's side closed): the probe ends
// with "no valid answer" instead of waiting or spinning for good.
TEST_F(PortSearchTest, Crc8ProbeEndsOnALostLine) {
  TSimPorts ports;
  auto& sim = ports.AddLogger("ttyGONE", 5, "A");
  // Makes the line go away during the probe. The test then checks that the hang-up really
  // happened.
  tz8::test::TLineHangUp hangUp(sim, 1);
  auto result = std::make_shared<std::promise<TKeldaPortError>>();
  std::future<TKeldaPortError> ended = result->get_future();
  // The probe runs on a detached thread, so a probe that never ends cannot block the test. The
  // lambda holds its own copy of the shared promise, which keeps the promise alive even if the
  // test returns first.
  std::thread([result, path = ports.PathOf("ttyGONE")] { result->set_value(Probe8(path).error); }).detach();
  ASSERT_EQ(ended.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the probe did not end";
  EXPECT_TRUE(hangUp.HungUp());
  EXPECT_EQ(ended.get(), mpeCOM);
}

TEST_F(PortSearchTest, Crc8ProbeFailures) {
  TSimPorts ports;
  const QString silent = ports.AddSilent("ttyQUIET");
  // A port that never answers gives mpeCOM. A path that does not exist gives mpePORT.
  EXPECT_EQ(Probe8(silent).error, mpeCOM) << "silence";
  EXPECT_EQ(Probe8(ports.PathOf("missing")).error, mpePORT) << "no such port";

  // A reply lost twice is tried again; lost three times ends the probe.
  auto& twice = ports.AddLogger("ttyTWICE", 5, "A");
  // Request 0/6 loses its reply twice and is answered on the third try, so the logger counts three
  // requests.
  twice.AddFaults("0/6:drop*2");
  const TKeldaPort ok = Probe8(ports.PathOf("ttyTWICE"));
  EXPECT_EQ(ok.error, mpeOK);
  EXPECT_EQ(twice.RequestCount(0, 6), 3);
  auto& thrice = ports.AddLogger("ttyTHRICE", 5, "A");
  // Three broken replies in a row exceed the retries, and the probe gives up with mpeCOM.
  thrice.AddFaults("0/6:crc*3");
  EXPECT_EQ(Probe8(ports.PathOf("ttyTHRICE")).error, mpeCOM);
  auto& late = ports.AddLogger("ttyLATE", 5, "A");
  late.AddFaults("3/5:zero*3");  // the name never comes: no device, although it was identified
  EXPECT_EQ(Probe8(ports.PathOf("ttyLATE")).error, mpeCOM);

  // A port held by another user cannot be probed.
  auto& held = ports.AddLogger("ttyHELD", 5, "A");
  // The port stays open under another handle while the probe runs. The probe fails before sending
  // anything, as the zero request count shows.
  TComHandle h = OpenComPort(ports.PathOf("ttyHELD"), 9600, 1);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Probe8(ports.PathOf("ttyHELD")).error, mpePORT);
  CloseComPort(h);
  EXPECT_EQ(held.RequestCount(), 0);

  // A class filter refuses other classes after the identification.
  ports.AddLogger("ttyT9", 5, "A", 0x6605);
  TPortProbeSettings only = {};
  only.Classes = {{0x660E, 0, 0}};
  // The filter is applied after the identification, so the refused port still reports its class
  // 0x6605.
  const TKeldaPort refused = Probe8(ports.PathOf("ttyT9"), only);
  EXPECT_EQ(refused.error, mpeCLASS);
  EXPECT_EQ(refused.id_class, 0x6605);
}

TEST_F(PortSearchTest, Crc16Probe) {
  TSimPorts ports;
  auto& device = ports.AddCrc16Device("ttyV", 0x0A0B0C, "  VENTIL 3");
  const TKeldaPort port = Probe16(ports.PathOf("ttyV"));
  // The CRC-16 device reports class 1, the full three-byte serial number and its name with the
  // leading spaces trimmed.
  EXPECT_EQ(port.error, mpeOK);
  EXPECT_EQ(port.id_class, 1);
  EXPECT_EQ(port.id_sn, 0x0A0B0Cu);
  EXPECT_EQ(port.id_name, "VENTIL 3");
  EXPECT_EQ(device.RequestCount(), 2 + 2 * 5) << "handshake, class, then five indirect reads with their fetch";

  // The class filter counts only in the device programs' list mode.
  TPortProbeSettings list;
  list.Classes = {{0x660E, 0, 0}};
  list.Mode = mptLIST;
  EXPECT_EQ(Probe16(ports.PathOf("ttyV"), list).error, mpeCLASS);
  list.Mode = mptSEARCH_ALL;
  // The same filter is ignored in a search mode.
  EXPECT_EQ(Probe16(ports.PathOf("ttyV"), list).error, mpeOK);

  auto& other = ports.AddCrc16Device("ttyV2", 1, "X");
  other.SetClass(2);
  // Class 2 is refused without any filter, so this probe accepts only class 1.
  EXPECT_EQ(Probe16(ports.PathOf("ttyV2")).error, mpeCLASS);

  // A logger of this maker does not speak the CRC-16 protocol (nor at that speed).
  ports.AddLogger("ttyLOG", 5, "A");
  EXPECT_EQ(Probe16(ports.PathOf("ttyLOG")).error, mpeCOM);
}

TEST_F(PortSearchTest, CompleteSearchFindsBothLoggersAndTheSilentPort) {
  TSimPorts ports;
  ports.AddLogger("ttyLOG1", 1000001, "KUEHLRAUM");
  ports.AddLogger("ttyLOG2", 2000002, "");
  ports.AddSilent("ttyQUIET");
  // Publish makes exactly these three links the port list, hiding the machine's own ports.
  ports.Publish();

  TMessageRecorder window;
  // The return value is the number of probe messages to expect, one for each port.
  EXPECT_EQ(StartPortSearch(&window, mptSEARCH_ALL), 3);
  EXPECT_TRUE(PortSearchRunning);
  EXPECT_EQ(StartPortSearch(&window, mptSEARCH_ALL), 0) << "a second search waits for the first";
  ASSERT_TRUE(FinishAll(window, 3));
  EXPECT_FALSE(PortSearchRunning);
  for (const auto& m : window.Messages) EXPECT_EQ(m.WParam, mptSEARCH_ALL);

  // SearchPorts keeps every probed port in list order, including the silent one with its error.
  ASSERT_EQ(SearchPorts.Count(), 3);
  std::shared_ptr<TKeldaPort> first;
  // CountFoundPorts counts only the ports without an error and sets first to the first of them.
  EXPECT_EQ(CountFoundPorts(first), 2);
  ASSERT_TRUE(first);
  EXPECT_EQ(GetPortText(*first), ports.PathOf("ttyLOG1") + ", SN1000001, KUEHLRAUM");
  EXPECT_EQ(GetPortText(*SearchPorts.GetItem(1)), ports.PathOf("ttyLOG2") + ", SN2000002");
  EXPECT_EQ(SearchPorts.GetItem(2)->error, mpeCOM);
  for (const auto& p : SearchPorts.Items()) EXPECT_FALSE(p->search);

  // A class filter keeps only the matching class.
  ports.AddLogger("ttyT9", 3000003, "T9", 0x6605);
  ports.Publish();
  SetValidClassCount(1);
  SetValidClass(0, 0x6605, 0, 0);
  window.Messages.clear();
  // A fourth link is added. With the class filter set to 0x6605, only the T9 logger stays found,
  // and the first logger now holds mpeCLASS.
  EXPECT_EQ(StartPortSearch(&window, mptSEARCH_FAST), 4) << "every extra port counts as a USB port";
  ASSERT_TRUE(FinishAll(window, 4));
  EXPECT_EQ(CountFoundPorts(first), 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->id_sn, 3000003u);
  EXPECT_EQ(SearchPorts.GetItem(0)->error, mpeCLASS);
}

TEST_F(PortSearchTest, NoPortAtAll) {
  qputenv("TZ8_NO_SYSTEM_PORTS", "1");
  qunsetenv("TZ8_EXTRA_PORTS");
  TMessageRecorder window;
  // Even with no port at all, a search sends one message, with cPORT_INDEX_NONE. FinishPortProbe
  // answers it with false, sets allDone and ends the search.
  EXPECT_EQ(StartPortSearch(&window, mptSEARCH_FAST), 1);
  ASSERT_TRUE(WaitUntil([&] { return window.Count(WM_PORTSEARCH) == 1; }));
  EXPECT_EQ(window.Messages[0].WParam, mptSEARCH_FAST);
  EXPECT_EQ(window.Messages[0].LParam, cPORT_INDEX_NONE);
  std::shared_ptr<TKeldaPort> port;
  bool allDone = false;
  EXPECT_FALSE(FinishPortProbe(cPORT_INDEX_NONE, port, allDone));
  EXPECT_TRUE(allDone);
  EXPECT_FALSE(PortSearchRunning);
  // A message for cPORT_INDEX_ALL returns false and does not set allDone.
  EXPECT_FALSE(FinishPortProbe(cPORT_INDEX_ALL, port, allDone)) << "the list thread's message is no port";
  EXPECT_FALSE(allDone);
}

TEST_F(PortSearchTest, ListSearchFillsTheComboBox) {
  TSimPorts ports;
  ports.AddSilent("ttyQUIET");
  ports.AddLogger("ttyLOG1", 11, "ERSTER");
  ports.AddLogger("ttyLOG2", 22, "ZWEITER");
  ports.Publish();

  TMessageRecorder window;
  StartPortSearchOnce(&window);
  // The second call starts nothing, so only one message arrives.
  StartPortSearchOnce(&window);
  ASSERT_TRUE(WaitUntil([&] { return window.Count(WM_PORTSEARCH) == 1; }));
  EXPECT_EQ(window.Messages[0].WParam, mptLIST);
  EXPECT_EQ(window.Messages[0].LParam, cPORT_INDEX_ALL) << "one thread probes every port in turn";
  EXPECT_TRUE(PortSearchRunning) << "the list search ends with the hand-over";

  LastPort = ports.PathOf("ttyLOG2");
  TFakeCombo box;
  box.addItem("old", 7);
  // FillPortCombo hides the popup, drops the old item and moves the results from SearchPorts into
  // FoundPorts. FoundPorts holds all three ports, but the combo box lists only the two loggers,
  // and LastPort decides which one is selected.
  FillPortCombo(box);
  EXPECT_TRUE(box.PopupHidden);
  EXPECT_FALSE(PortSearchRunning);
  EXPECT_EQ(SearchPorts.Count(), 0);
  ASSERT_EQ(FoundPorts.Count(), 3);
  ASSERT_EQ(box.Items,
            QStringList({ports.PathOf("ttyLOG1") + ", SN11, ERSTER", ports.PathOf("ttyLOG2") + ", SN22, ZWEITER"}));
  EXPECT_EQ(box.Current, 1) << "the last port is preselected";

  QString text, port;
  box.setCurrentIndex(0);
  // Besides returning the text and port of the current item, GetSelectedPort stores them in
  // LastPort and LastPortText.
  GetSelectedPort(box, text, port);
  EXPECT_EQ(port, ports.PathOf("ttyLOG1"));
  EXPECT_EQ(text, ports.PathOf("ttyLOG1") + ", SN11, ERSTER");
  EXPECT_EQ(LastPort, port);
  EXPECT_EQ(LastPortText, text);

  // Without the last port among the results the first item is selected; an empty selection keeps the last port.
  LastPort = "ttyS9";
  StartPortSearch(&window, mptLIST);
  ASSERT_TRUE(WaitUntil([&] { return window.Count(WM_PORTSEARCH) == 2; }));
  FillPortCombo(box);
  // The old last port is not among the results, so FillPortCombo selects the first item.
  EXPECT_EQ(box.Current, 0);
  box.setCurrentIndex(-1);
  // With no selection, GetSelectedPortName leaves port as the stored LastPort.
  GetSelectedPortName(box, port);
  EXPECT_EQ(port, "ttyS9");
}

TEST_F(PortSearchTest, PortListPollReportsChangesAndStartsAListSearch) {
  TSimPorts ports;
  ports.AddLogger("ttyLOG1", 1, "A");
  qputenv("TZ8_NO_SYSTEM_PORTS", "1");
  qunsetenv("TZ8_EXTRA_PORTS");

  TMessageRecorder window;
  // The poll sees the port list change after Publish without any direct call, and reports it as a
  // port arrival. The test deletes the poll after the two messages.
  auto* poll = new TPortChangePoll(&window, 50);
  ports.Publish();
  ASSERT_TRUE(WaitUntil([&] { return window.Count(WM_DEVICECHANGE) == 1; }, 10000)) << "the timer looks by itself";
  EXPECT_EQ(window.Messages[0].WParam, DBT_DEVICEARRIVAL);
  EXPECT_EQ(window.Messages[0].LParam, DBT_DEVTYP_PORT);
  qunsetenv("TZ8_EXTRA_PORTS");
  // After the extra ports are unset, a direct call to Poll reports the removal.
  poll->Poll();
  ASSERT_TRUE(WaitUntil([&] { return window.Count(WM_DEVICECHANGE) == 2; }));
  EXPECT_EQ(window.Messages[1].WParam, DBT_DEVICEREMOVECOMPLETE);
  delete poll;

  // Only port arrivals and removals start a search.
  HandleDeviceChange(&window, TWindowMessage(WM_DEVICECHANGE, 0x0007, DBT_DEVTYP_PORT));
  // Other event codes and other device types start no search.
  HandleDeviceChange(&window, TWindowMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 5));
  EXPECT_FALSE(PortSearchRunning);
  ports.Publish();
  HandleDeviceChange(&window, TWindowMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, DBT_DEVTYP_PORT));
  EXPECT_TRUE(PortSearchRunning);
  HandleDeviceChange(&window, TWindowMessage(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_PORT));
  ASSERT_TRUE(WaitUntil([&] { return window.Count(WM_PORTSEARCH) == 1; }));
  // Handles events that might still be pending before the count is read again, so that a second
  // search would show up here.
  QCoreApplication::processEvents();
  EXPECT_EQ(window.Count(WM_PORTSEARCH), 1) << "a change during a search starts no second one";
  EXPECT_EQ(window.Messages.back().WParam, mptLIST);
}
