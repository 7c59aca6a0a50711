#pragma once
// Simulated loggers on pseudo-terminals for the port-search tests: each port gets a link with a short name in a
// temporary folder, and Publish() names exactly these ports in TZ8_EXTRA_PORTS and hides the machine's own ports.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include "EventWait.h"
#include "KeldaPortList.h"
#include "LoggerSim.h"
#include "SimCrc16Device.h"
#include "SimPty.h"
#include "TestApplication.h"
#include "WindowMessage.h"

namespace tz8::testing {

class TSimPorts {
 public:
  // Short link paths ("/tmp/p-XXXXXX/ttyLOG1"), so that lists and screenshots stay readable.
  TSimPorts() : FDir(QDir::tempPath() + "/p-XXXXXX") { EXPECT_TRUE(FDir.isValid()); }
  ~TSimPorts() {
    qunsetenv("TZ8_EXTRA_PORTS");
    qunsetenv("TZ8_NO_SYSTEM_PORTS");
  }

  QString PathOf(const QString& name) const { return FDir.path() + "/" + name; }

  // A running simulated logger at <folder>/<name>.
  loggersim::TLoggerSim& AddLogger(const QString& name, uint32_t serial, const QByteArray& loggerName,
                                   uint16_t deviceClass = loggersim::cSIM_CLASS) {
    auto sim = std::make_unique<loggersim::TLoggerSim>();
    QString error;
    EXPECT_TRUE(sim->Open(&error, PathOf(name))) << error.toStdString();
    sim->Logger().SetSerial(serial);
    sim->Logger().SetName(loggerName);
    sim->Logger().wClass = deviceClass;
    EXPECT_TRUE(sim->Start(&error)) << error.toStdString();
    FPaths << PathOf(name);
    FLoggers.push_back(std::move(sim));
    return *FLoggers.back();
  }

  // A pseudo-terminal that nobody answers.
  QString AddSilent(const QString& name) {
    auto pty = std::make_unique<loggersim::TSimPty>();
    QString error;
    EXPECT_TRUE(pty->Open(PathOf(name), &error)) << error.toStdString();
    FPaths << PathOf(name);
    FSilent.push_back(std::move(pty));
    return PathOf(name);
  }

  // A running device of the other family (CRC-16 frames at 115200 baud).
  loggersim::TSimCrc16Device& AddCrc16Device(const QString& name, uint32_t serial, const QByteArray& deviceName) {
    auto device = std::make_unique<loggersim::TSimCrc16Device>();
    QString error;
    EXPECT_TRUE(device->Open(&error, PathOf(name))) << error.toStdString();
    device->SetSerial(serial);
    device->SetName(deviceName);
    EXPECT_TRUE(device->Start(&error)) << error.toStdString();
    FPaths << PathOf(name);
    FDevices.push_back(std::move(device));
    return *FDevices.back();
  }

  // Only these ports are listed from now on.
  void Publish() const {
    qputenv("TZ8_EXTRA_PORTS", FPaths.join(':').toLocal8Bit());
    qputenv("TZ8_NO_SYSTEM_PORTS", "1");
  }
  const QStringList& Paths() const { return FPaths; }

 private:
  QTemporaryDir FDir;
  QStringList FPaths;
  std::vector<std::unique_ptr<loggersim::TLoggerSim>> FLoggers;
  std::vector<std::unique_ptr<loggersim::TSimPty>> FSilent;
  std::vector<std::unique_ptr<loggersim::TSimCrc16Device>> FDevices;
};

// A window that records the window messages it receives.
class TMessageRecorder : public QObject {
 public:
  struct TMessage {
    unsigned Msg;
    qintptr WParam, LParam;
  };
  std::vector<TMessage> Messages;
  bool event(QEvent* e) override {
    if (e->type() != TWindowMessage::EventType()) return QObject::event(e);
    const auto* m = static_cast<TWindowMessage*>(e);
    Messages.push_back({m->Msg, m->WParam, m->LParam});
    return true;
  }
  int Count(unsigned msg) const {
    int n = 0;
    for (const auto& m : Messages) n += m.Msg == msg;
    return n;
  }
};

// Lets the probe threads of a test end and leaves the search state as a program starts with it.
inline void ResetPortSearch() {
  EXPECT_TRUE(WaitForPortSearchThreads(30000));
  QCoreApplication::processEvents();
  HandOverPortResults();
  FoundPorts.Clear();
  ValidClasses.clear();
  PortSearchDone = false;
  LastPort.clear();
  LastPortText.clear();
}

using tz8::test::EnsureCoreApplication;

// Processes events until the condition holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000) {
  return tz8::test::ProcessEventsUntil(condition, timeoutMs);
}

}  // namespace tz8::testing
