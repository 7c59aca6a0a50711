#pragma once
// Reading PDF files in tests through poppler-utils: the text of a file or of one page (pdftotext with its layout
// kept), the page count (pages are separated by form feeds), and one page rasterised into a PNG (pdftoppm).
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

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

// The words of one page (1-based) with their boxes in points from the page's top left corner (pdftotext -bbox);
// empty when pdftotext fails. A turned word's box is turned with it: its thickness is then the box's width.
struct TPdfWord {
  QString Text;
  QRectF Box;
};
inline std::vector<TPdfWord> PdfWords(const QString& pdf, int page) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                        QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
  std::vector<TPdfWord> words;
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return words;
  static const QRegularExpression re(QStringLiteral(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
    const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
    QString text = m.captured(5);
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    words.push_back({text, QRectF(topLeft, bottomRight)});
  }
  return words;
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
