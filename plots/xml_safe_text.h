#pragma once
// Text that an SVG can hold. XML 1.0 has no way to write most control characters, not even as a
// character reference, nor the non-characters U+FFFE and U+FFFF or half a surrogate pair; an SVG
// with one of them in a title or a label is no longer XML, and viewers refuse the whole file.
// Such characters are shown as the replacement character U+FFFD, in every format alike, so a
// figure reads the same as PNG, SVG and PDF.

#include <QString>

namespace pricemaps::plots {

// The text with every character XML cannot hold replaced by U+FFFD; tab, line feed and carriage
// return stay.
QString XmlSafeText(const QString& text);

// XmlSafeText with &, <, > and " written as XML's entities: for the metadata an SVG generator
// copies as it stands.
QString EscapedXmlText(const QString& text);

}  // namespace pricemaps::plots
