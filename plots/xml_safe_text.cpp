/*
 * Walks the UTF-16 units of a text and puts one U+FFFD for each unit XML cannot hold, so
 * XmlSafeText keeps the length.
 */
#include "plots/xml_safe_text.h"

namespace pricemaps::plots {

namespace {

bool XmlHolds(char16_t c) {
  if (c < 0x20) return c == u'\t' || c == u'\n' || c == u'\r';
  return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

QString XmlSafeText(const QString& text) {
  QString safe;
  safe.reserve(text.size());
  for (qsizetype k = 0; k < text.size(); ++k) {
    const QChar c = text[k];
    // A pair is copied whole and k skips its second half; a high surrogate ending the text is
    // replaced.
    if (c.isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate()) {
      safe += c;
      safe += text[++k];
    } else if (c.isSurrogate() || !XmlHolds(c.unicode())) {
      safe += QChar(QChar::ReplacementCharacter);
    } else {
      safe += c;
    }
  }
  return safe;
}

QString EscapedXmlText(const QString& text) { return XmlSafeText(text).toHtmlEscaped(); }

}  // namespace pricemaps::plots
