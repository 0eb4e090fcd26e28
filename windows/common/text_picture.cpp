#include "windows/common/text_picture.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace pricemaps::ui {

namespace {

// Room kept free at the left and right edges, and below the last line.
constexpr int kMargin = 4;
constexpr int kLargestSize = 20;
constexpr int kSmallestSize = 6;

bool IsSpace(QChar ch) { return ch == QLatin1Char(' '); }

// Appends the lines of one paragraph.
void WrapParagraph(const QString& paragraph, const QFontMetrics& metrics, int width,
                   QStringList& lines) {
  QString rest = paragraph;
  while (metrics.horizontalAdvance(rest) > width) {
    // The longest head ending before a blank that fits; failing that, the first word alone.
    qsizetype cut = -1;
    for (qsizetype i = 1; i < rest.size(); ++i) {
      if (!IsSpace(rest[i]) || IsSpace(rest[i - 1])) continue;
      if (metrics.horizontalAdvance(rest.left(i)) > width) break;
      cut = i;
    }
    if (cut < 0) {
      // No head fits: the first word (with any blanks before it) stands alone on its line.
      cut = 0;
      while (cut < rest.size() && IsSpace(rest[cut])) ++cut;
      while (cut < rest.size() && !IsSpace(rest[cut])) ++cut;
      if (cut >= rest.size()) break;
    }
    lines.append(rest.left(cut));
    qsizetype next = cut;
    while (next < rest.size() && IsSpace(rest[next])) ++next;
    rest = rest.mid(next);
  }
  // An empty paragraph stands as an empty line; blanks that ended a broken paragraph do not.
  if (!rest.isEmpty() || rest == paragraph) lines.append(rest);
}

struct Setting {
  int size;
  QStringList lines;
};

// The largest type size at which every line fits the width and all lines fit the height.
Setting Set(const TextPicture& text) {
  const int width = text.size.width() - 2 * kMargin;
  Setting setting{kSmallestSize, {}};
  for (int size = kLargestSize; size >= kSmallestSize; --size) {
    const QFontMetrics metrics(TextPictureFont(size));
    QStringList lines = WrapParagraphs(text.paragraphs, TextPictureFont(size), width);
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    setting = {size, std::move(lines)};
    if (widest <= width &&
        metrics.height() * setting.lines.size() <= text.size.height() - kMargin) {
      break;
    }
  }
  return setting;
}

}  // namespace

QFont TextPictureFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
  font.setStyleHint(QFont::Serif);
  font.setBold(true);
  font.setPixelSize(pixelSize);
  return font;
}

QStringList WrapParagraphs(const QStringList& paragraphs, const QFont& font, int width) {
  const QFontMetrics metrics(font);
  QStringList lines;
  for (const QString& paragraph : paragraphs) WrapParagraph(paragraph, metrics, width, lines);
  return lines;
}

QStringList TextPictureLines(const TextPicture& text) { return Set(text).lines; }

QImage DrawTextPicture(const TextPicture& text) {
  QImage picture(text.size, QImage::Format_RGB32);
  picture.fill(text.paper);
  const Setting setting = Set(text);
  const int count = static_cast<int>(setting.lines.size());
  if (count == 0) return picture;

  QPainter painter(&picture);
  painter.setFont(TextPictureFont(setting.size));
  painter.setPen(text.ink);
  const QFontMetrics metrics(painter.font());
  // The height left over is shared out between the lines; what does not share evenly is split
  // above the first and below the last.
  const int spare = text.size.height() - metrics.height() * count;
  const int step = metrics.height() + spare / count;
  int y = spare % count / 2 + metrics.ascent();
  for (const QString& line : setting.lines) {
    painter.drawText(kMargin, y, line);
    y += step;
  }
  return picture;
}

}  // namespace pricemaps::ui
