#pragma once
// Reading PDF files in tests through poppler-utils: the text of a file or of one page (pdftotext with its layout
// kept), the page count (pages are separated by form feeds), and one page rasterised into a PNG (pdftoppm).
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tz8::test {

// The text of the PDF (all pages, or only page `page`, 1-based); empty when pdftotext fails.
inline QString PdfText(const QString& pdf, int page = 0) {
  QStringList args{QStringLiteral("-layout")};
  if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
  args << pdf << QStringLiteral("-");
  QProcess p;
  p.start(QStringLiteral("pdftotext"), args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of pages pdftotext finds (each page ends with a form feed); -1 when it fails.
inline int PdfPageCount(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
  }
  return -1;
}

// Rasterises one page (1-based) at the resolution given into pngFile; true when the PNG exists afterwards.
inline bool PdfPageToPng(const QString& pdf, int page, const QString& pngFile, int dpi = 72) {
  const QFileInfo out(pngFile);
  const QString root = out.absolutePath() + u'/' + out.completeBaseName();
  QFile::remove(pngFile);
  QProcess p;
  p.start(QStringLiteral("pdftoppm"),
          {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"), QString::number(dpi),
           QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, root});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return false;
  return QFileInfo::exists(root + QStringLiteral(".png"));
}

}  // namespace tz8::test
