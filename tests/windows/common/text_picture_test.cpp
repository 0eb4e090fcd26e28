#include "windows/common/text_picture.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace pricemaps::ui {
namespace {

const QColor kPaper{255, 255, 206};
const QColor kInk{0, 99, 0};

// Number of pixel rows of the picture that hold ink.
int InkRows(const QImage& image) {
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x) ink = image.pixelColor(x, y) == kInk;
    rows += ink ? 1 : 0;
  }
  return rows;
}

// Rows of the picture that hold ink, grouped into bands of consecutive rows.
int InkBands(const QImage& image) {
  int bands = 0;
  bool inBand = false;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x) ink = image.pixelColor(x, y) == kInk;
    if (ink && !inBand) ++bands;
    inBand = ink;
  }
  return bands;
}

TEST(WrapParagraphs, BreaksAtTheLastBlankBeforeTheWidth) {
  const QFont font = TextPictureFont(14);
  const QFontMetrics metrics(font);
  const QString paragraph = QStringLiteral("one two  three four five six seven eight nine ten");
  const int width = metrics.horizontalAdvance(QStringLiteral("one two  three four"));
  const QStringList lines = WrapParagraphs({paragraph}, font, width);
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], "one two  three four");
  EXPECT_EQ(lines.join(' '), paragraph);  // only the single blanks at the breaks are dropped
  for (const QString& line : lines) {
    EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
    EXPECT_FALSE(line.startsWith(' ') || line.endsWith(' ')) << line.toStdString();
  }
}

TEST(WrapParagraphs, KeepsShortParagraphsEmptyOnesAndOverlongWords) {
  const QFont font = TextPictureFont(14);
  const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("a short one"));
  const struct {
    QStringList paragraphs;
    QStringList lines;
  } cases[] = {
      {{"a short one", "", "next"}, {"a short one", "", "next"}},
      {{"Extraordinarily long words"}, {"Extraordinarily", "long words"}},
      {{"a Extraordinarily"}, {"a", "Extraordinarily"}},
      {{"a short one  "}, {"a short one"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrapParagraphs(c.paragraphs, font, width), c.lines)
        << c.paragraphs.join('|').toStdString();
  }
}

TEST(TextPicture, SetsTheLargestTypeThatFitsAndWrapsWhatIsTooWide) {
  const QString sentence =
      QStringLiteral("Any incorrect input will not be accepted, a warning will show in the window.");
  const TextPicture oneLine{{sentence}, QSize(872, 60), kPaper, kInk};
  EXPECT_EQ(TextPictureLines(oneLine), QStringList{sentence});
  EXPECT_EQ(InkBands(DrawTextPicture(oneLine)), 1);
  // A lower picture takes a smaller type.
  const TextPicture lower{{sentence}, QSize(872, 16), kPaper, kInk};
  EXPECT_EQ(TextPictureLines(lower), QStringList{sentence});
  EXPECT_LT(InkRows(DrawTextPicture(lower)), InkRows(DrawTextPicture(oneLine)));

  // Three times the text in a narrow picture: it wraps onto several lines, all within the picture.
  const TextPicture narrow{{sentence, sentence, sentence}, QSize(300, 300), kPaper, kInk};
  const QStringList lines = TextPictureLines(narrow);
  EXPECT_GT(lines.size(), 3);
  const QImage picture = DrawTextPicture(narrow);
  ASSERT_EQ(picture.size(), QSize(300, 300));
  EXPECT_EQ(InkBands(picture), lines.size());
  EXPECT_EQ(picture.pixelColor(0, 0), kPaper);
  for (int y = 0; y < picture.height(); ++y) {
    EXPECT_EQ(picture.pixelColor(299, y), kPaper) << y;  // nothing runs off the right edge
  }
}

}  // namespace
}  // namespace pricemaps::ui
