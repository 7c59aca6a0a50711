// A stand-in for a program of the suite, started by the control panel in tests. By its own file name it takes the
// program's application title ("tz8_viewer" -> "Viewer "), writes its arguments (each followed by a NUL byte) to
// "<own path>.args" once it listens on that title, and writes "<own path>.ended" when it is asked to end.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "SelfPath.h"
#include "WinTools.h"

namespace {

QString TitleOf(const QString& exe) {
  static const QList<QPair<QString, QString>> titles = {
      {"tz8_viewer", "Viewer "}, {"tz8_loader", "Loader "}, {"tz8_set_up", "Setup "},
      {"tz8_reader", "Reader "}, {"tz8_online", "Online "}, {"tz8_calc", "Calc "},
      {"tz8_concat", "Concat "}, {"tz8csv", "Csv "},        {"tz8_cutter", "Cutter "}};
  for (const auto& [name, title] : titles)
    if (name == exe) return title;
  return exe;
}

bool WriteWhole(const QString& file, const QByteArray& bytes) {
  QSaveFile f(file);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString self = tz8::SelfExecutablePath();
  // no main window: a request to end leaves the event loop
  tz8::SetApplicationTitle(TitleOf(QFileInfo(self).fileName()), nullptr);
  QByteArray args;
  for (const QString& a : app.arguments().mid(1)) args += a.toUtf8() + '\0';
  if (!WriteWhole(self + ".args", args)) return 3;
  const int result = app.exec();
  WriteWhole(self + ".ended", QByteArray::number(result));
  return result;
}
