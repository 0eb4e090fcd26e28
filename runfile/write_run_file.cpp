#include <cmath>
#include <cstdint>
#include <string>

#include "maps/map_evaluation.h"
#include "maps/step_count.h"
#include "model/input_rules.h"
#include "runfile/file_numbers.h"
#include "runfile/replacing_file.h"
#include "runfile/run_file.h"

namespace pricemaps {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kDashLine = "--------------------------------";
// The progress callback hears from the price series this often.
constexpr std::uint64_t kProgressInterval = 65536;

// A save refused before anything was written.
Outcome NotSaved(const std::string& name, const std::string& why) {
  return Outcome::Failure("Cannot write " + name + ": " + why, "Not saved: " + why);
}

// Writes the lines of one file; each Line call ends its line with CR LF.
class RunFileLines {
 public:
  explicit RunFileLines(ReplacingFile& file) : file_(file) {}

  template <class... Items>
  bool Line(const Items&... items) {
    line_.clear();
    (Append(items), ...);
    line_ += kLineEnd;
    return file_.Write(line_);
  }

 private:
  void Append(double number) { line_ += NumberItem(number); }
  void Append(int number) { line_ += NumberItem(number); }
  void Append(std::string_view text) { line_ += text; }
  void Append(const char* text) { line_ += text; }

  ReplacingFile& file_;
  std::string line_;
};

void WriteInputBlock(RunFileLines& out, const ModelState& m) {
  out.Line(NN);
  out.Line(m.KK);
  out.Line(m.mu);
  out.Line(m.sigma);
  out.Line(m.s);
  for (int i = 1; i <= m.s; ++i) out.Line(m.c(i));
  for (int i = 1; i <= m.s; ++i) out.Line(m.d(i));
  out.Line(m.alpha);
  for (int i = 1; i <= NN; ++i) out.Line(m.alphaN(i));
}

void WriteLabelledBlock(RunFileLines& out, const ModelState& m) {
  out.Line(NN, "    =NN");
  out.Line(m.KK, "    =KK");
  out.Line(m.mu, "    =mu");
  out.Line(m.sigma, "    =sigma");
  for (int i = 0; i < 3; ++i) out.Line("");
  out.Line(m.s, "    =s");
  for (int i = 1; i <= m.s; ++i) out.Line(m.c(i), "    =c(", i, ")");
  for (int i = 1; i <= m.s; ++i) out.Line(m.d(i), "    =d(", i, ")");
  out.Line(m.alpha, "    =alpha");
  for (int i = 1; i <= NN; ++i) out.Line(m.alphaN(i), "    =alphaN(", i, ")");
}

}  // namespace

Outcome WriteRunFile(ModelState& m, const WriteProgress& progress) {
  const std::string& name = m.fileName;
  if (name.empty()) {
    return Outcome::Failure("Cannot write the run data file: no file name given",
                            "Not saved: no file name given");
  }
  if (const Outcome band = CheckS(m.s, kDesignedSBelow, SFraction::Refused); !band) {
    return NotSaved(name, band.reason);
  }
  if (const Outcome finite = CheckFiniteInputs(m); !finite) return NotSaved(name, finite.reason);
  // A file its own load would refuse is no saved run: the rules the load keeps are asked first.
  if (const Outcome kept = CheckRunInputs(m); !kept) return NotSaved(name, kept.reason);
  if (const Outcome start = CheckInitialValue(m, m.initialValue); !start) return NotSaved(name, start.reason);

  ReplacingFile file(name);
  if (Outcome opened = file.Open(); !opened) return opened;
  // A save that does not complete leaves no trace: the random sequence goes back to where it
  // was, so the next save writes the series this one would have written.
  const RandomSource randomBefore = m.random;

  RunFileLines out(file);
  WriteInputBlock(out, m);
  out.Line(kDashLine);
  WriteLabelledBlock(out, m);
  out.Line(kDashLine);

  double x = StartPoint(m, m.initialValue);
  bool writing = out.Line(CentPrice(m, x));
  const std::uint64_t steps = WholeSteps(m.saveCount);
  for (std::uint64_t written = 1; writing && written <= steps; ++written) {
    x = RandomStep(m, x);
    writing = out.Line(CentPrice(m, x));
    if (writing && progress && written % kProgressInterval == 0 &&
        !progress(static_cast<double>(written))) {
      file.Discard();
      m.random = randomBefore;
      return Outcome::Failure("Save cancelled");
    }
  }

  Outcome committed = file.Commit();
  if (!committed) m.random = randomBefore;
  return committed;
}

}  // namespace pricemaps
