/*
 * Matches names exactly, capitals included, and returns the shared theme itself, not a copy.
 */
#include "plots/figure_theme.h"

namespace pricemaps::plots {

const FigureTheme* ThemeNamed(std::string_view name) {
  for (const FigureTheme* theme : {&kWindowTheme, &kPaperTheme}) {
    if (theme->name == name) return theme;
  }
  return nullptr;
}

}  // namespace pricemaps::plots
