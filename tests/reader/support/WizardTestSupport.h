#pragma once
// Helpers of the reader's wizard and window tests: a simulated logger whose identity and memory a test can swap
// between readings (several loggers in a row on one port), a view that answers the wizard's questions and records
// what it was told, and bounded waits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <deque>
#include <functional>

#include "EventWait.h"
#include "KeldaRegSettings.h"
#include "KeldaT9.h"
#include "LoggerSim.h"
#include "ProtocolClock.h"
#include "ReaderWizard.h"
#include "SimMemoryHandlers.h"
#include "SimScanFixtures.h"
#include "TestApplication.h"

namespace tz8::reader::test {

// Processes events until the condition holds or the time is up; returns the condition.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 60000) {
  return tz8::test::ProcessEventsUntil(condition, timeoutMs);
}

// One simulated logger on a pseudo-terminal, with a memory served to the reader's requests.
class TSimulatedLogger {
 public:
  TSimulatedLogger() {
    QString error;
    FOpened = FSim.Open(&error);
    EXPECT_TRUE(FOpened) << error.toStdString();
    loggersim::RegisterMemoryHandlers(FSim.Handlers(), FDevice);
  }
  ~TSimulatedLogger() { FSim.Stop(); }

  bool Start() {
    QString error;
    const bool started = FOpened && FSim.Start(&error);
    EXPECT_TRUE(started) << error.toStdString();
    return started;
  }
  QString Port() const { return FSim.PortName(); }
  loggersim::TLoggerSim& Sim() { return FSim; }

  // Another logger on the same port: its serial number and a memory written by build (an erased memory whose
  // newest page is the end page when build is empty).
  void Become(uint32_t serial, const std::function<void(loggersim::TSimRecorder&)>& build) {
    loggersim::TSimMemoryDevice fresh;
    fresh.Memory.SetRecPage(loggersim::cSIM_END_PAGE);
    if (build) build(fresh.Recorder);
    FSim.Logger().Locked([&](loggersim::TSimLogger& l) {
      l.SetSerial(serial);
      FDevice.Memory = fresh.Memory;
    });
    if (!fresh.Recorder.Recordings().empty())
      FRecordings = fresh.Recorder.Recordings();
    else
      FRecordings.clear();
  }
  const std::vector<loggersim::TSimRecording>& Recordings() const { return FRecordings; }

 private:
  loggersim::TLoggerSim FSim;
  loggersim::TSimMemoryDevice FDevice;
  std::vector<loggersim::TSimRecording> FRecordings;
  bool FOpened = false;
};

// Answers the wizard and records what it was told.
class TFakeView : public TReaderView {
 public:
  QString port, portText = QStringLiteral("simulated logger");
  QStringList errors;
  std::deque<QString> saveAnswers;  // an empty text cancels the save dialog
  bool keepNamed = true;
  bool stopRecord = false;
  QStringList stopQuestions;
  std::vector<std::pair<int, QString>> auditEntries;
  QStringList auditTexts;
  int restores = 0;

  bool SaveKeldaFile(const QString& proposed, QString& chosen) override {
    if (saveAnswers.empty()) return false;
    chosen = saveAnswers.front() == QLatin1String("=") ? proposed : saveAnswers.front();
    saveAnswers.pop_front();
    return !chosen.isEmpty();
  }
  bool AskSaveNamedFiles() override { return keepNamed; }
  void ShowErrMsg(const QString& text) override { errors << text; }
  std::deque<QString> folderAnswers;  // the folder dialog's choices; none left cancels it
  QStringList folderOffers;           // where each folder dialog started
  bool SelectDataFolder(const QString& current, QString& chosen) override {
    folderOffers << current;
    if (folderAnswers.empty()) return false;
    chosen = folderAnswers.front();
    folderAnswers.pop_front();
    return true;
  }
  bool AskStopRecord(const QString& question) override {
    stopQuestions << question;
    return stopRecord;
  }
  void LogAuditEntry(int number, const QString& text) override { auditEntries.emplace_back(number, text); }
  void LogAuditText(const QString& text) override { auditTexts << text; }
  void RestoreApplication() override { ++restores; }
  void GetSelectedPort(bool, QString& p, QString& text) override {
    p = port;
    text = portText;
  }
};

// The settings and shared state of one reading session: a data folder of its own, short protocol waits.
class TReaderSession {
 public:
  TReaderSession() {
    tz8::test::EnsureCoreApplication("tz8_reader_test");
    TProtocolClock::SetScale(0.05);
    QuentrixEdition = true;
    SetDefaultSettings();
    EXPECT_TRUE(dataDir.isValid());
    RegGeneral.sRegFileDir = dataDir.path() + QLatin1Char('/');
    RegReader.FileMode = 0;
    RegReader.OutputMode = 0;
    KeldaList.Clear();
    CurrentKelda = nullptr;
  }
  ~TReaderSession() { TProtocolClock::SetScale(1.0); }
  QString Folder() const { return dataDir.path() + QLatin1Char('/'); }
  QTemporaryDir dataDir;
};

}  // namespace tz8::reader::test
