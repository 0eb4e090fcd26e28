#pragma once
// A file's name as the system has it: bytes, which need not be UTF-8. The batch tool passes the
// bytes of its command line as they are, so that any name the shell can give is written under
// that very name; the windows pass names as Qt holds them (from the file dialog), encoded as the
// system encodes file names.

#include <QFile>
#include <QString>
#include <string>
#include <utility>

namespace pricemaps::plots {

struct FileName {
  FileName(std::string name) : bytes(std::move(name)) {}  // NOLINT: a name is a name either way
  FileName(const QString& name) : bytes(QFile::encodeName(name).toStdString()) {}  // NOLINT
  // The name as shown to the user (a byte that is no UTF-8 shows as a replacement character).
  QString Shown() const { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

  std::string bytes;
};

}  // namespace pricemaps::plots
