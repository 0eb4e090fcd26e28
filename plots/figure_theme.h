#pragma once
// The looks a figure framed by axes can take, as data. The window theme is the windows' own: the
// plot area in its dark blue, each line in its palette colour at its pixel width, text a
// thirty-fifth of the figure's smaller side. The paper theme is for print: a white plot area
// under a light grid, each line in the style its legend entry gives it for paper (a dark colour
// of the Okabe-Ito palette, which colour-blind readers tell apart, with a lightness and a dash
// of its own so the lines stay apart in greyscale too), text and lines in points.
//
// How big a point is comes from the figure's resolution (FigureLook): at D dots per inch a point
// is D / 72 pixels, so a figure of a given size in inches looks the same at any resolution.

#include <QColor>
#include <optional>
#include <string_view>

namespace pricemaps::plots {

// A line as the paper theme draws it.
struct LineStyle {
  QColor colour;
  Qt::PenStyle dash = Qt::SolidLine;
  double weight = 1;  // times the figure's line width
};

// The paper theme's styles, darkest first apart from the reference lines: four apart in
// greyscale by at least 30 grey levels of 255, and by their dashes.
inline const LineStyle kPaperFirst{QColor(0x00, 0x72, 0xB2), Qt::SolidLine, 1};        // blue
inline const LineStyle kPaperSecond{QColor(0xD5, 0x5E, 0x00), Qt::DashLine, 1};        // vermillion
inline const LineStyle kPaperThird{QColor(0x00, 0x00, 0x00), Qt::DashDotLine, 1};      // black
inline const LineStyle kPaperFourth{QColor(0xCC, 0x79, 0xA7), Qt::DotLine, 1};         // reddish purple
// Frames, levels and cell boundaries: light, thin, behind the lines that matter.
inline const LineStyle kPaperReference{QColor(0xBB, 0xBB, 0xBB), Qt::SolidLine, 0.5};

struct FigureTheme {
  std::string_view name;
  // The plot area's colour; none: the plot's own background, as the window shows it.
  std::optional<QColor> area;
  std::optional<QColor> grid;  // light lines at the ticks, under the drawing; none: no grid
  bool paperLines;             // lines in their legend entries' paper styles
  bool textInPoints;           // text of kPaperTextPoints unless asked otherwise
  bool linesInPoints;          // lines of kPaperLinePoints unless asked otherwise
  // Axes that the figure table marks as such: an x axis over the price cells shown in price,
  // a probability or a count shown from 0 up.
  bool axesInPrice;
};

inline constexpr double kPaperTextPoints = 9;
inline constexpr double kPaperLinePoints = 1;
// The resolution of a figure that names none, as the screen's.
inline constexpr double kDefaultDotsPerInch = 96;

inline const FigureTheme kWindowTheme{"window", std::nullopt, std::nullopt, false, false, false, false};
inline const FigureTheme kPaperTheme{"paper", QColor(255, 255, 255), QColor(0xE5, 0xE5, 0xE5),
                                     true,    true,                  true,
                                     true};

// The theme of that name ("window", "paper"); none for another name.
const FigureTheme* ThemeNamed(std::string_view name);

// How one figure file is to look: its theme and what the user asked of it besides.
struct FigureLook {
  const FigureTheme* theme = &kWindowTheme;
  // An x axis over the price cells in price (true) or in cells (false); none: as the theme has it.
  std::optional<bool> xInPrice;
  double dotsPerInch = 0;    // 0: none asked (the window theme then keeps its pixel measures)
  double textPoints = 0;     // 0: the theme's
  double linePoints = 0;     // 0: the theme's
};

}  // namespace pricemaps::plots
