#pragma once
// Text set as a fixed picture, as the help windows show it: paragraphs in bold serif type on a
// plain paper colour, at the largest type size at which they fit the picture. Each paragraph wraps
// at blanks onto as many lines as the picture's width needs; the lines are spread evenly over the
// picture's height.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QStringList>

namespace pricemaps::ui {

struct TextPicture {
  QStringList paragraphs;
  QSize size;
  QColor paper;
  QColor ink;
};

// The bold serif type of the text pictures ("Times New Roman", else "Liberation Serif", else any
// serif) at a size in pixels.
QFont TextPictureFont(int pixelSize);

// The paragraphs broken into lines no wider than `width` in `font`: each breaks at the last blank
// (or run of blanks) before the width is exceeded; the blanks at a break are dropped. A word
// wider than the width stands alone on its line.
QStringList WrapParagraphs(const QStringList& paragraphs, const QFont& font, int width);

// The lines as the picture draws them, at the type size it chooses.
QStringList TextPictureLines(const TextPicture& text);

// The picture itself.
QImage DrawTextPicture(const TextPicture& text);

}  // namespace pricemaps::ui
