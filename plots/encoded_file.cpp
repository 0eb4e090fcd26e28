/*
 * Encodes a figure into memory and hands the finished bytes to a ReplacingFile, returning at the
 * first step that fails.
 */
#include "plots/encoded_file.h"

#include <QBuffer>
#include <string_view>

#include "runfile/replacing_file.h"

namespace pricemaps::plots {

Outcome CannotWrite(const FileName& path, const QString& why) {
  return Outcome::Failure("Cannot write " + path.bytes + ": " + why.toStdString());
}

Outcome WriteEncodedFile(const FileName& path, const std::function<QString(QIODevice&)>& encode) {
  ReplacingFile file(path.bytes);
  if (Outcome opened = file.Open(); !opened) return opened;
  QBuffer encoded;
  encoded.open(QIODevice::WriteOnly);
  // Leaving here skips both Write and Commit, so a half-encoded figure is never handed to the
  // file.
  if (const QString why = encode(encoded); !why.isEmpty()) return CannotWrite(path, why);
  const QByteArray& bytes = encoded.data();
  file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  return file.Commit();
}

}  // namespace pricemaps::plots
