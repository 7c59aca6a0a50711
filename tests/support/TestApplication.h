#pragma once
// The application object of a test program, made on first use and never destroyed: the exit handlers would
// otherwise free it after statics that still use it.
#include <QCoreApplication>
#include <string>

namespace tz8::test {

// The QCoreApplication or QApplication of the test program, with programName as its argv[0] (from the first call).
template <class TApp>
TApp& TestApplication(const char* programName = "tz8_test") {
  static int argc = 1;
  static std::string name(programName);
  static char* argv[] = {name.data(), nullptr};
  static TApp* app = new TApp(argc, argv);
  return *app;
}

// Makes a QCoreApplication unless the program has an application object already.
inline void EnsureCoreApplication(const char* programName = "test") {
  if (QCoreApplication::instance() == nullptr) TestApplication<QCoreApplication>(programName);
}

}  // namespace tz8::test
