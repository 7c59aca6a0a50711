// Test program: a second process that reports to the control panel's audit-log server as the viewer, the set-up
// program and the memory reader do. Arguments: the server's socket path, the program name, then events, each
// "number;text" (an event with a serial number) or a plain text. Prints "open" when the link opened, else
// "closed", and ends with exit code 0 either way.
#include <QCoreApplication>
#include <cstdio>

#include "AuditLogClient.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) return 2;
  tz8::TAuditLogClient client(true, args[1]);
  const bool open = client.Open(nullptr, args[2]);
  std::puts(open && client.IsOpen() ? "open" : "closed");
  std::fflush(stdout);
  for (int i = 3; i < args.size(); ++i) {
    const qsizetype semicolon = args[i].indexOf(QLatin1Char(';'));
    bool isNumber = false;
    const int number = semicolon > 0 ? args[i].left(semicolon).toInt(&isNumber) : 0;
    if (isNumber)
      client.LogEntry(number, args[i].mid(semicolon + 1));
    else
      client.LogText(args[i]);
  }
  client.Close();
  return 0;
}
