// tz8_loggersim: the logger simulator as a process of its own (see --help).
#include <QFile>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <memory>

#include "LoggerSim.h"
#include "SimDemoMemory.h"
#include "SimLiveValues.h"
#include "SimMemoryHandlers.h"
#include "SimOptions.h"
#include "SimRecording.h"

using namespace tz8::loggersim;

// Reads the options and sets up the simulator from them, then opens the pseudo-terminal and prints
// its name. It then waits for signals until a stop signal comes. It returns 2 for bad options, 1
// when the log, the terminal or the thread cannot be set up, and 0 after a stop signal.
int main(int argc, char** argv) {
  QStringList args;
  // argv[0] is skipped, so only the real options reach ParseSimOptions.
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  TSimOptions options;
  QString error;
  if (!ParseSimOptions(args, &options, &error)) {
    std::fprintf(stderr, "tz8_loggersim: %s\nTry --help.\n", qPrintable(error));
    return 2;
  }
  if (options.bHelp) {
    std::fputs(SimHelpText().toLocal8Bit().constData(), stdout);
    return 0;
  }

  // The signals that end the simulator are taken by sigwait below; block them before any thread starts.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  // SIGUSR1 presses the logger's push-button, SIGUSR2 turns its control input over (it starts low).
  sigaddset(&stopSignals, SIGUSR1);
  sigaddset(&stopSignals, SIGUSR2);
  // Threads started later inherit this mask, so these signals stay pending for sigwait in this
  // thread instead of acting on any thread.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);  // a reader of the log that goes away must not end the simulator

  TLoggerSim sim;
  sim.Logger().SetSerial(options.dwSerial);
  sim.Logger().SetName(options.sName);
  sim.SetPacing(options.bPace);
  sim.SetIdleResetMs(options.iIdleResetMs);
  for (const QString& script : options.Faults) sim.AddFaults(script);
  for (const QString& text : options.LiveScripts) {
    int ch = 0;
    TSimLiveScript script;
    // The channel comes from the script text itself; a script that does not parse is skipped
    // without a message, as no error string is passed.
    if (ParseLiveScript(text, ch, script, nullptr))
      sim.Logger().Locked([&](TSimLogger& l) { l.Setup.Live.SetScript(ch, script); });
  }
  sim.Logger().Locked([&](TSimLogger& l) {
    l.Setup.PollsUntilReady = options.iFormatBusyPolls;
    l.Setup.NeverReady = options.bFormatNeverReady;
  });
  TSimMemoryDevice memory;
  // The memory handlers are added only with the demo memory, and before Start, while the simulator
  // thread does not yet read the table.
  if (options.bDemoMemory) {
    BuildDemoMemory(memory.Recorder);
    RegisterMemoryHandlers(sim.Handlers(), memory);
  }

  std::unique_ptr<QFile> logFile;
  if (!options.bQuiet) {
    logFile = std::make_unique<QFile>();
    // An empty log file name sends the log to stderr; a named file is appended to. The comma
    // expression sets the name before opening.
    const bool opened = options.sLogFile.isEmpty() ? logFile->open(stderr, QIODevice::WriteOnly)
                                                   : (logFile->setFileName(options.sLogFile),
                                                      logFile->open(QIODevice::WriteOnly | QIODevice::Append));
    if (!opened) {
      std::fprintf(stderr, "tz8_loggersim: cannot write the log %s\n", qPrintable(options.sLogFile));
      return 1;
    }
    QFile* out = logFile.get();
    // The sink runs in the simulator thread and flushes each entry, so a reader following the log
    // sees every frame as it happens.
    sim.SetFrameSink([out](const TSimFrameLogEntry& entry) {
      out->write((entry.ToText() + '\n').toUtf8());
      out->flush();
    });
  }

  if (!sim.Open(&error, options.sLink)) {
    std::fprintf(stderr, "tz8_loggersim: %s\n", qPrintable(error));
    return 1;
  }
  // The port name is the only thing written to stdout, and it is flushed at once, so a parent
  // process can read it before sending requests.
  std::printf("%s\n", qPrintable(sim.PortName()));
  std::fflush(stdout);
  if (!sim.Start(&error)) {
    std::fprintf(stderr, "tz8_loggersim: %s\n", qPrintable(error));
    return 1;
  }
  int signal = 0;
  bool inputHigh = false;
  for (;;) {
    sigwait(&stopSignals, &signal);
    if (signal == SIGUSR1) {
      sim.Logger().Locked([](TSimLogger& l) { PressButton(l); });
    } else if (signal == SIGUSR2) {
      // Each SIGUSR2 flips the input; the first one sets it high.
      inputHigh = !inputHigh;
      sim.Logger().Locked([inputHigh](TSimLogger& l) { SetControlInput(l, inputHigh); });
    } else {
      break;
    }
  }
  // Stop joins the simulator thread here, before logFile, which is declared after sim, is
  // destroyed; the sink can then no longer write through its pointer.
  sim.Stop();
  return 0;
}
