#include "support/plot_files.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <QtEndian>
#include <cmath>

#include "plots/palette.h"

namespace pricemaps::plots::testing {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The strokes the plot's list says were drawn.
Strokes ListedStrokes(const Plot& plot) {
  Strokes listed;
  for (const Primitive& p : plot.Primitives()) {
    if (p.kind == Primitive::Kind::kLine) listed.lines.push_back(PaletteColour(p.colour));
    if (p.kind == Primitive::Kind::kPoint) listed.points.push_back(PaletteColour(p.colour));
    if (p.kind == Primitive::Kind::kPicture) ++listed.images;
  }
  return listed;
}

// The SVG's elements: the first rectangle is the background; a line is a stroked polyline,
// inheriting its stroke colour from the groups around it; a point is a filled circle (a round pen)
// or a filled small rectangle (a square one).
SvgFigure ReadSvg(const QString& path) {
  SvgFigure figure;
  QByteArray bytes = ReadAll(path);
  QXmlStreamReader xml(bytes);
  std::vector<QString> strokes{QStringLiteral("none")};
  std::vector<QString> fills{QStringLiteral("none")};
  bool sawRoot = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement() && xml.name() == QStringLiteral("g")) {
      strokes.pop_back();
      fills.pop_back();
    }
    if (!xml.isStartElement()) continue;
    const auto attributes = xml.attributes();
    const auto inherited = [&](const char* name, const std::vector<QString>& stack) {
      return attributes.hasAttribute(QLatin1String(name))
                 ? attributes.value(QLatin1String(name)).toString()
                 : stack.back();
    };
    const QString stroke = inherited("stroke", strokes);
    const QString fill = inherited("fill", fills);
    const QStringView name = xml.name();
    if (name == QStringLiteral("svg")) {
      sawRoot = true;
      figure.viewBox = attributes.value(QStringLiteral("viewBox")).toString();
    } else if (name == QStringLiteral("g")) {
      strokes.push_back(stroke);
      fills.push_back(fill);
    } else if (name == QStringLiteral("polyline") || name == QStringLiteral("line")) {
      if (stroke != QStringLiteral("none")) figure.strokes.lines.push_back(QColor(stroke));
    } else if (name == QStringLiteral("rect") && !figure.background.isValid()) {
      figure.background = QColor(fill);
    } else if (name == QStringLiteral("circle") || name == QStringLiteral("rect")) {
      figure.strokes.points.push_back(QColor(fill));
    } else if (name == QStringLiteral("image")) {
      ++figure.strokes.images;
    }
  }
  figure.valid = sawRoot && !xml.hasError();
  return figure;
}

// The content streams of a PDF, inflated. zlib's stream is what qUncompress reads once it is
// given a guess of the inflated length up front.
QByteArray PdfContent(const QByteArray& pdf) {
  QByteArray content;
  static const QRegularExpression streams(QStringLiteral("stream\\r?\\n"));
  qsizetype from = 0;
  for (;;) {
    const QRegularExpressionMatch start = streams.match(QString::fromLatin1(pdf), from);
    if (!start.hasMatch()) break;
    const qsizetype begin = start.capturedEnd();
    const qsizetype end = pdf.indexOf("endstream", begin);
    if (end < 0) break;
    from = end + 9;
    // Only drawing operators are wanted: an embedded picture's pixels are left packed.
    const qsizetype dictionary = pdf.lastIndexOf(" obj", start.capturedStart());
    if (pdf.mid(dictionary, begin - dictionary).contains("/Subtype /Image")) continue;
    QByteArray packed = pdf.mid(begin, end - begin);
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(1u << 20, sized.data());  // grown as needed
    const QByteArray inflated = qUncompress(sized + packed);
    content += inflated.isEmpty() ? packed : inflated;
    content += '\n';
  }
  return content;
}

// The page's strokes: a path of one move and one line, stroked, is a line in the stroke colour
// set last; a stroke whose two ends lie a thousandth of a unit apart is how a point is drawn.
PdfFigure ReadPdf(const QString& path) {
  PdfFigure figure;
  const QByteArray pdf = ReadAll(path);
  figure.header = pdf.left(5);
  figure.pages = static_cast<int>(pdf.count("/Type /Page\n"));
  const QRegularExpression box(QStringLiteral("/MediaBox \\[([-0-9. ]+)\\]"));
  const QRegularExpressionMatch boxMatch = box.match(QString::fromLatin1(pdf));
  if (boxMatch.hasMatch()) {
    QStringList numbers;
    for (const QString& n : boxMatch.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      numbers << QString::number(qRound(n.toDouble()));
    }
    figure.mediaBox = QStringLiteral("[") + numbers.join(QLatin1Char(' ')) + QStringLiteral("]");
  }
  figure.endsWithEof = pdf.trimmed().endsWith("%%EOF");
  figure.strokes.images = static_cast<int>(pdf.count("/Subtype /Image"));

  const QStringList tokens =
      QString::fromLatin1(PdfContent(pdf)).split(QRegularExpression(QStringLiteral("\\s+")),
                                                 Qt::SkipEmptyParts);
  QColor strokeColour;
  std::vector<double> operands;
  QPointF moved, lined;
  int pathParts = 0;
  for (const QString& token : tokens) {
    bool isNumber = false;
    const double value = token.toDouble(&isNumber);
    if (isNumber) {
      operands.push_back(value);
      continue;
    }
    if (token == QStringLiteral("SCN") && operands.size() >= 3) {
      const auto channel = [&](std::size_t k) { return qRound(operands[operands.size() - 3 + k] * 255); };
      strokeColour = QColor(channel(0), channel(1), channel(2));
    } else if (token == QStringLiteral("m") && operands.size() >= 2) {
      moved = QPointF(operands[operands.size() - 2], operands.back());
      pathParts = 1;
    } else if (token == QStringLiteral("l") && operands.size() >= 2) {
      lined = QPointF(operands[operands.size() - 2], operands.back());
      pathParts = pathParts == 1 ? 2 : 0;
    } else if (token == QStringLiteral("S")) {
      if (pathParts == 2) {
        const QPointF apart = lined - moved;
        const bool point = apart.x() == 0 && std::abs(apart.y()) > 0 && std::abs(apart.y()) < 0.01;
        (point ? figure.strokes.points : figure.strokes.lines).push_back(strokeColour);
      }
      pathParts = 0;
    } else {
      if (token != QStringLiteral("m") && token != QStringLiteral("l")) pathParts = 0;
    }
    operands.clear();
  }
  return figure;
}

}  // namespace pricemaps::plots::testing
