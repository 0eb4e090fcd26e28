#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "model/input_rules.h"
#include "runfile/file_numbers.h"
#include "runfile/run_file.h"

namespace pricemaps {
namespace {

// No number of the file is anywhere near this long (the writer's longest is 24 characters); a
// run of characters this long is not taken as a number, and reading no further than this keeps
// memory and time bounded whatever the file holds.
constexpr std::size_t kLongestToken = 1024;

// The input block of a saved run takes about 8 KB (306 numbers of at most 24 characters, one to a
// line). A block that has not ended within this many bytes is not a run file: reading stops there,
// so that a huge file (a gigabyte of blank lines, a disk image chosen by mistake) is refused at
// once instead of being read to its end.
constexpr long long kLongestInputBlock = 4LL << 20;

// The blank- or line-separated items of a file, with the line each one stands on. Lines may end
// in LF, CR LF or a lone CR.
class TokenReader {
 public:
  explicit TokenReader(std::FILE* file) : file_(file) { SkipByteOrderMark(); }

  // TooFar: the bytes read so far reached kLongestInputBlock.
  enum class Result { Token, End, ReadError, TooFar };

  Result Next(std::string& token, int& lineOfToken) {
    token.clear();
    int ch = SkipSeparators();
    if (tooFar_) return Result::TooFar;
    if (ch == EOF) return std::ferror(file_) ? Result::ReadError : Result::End;
    lineOfToken = line_;
    while (ch != EOF && !IsSeparator(ch)) {
      // A token this long is no number; reading stops here, so that an endless source without
      // separators (such as /dev/zero) cannot hold the reader for ever.
      if (token.size() == kLongestToken) return Result::Token;
      token.push_back(static_cast<char>(ch));
      ch = Get();
    }
    if (tooFar_) return Result::TooFar;
    if (ch == EOF && std::ferror(file_)) return Result::ReadError;
    if (ch != EOF) CountLineEnd(ch);
    return Result::Token;
  }

 private:
  // Editors on some systems put a UTF-8 byte order mark before the first line.
  void SkipByteOrderMark() {
    static constexpr unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
    for (unsigned char expected : kMark) {
      const int ch = std::getc(file_);
      if (ch == EOF) break;
      ++consumed_;
      pending_.push_back(static_cast<char>(ch));
      if (static_cast<unsigned char>(ch) != expected) return;
    }
    if (pending_.size() == sizeof kMark) pending_.clear();
  }

  // The next character: those looked at for the byte order mark first, then the file's. After a
  // failed read nothing more is read: the failure is final (and a read interrupted by a
  // termination request must not start waiting again).
  int Get() {
    if (next_ < pending_.size()) return static_cast<unsigned char>(pending_[next_++]);
    if (std::ferror(file_) || tooFar_) return EOF;
    if (consumed_ == kLongestInputBlock) {
      tooFar_ = true;
      return EOF;
    }
    const int ch = std::getc(file_);
    if (ch != EOF) ++consumed_;
    return ch;
  }

  static bool IsSeparator(int ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

  int SkipSeparators() {
    int ch = Get();
    while (ch != EOF && IsSeparator(ch)) {
      CountLineEnd(ch);
      ch = Get();
    }
    return ch;
  }

  void CountLineEnd(int ch) {
    if (ch == '\n') {
      ++line_;
    } else if (ch == '\r') {
      ++line_;
      const int next = Get();
      if (next != '\n' && next != EOF) Unget(next);
    }
  }

  // Puts one character back to be read next; only ever the one just read.
  void Unget(int ch) {
    if (next_ > 0) {
      pending_[--next_] = static_cast<char>(ch);
    } else {
      std::ungetc(ch, file_);
      --consumed_;
    }
  }

  std::FILE* file_;
  std::string pending_;
  std::size_t next_ = 0;
  int line_ = 1;
  long long consumed_ = 0;  // bytes taken from the file
  bool tooFar_ = false;
};

// A load that changed nothing: the whole reason names the file, the short one, for the window that
// shows the name in its own box, says why alone.
Outcome NotLoaded(std::string reason, const std::string& why) {
  return Outcome::Failure(std::move(reason), "Not loaded: " + why);
}

// The inputs the file restores, gathered before any of them reaches the model.
struct RunInputs {
  double KK = 0;
  double mu = 0;
  double sigma = 0;
  int s = 0;
  CoefficientTable c;
  CoefficientTable d;
  double alpha = 0;
  AlphaFunction alphaN;
};

class InputReader {
 public:
  InputReader(std::FILE* file, const std::string& name) : tokens_(file), name_(name) {}

