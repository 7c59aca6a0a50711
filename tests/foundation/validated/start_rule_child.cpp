// Test program: starts like the memory reader, the set-up program and the device finder (settings language,
// then the start rule) and prints "started" when it may run. START_RULE_EDITION=validated runs the validated
// edition's branch; START_RULE_LANGUAGE picks the language (0 German, 1 English).
#include <QApplication>
#include <cstdio>

#include "StandardCaptions.h"
#include "StartPermission.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool validated = qEnvironmentVariable("START_RULE_EDITION") == QLatin1String("validated");
  tz8::SetLanguage(tz8::StandardCaptionsTable, qEnvironmentVariableIntValue("START_RULE_LANGUAGE"));
  tz8::CheckStartPermission(validated);
  std::puts("started");
  return 0;
}
