#pragma once
// Reading back a figure saved with axes: the texts of an SVG (also as an XML parser reads it), and whether a PDF's fonts are
// embedded, as pdffonts (poppler-utils) tells.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include "support/plot_files.h"

namespace pricemaps::plots::testing {

// What an SVG says, read by an XML parser: whether it is well-formed, its title element, and its
// texts in order.
struct ParsedSvg {
  QString error;  // empty for a well-formed file
  QString title;
  QStringList texts;
};

inline ParsedSvg ParseSvg(const QString& path) {
  QFile file(path);
  ParsedSvg parsed;
  if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("cannot open"), {}, {}};
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("title")) parsed.title = xml.readElementText();
    if (xml.name() == QLatin1String("text")) parsed.texts << xml.readElementText();
  }
  if (xml.hasError()) parsed.error = xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
  return parsed;
}

// The contents of the SVG's <text> elements, in order, their entities decoded.
inline QStringList SvgTexts(const QString& path) {
  const QString svg = QString::fromUtf8(ReadAll(path));
  QStringList texts;
  static const QRegularExpression text(QStringLiteral("<text[^>]*>([^<]*)</text>"));
  for (auto it = text.globalMatch(svg); it.hasNext();) {
    QString t = it.next().captured(1);
    t.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    t.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    t.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    texts << t;
  }
  return texts;
}

// The fonts pdffonts lists for the PDF, each with whether it is embedded; empty when pdffonts
// cannot be run.
struct PdfFont {
  QString name;
  bool embedded = false;
};
inline std::vector<PdfFont> PdfFonts(const QString& path) {
  QProcess run;
  run.start(QStringLiteral("pdffonts"), {path});
  if (!run.waitForFinished(30000) || run.exitCode() != 0) return {};
  const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'));
  std::vector<PdfFont> fonts;
  // A header of two lines, then one font a line: name, type words, encoding, emb, sub, uni, ids.
  for (int k = 2; k < lines.size(); ++k) {
    const QStringList words = lines[k].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 7) continue;
    fonts.push_back({words.front(), words[words.size() - 5] == QLatin1String("yes")});
  }
  return fonts;
}

}  // namespace pricemaps::plots::testing
