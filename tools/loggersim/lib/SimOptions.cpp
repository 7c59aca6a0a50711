/*
 * Parses the simulator's arguments in order into TSimOptions and returns the help text. Each
 * option that takes a value consumes the next argument. Parsing stops at the first error, puts its
 * message in *error, and keeps the options already set. Fault and live scripts are checked by a
 * trial parse but are stored as their text in Faults and LiveScripts.
 */
#include "SimOptions.h"

#include "SimFaults.h"
#include "SimLiveValues.h"

namespace tz8::loggersim {
namespace {

// Reads decimal, or hexadecimal after a 0x or 0X prefix: "0x10" and "16" both give 16. A bare "0x"
// fails, and so does any value above limit.
bool ParseUnsigned(const QString& text, uint64_t limit, uint64_t* value) {
  bool ok = false;
  const uint64_t v =
      text.startsWith("0x", Qt::CaseInsensitive) ? text.mid(2).toULongLong(&ok, 16) : text.toULongLong(&ok, 10);
  if (!ok || v > limit) return false;
  *value = v;
  return true;
}

}  // namespace

bool ParseSimOptions(const QStringList& args, TSimOptions* options, QString* error) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. At the end of the list it sets the error instead.
    auto value = [&](QString* out) {
      if (i + 1 >= args.size()) {
        *error = arg + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    QString v;
    if (arg == "--help" || arg == "-h") {
      options->bHelp = true;
    } else if (arg == "--link") {
      if (!value(&options->sLink)) return false;
    } else if (arg == "--serial") {
      uint64_t n = 0;
      if (!value(&v)) return false;
      // The limit of 0xFFFFFFFF makes the later conversion to uint32_t exact.
      if (!ParseUnsigned(v, 0xFFFFFFFFu, &n)) {
        *error = "bad serial number: " + v;
        return false;
      }
      options->dwSerial = uint32_t(n);
    } else if (arg == "--name") {
      if (!value(&v)) return false;
      // Counts QString characters; toLatin1 then stores one byte for each, so the name fits the
      // 12-byte NAME field.
      if (v.size() > 12) {
        *error = "the name has more than 12 characters: " + v;
        return false;
      }
      options->sName = v.toLatin1();
    } else if (arg == "--fault") {
      if (!value(&v)) return false;
      // A throwaway script: Append only checks the syntax and writes the error. The text itself is
      // kept, so several --fault options add up in order.
      TSimFaultScript check;
      if (!check.Append(v, error)) return false;
      options->Faults << v;
    } else if (arg == "--pace") {
      options->bPace = true;
    } else if (arg == "--idle-reset") {
      uint64_t n = 0;
      if (!value(&v)) return false;
      // At most 3600000 ms (one hour); 0 is accepted, and the help text says it turns the reset
      // off.
      if (!ParseUnsigned(v, 3600000, &n)) {
        *error = "bad idle reset time: " + v;
        return false;
      }
      options->iIdleResetMs = int(n);
    } else if (arg == "--log") {
      if (!value(&options->sLogFile)) return false;
    } else if (arg == "--quiet") {
      options->bQuiet = true;
    } else if (arg == "--demo-memory") {
      options->bDemoMemory = true;
    } else if (arg == "--live") {
      if (!value(&v)) return false;
      int ch = 0;
      TSimLiveScript script;
      // Parsed only as a check; ch and script are discarded and the text is kept.
      if (!ParseLiveScript(v, ch, script, error)) return false;
      options->LiveScripts << v;
    } else if (arg == "--format-busy") {
      uint64_t n = 0;
      if (!value(&v)) return false;
      if (!ParseUnsigned(v, 1000, &n)) {
        *error = "bad number of busy polls: " + v;
        return false;
      }
      options->iFormatBusyPolls = int(n);
    } else if (arg == "--format-never-ready") {
      options->bFormatNeverReady = true;
    } else {
      *error = "unknown argument: " + arg;
      return false;
    }
  }
  // Repeated options other than --fault and --live overwrite the earlier value.
  return true;
}

// The fault script syntax is appended from TSimFaultScript::SyntaxHelp rather than written out
// here.
QString SimHelpText() {
  return QStringLiteral(
             "Usage: tz8_loggersim [options]\n"
             "Simulates a Tz8 data logger (class 0x660E, PC version 0x010C) on a pseudo-terminal. The first output\n"
             "line is the path of the terminal: open it like a serial port. The logger starts at 9600 baud, follows\n"
             "the speed change requests and the line speed the program sets, discards bytes sent at another speed,\n"
             "and returns to 9600 baud after a pause without valid frames. Runs until SIGINT or SIGTERM.\n"
             "SIGUSR1 presses the logger's push-button, SIGUSR2 turns its control input over (it starts low).\n"
             "\n"
             "Options:\n"
             "  --link PATH        also make the symbolic link PATH to the terminal (removed at the end)\n"
             "  --serial N         serial number, decimal or 0x hexadecimal (default 1000001)\n"
             "  --name TEXT        logger name, at most 12 characters (default TZ8-SIM)\n"
             "  --fault SCRIPT     fault script (below); may be given several times, entries run in order\n"
             "  --pace             pace replies at the real line rate (10 bit times per byte)\n"
             "  --idle-reset MS    return to 9600 baud after MS milliseconds without a valid frame\n"
             "                     (default 1000; 0: never)\n"
             "  --log FILE         write the frame log to FILE (default: standard error)\n"
             "  --quiet            no frame log\n"
             "  --demo-memory      serve the memory reader's requests from a built-in memory with three\n"
             "                     recordings (the newest: all channels, limits, over the ring's end)\n"
             "  --live CH=SCRIPT   live values of channel CH (0..14), answered to the live-value requests:\n"
             "                     const:RAW, seq:RAW,RAW,.. (repeats), hold:RAW,RAW,.. (keeps the last) or\n"
             "                     invalid (out of range); the sequences move on at each measurement request,\n"
             "                     \"x\" in a sequence is out of range (for example --live 5=seq:450,500,x,550)\n"
             "  --format-busy N    after each erase request of a format, the next N readiness polls answer busy\n"
             "                     (default 0; the programs give up after 20)\n"
             "  --format-never-ready  no readiness poll of a format ever answers ready\n"
             "  --help             show this text\n"
             "\n"
             "Frame log lines: [seconds] RX|TX|-- baud bytes  request, fault or event\n"
             "\n") +
         TSimFaultScript::SyntaxHelp();
}

}  // namespace tz8::loggersim
