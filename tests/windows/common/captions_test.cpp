/*
 * Checks how captions break into lines, how design sizes in twips become pixels, and which font
 * the controls ask for and get. Wrapping is judged in two ways: a button is drawn off screen and
 * the height of its dark pixels is compared with one line of its font, while a label is asked for
 * its height at a given width. The remaining tests compare numbers directly, with fifteen twips to
 * the pixel.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>

#include "windows/common/caption_button.h"
#include "windows/common/caption_label.h"
#include "windows/common/geometry.h"

namespace pricemaps::ui {
namespace {

// First and last rows of the widget's picture holding dark (text) pixels.
std::pair<int, int> InkRows(QWidget& widget) {
  const QImage image = widget.grab().toImage();
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // One dark pixel settles a row. The button's face and edges must stay lighter than grey 80,
      // or the span would measure more than the text.
      if (qGray(image.pixel(x, y)) < 80) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  // Both stay -1 when no row has ink, which the caller has to rule out before it takes the
  // difference.
  return {first, last};
}

struct CaptionCase {
  const char* caption;
  int width;
  bool wraps;
};

TEST(CaptionButton, WrapsACaptionWiderThanTheButtonAtBlanks) {
  const CaptionCase cases[] = {
      {"Empirical density      (takes a moment)", 110, true},
      {"Continue", 145, false},
      {"Larger s and graphical design of c's and d's ", 265, false},
      {"Larger s and graphical design of c's and d's ", 150, true},
  };
  for (const CaptionCase& c : cases) {
    CaptionButton button(QString::fromLatin1(c.caption));
    button.setFont(SansFont(8.25));
    button.resize(c.width, 60);
    const auto [first, last] = InkRows(button);
    ASSERT_GE(first, 0) << c.caption;
    const int lineHeight = QFontMetrics(button.font()).height();
    // Two spare rows allow for ink slightly taller than the font's height; a second line goes well
    // beyond them.
    EXPECT_EQ(last - first + 1 > lineHeight + 2, c.wraps) << c.caption << " at " << c.width;
  }
}

TEST(CaptionLabel, IsPlainTextWhoseBlankRunsForceLineBreaks) {
  CaptionLabel label(QStringLiteral("Random map parameter  0 <= alpha <= 1 ,") + QString(44, ' ') +
                     QStringLiteral("smaller alpha : the map more probable to go UP,") +
                     QString(24, ' ') +
                     QStringLiteral("larger alpha : the map more probable to go DOWN"));
  label.setFont(SansFont(8.25, false));
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  // 4455 twips are 297 pixels. The whole-number division drops any remainder smaller than a line,
  // and the two long runs of blanks part the text into three lines.
  const int lines = label.heightForWidth(TwipsToPixels(4455)) / QFontMetrics(label.font()).lineSpacing();
  EXPECT_EQ(lines, 3);
  // Markup is shown as it stands.
  CaptionLabel markup(QStringLiteral("<b>x</b>"));
  EXPECT_EQ(markup.textFormat(), Qt::PlainText);
}

TEST(Geometry, FifteenTwipsMakeOnePixel) {
  EXPECT_EQ(TwipsToPixels(0), 0);
  EXPECT_EQ(TwipsToPixels(15), 1);
  EXPECT_EQ(TwipsToPixels(9150), 610);
  EXPECT_EQ(TwipsToPixels(375), 25);
  QWidget w;
  PlaceTwips(&w, 120, 840, 8895, 5655);
  EXPECT_EQ(w.geometry(), QRect(8, 56, 593, 377));
  SetClientSizeTwips(&w, 9510, 7230);
  EXPECT_EQ(w.size(), QSize(634, 482));
  // Equal minimum and maximum sizes keep the user from resizing the window.
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
}

TEST(Geometry, SansFontFallsBackToASimilarSansSerif) {
  const QFont font = SansFont(9.75);
  EXPECT_TRUE(font.bold());
  EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.75);
  EXPECT_EQ(font.families().value(0), "MS Sans Serif");
  // QFont keeps the family that was asked for, while QFontInfo tells the one the system really
  // found.
  const QFontInfo used(font);
  EXPECT_TRUE(used.family() == "MS Sans Serif" || used.family() == "Liberation Sans")
      << used.family().toStdString();
  EXPECT_FALSE(SansFont(8.25, false).bold());
}

}  // namespace
}  // namespace pricemaps::ui
