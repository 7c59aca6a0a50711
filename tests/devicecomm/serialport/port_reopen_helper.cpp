// Opens a port, checks that a second open fails, closes it and opens it again. Exit code 0 when all of that
// holds; 10 + the failed step otherwise.
#include <QString>
#include <cstdio>

#include "RS232c.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const QString port = QString::fromLocal8Bit(argv[1]);
  tz8::TComHandle first = tz8::OpenComPort(port, 9600, 1);
  if (first == tz8::INVALID_HANDLE_VALUE) return 11;
  tz8::TComHandle second = tz8::OpenComPort(port, 9600, 1);
  if (second != tz8::INVALID_HANDLE_VALUE) return 12;
  tz8::CloseComPort(first);
  if (first != tz8::INVALID_HANDLE_VALUE) return 13;
  for (int round = 0; round < 3; ++round) {
    tz8::TComHandle again = tz8::OpenComPort(port, 115200, 1);
    if (again == tz8::INVALID_HANDLE_VALUE) return 14;
    tz8::CloseComPort(again);
  }
  std::puts("reopen ok");
  return 0;
}
