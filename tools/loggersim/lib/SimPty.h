#pragma once
// The simulator's pseudo-terminal pair. The program under test opens the terminal side (PortName) like a serial
// port; the simulator reads and writes the other side. The simulator keeps its own handle on the terminal side, so
// the program may close and reopen the port without the pair falling apart, and reads the line speed the program
// set from its own side.
#include <QString>

namespace tz8::loggersim {

class TSimPty {
 public:
  TSimPty() = default;
  TSimPty(const TSimPty&) = delete;
  TSimPty& operator=(const TSimPty&) = delete;
  ~TSimPty();

  // Creates the pair (raw 8N1 at 9600 baud) and, when linkPath is not empty, a symbolic link linkPath to the
  // terminal (an existing symbolic link there is replaced; any other file is left alone and the call fails).
  bool Open(const QString& linkPath, QString* error);
  void Close();

  QString PortName() const { return FsPortName; }
  QString LinkPath() const { return FsLinkPath; }
  int MasterFd() const { return FhMaster; }  // non-blocking
  // The baud rate the program set on the terminal side; 0 when it cannot be read.
  int LineBaud() const;

 private:
  int FhMaster = -1;
  int FhSlave = -1;  // our own handle on the terminal side
  QString FsPortName;
  QString FsLinkPath;
};

}  // namespace tz8::loggersim
