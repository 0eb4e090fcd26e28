#pragma once
// What the two parameter windows (the n-band parameters and the c/d design) show in their message
// place, and the colours of the pictures of their help windows.

#include <QColor>
#include <QString>

namespace pricemaps::ui::testing {

inline const QString kNoMessage;
inline const QString kProblemS = "Problem with value of s  !!!";
inline const QString kProblemC = "Problem with value of c()  !!!";
inline const QString kProblemD = "Problem with value of d()  !!!";
inline const QString kProblemAlpha = "Problem with value of alpha  !!!";
inline const QString kProblemAllC = "Problem with common value of c's  !!!";
inline const QString kProblemAllD = "Problem with common value of d's  !!!";

inline const QColor kHelpCream{255, 255, 206};
inline const QColor kHelpDarkGreen{0, 99, 0};

}  // namespace pricemaps::ui::testing