  // The next value of the input block, or nothing when the file cannot give one; why is then
  // in failure().
  std::optional<double> Number() {
    std::string token;
    int line = 0;
    switch (tokens_.Next(token, line)) {
      case TokenReader::Result::End:
        failure_ = NotLoaded(name_ + " ends before the input data are complete",
                             "the file ends before the input data are complete");
        return std::nullopt;
      case TokenReader::Result::ReadError: {
        const std::string why = std::strerror(errno);
        failure_ = NotLoaded("Cannot read " + name_ + ": " + why, why);
        return std::nullopt;
      }
      case TokenReader::Result::TooFar:
        failure_ = NotLoaded(name_ + " holds no complete input data within its first 4 MiB",
                             "the file holds no complete input data within its first 4 MiB");
        return std::nullopt;
      case TokenReader::Result::Token:
        break;
    }
    std::optional<double> value =
        token.size() < kLongestToken ? ParseDecimalNumber(token) : std::nullopt;
    if (!value) {
      const std::string why = "line " + std::to_string(line) + " holds no number";
      failure_ = NotLoaded(name_ + ": " + why, why);
    }
    return value;
  }

  // The block is complete but unsound: `why` is said after the file's name.
  void Fail(const std::string& why) { failure_ = NotLoaded(name_ + ": " + why, why); }
  const Outcome& failure() const { return failure_; }

 private:
  TokenReader tokens_;
  const std::string& name_;
  Outcome failure_;
};

bool ReadBlock(InputReader& in, RunInputs& inputs) {
  // The number of cells comes first; it is not compared with 200.
  if (!in.Number()) return false;
  for (double* field : {&inputs.KK, &inputs.mu, &inputs.sigma}) {
    const std::optional<double> value = in.Number();
    if (!value) return false;
    *field = *value;
  }
  const std::optional<double> s = in.Number();
  if (!s) return false;
  // c and d hold 50 coefficients, and a chain needs at least one move.
  if (const Outcome band = CheckS(*s, kDesignedSBelow, SFraction::Refused); !band) {
    in.Fail(band.reason);
    return false;
  }
  inputs.s = static_cast<int>(*s);
  for (auto* table : {&inputs.c, &inputs.d}) {
    for (int i = 1; i <= inputs.s; ++i) {
      const std::optional<double> value = in.Number();
      if (!value) return false;
      (*table)(i) = *value;
    }
  }
  const std::optional<double> alpha = in.Number();
  if (!alpha) return false;
  inputs.alpha = *alpha;
  for (int i = 1; i <= NN; ++i) {
    const std::optional<double> value = in.Number();
    if (!value) return false;
    inputs.alphaN(i) = *value;
  }
  // The values no way in could have accepted are refused by the rules that every way in keeps.
  if (const Outcome kept = CheckRunInputs(inputs.s, inputs.c, inputs.d, inputs.alpha, inputs.alphaN); !kept) {
    in.Fail(kept.reason);
    return false;
  }
  return true;
}

}  // namespace

Outcome ReadRunInputs(ModelState& m) {
  const std::string name = m.fileName;
  // Opening never waits: a named pipe that nobody writes into would otherwise hold the program
  // for ever. Only a plain file holds a run; a pipe or a device is refused before any read.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const std::string why = std::strerror(errno);
    return NotLoaded("Cannot open " + name + ": " + why, why);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const std::string why = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    ::close(fd);
    return NotLoaded("Cannot read " + name + ": " + why, why);
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(fd, "rb"), &std::fclose);
  if (!file) {
    const int error = errno;
    ::close(fd);
    return NotLoaded("Cannot open " + name + ": " + std::strerror(error), std::strerror(error));
  }

  // Coefficients beyond the s read keep their values, so the scratch copy starts from the model's.
  RunInputs inputs;
  inputs.c = m.c;
  inputs.d = m.d;
  InputReader in(file.get(), name);
  if (!ReadBlock(in, inputs)) return in.failure();

  m.KK = inputs.KK;
  m.mu = inputs.mu;
  m.sigma = inputs.sigma;
  m.s = inputs.s;
  m.c = inputs.c;
  m.d = inputs.d;
  m.alpha = inputs.alpha;
  m.alphaN = inputs.alphaN;
  return Outcome::Success();
}

}  // namespace pricemaps
