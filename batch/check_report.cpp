/*
 * Runs the construction check once and sends its figures two ways: each as a table row to `out`,
 * and those outside their tolerance or above a reported bound as sentences to `err`, so that no
 * message ever lands among the rows.
 */
#include "batch/check_report.h"

#include <ostream>

#include "analysis/check_figures.h"
#include "batch/batch_command.h"
#include "batch/csv_writer.h"
#include "runfile/file_numbers.h"

namespace pricemaps::batch {

using analysis::CheckFigure;

int WriteCheckReport(const ModelState& m, std::ostream& out, std::ostream& err) {
  const std::vector<CheckFigure> figures = analysis::CheckConstruction(m);
  out << "name,value\n";
  bool passes = true;
  for (const CheckFigure& figure : figures) {
    out << figure.name << ',' << CsvNumberText(figure.value) << '\n';
    if (!figure.Passes()) {
      // The loop goes on after a failure, so the table is complete and the later failures are
      // named too.
      passes = false;
      err << "pricemaps-batch: check: " << figure.name << " = " << ShortestNumberText(figure.value)
          << " is outside its tolerance ("
          << (figure.rule == CheckFigure::Rule::AtMost    ? "at most "
              : figure.rule == CheckFigure::Rule::AtLeast ? "at least "
                                                          : "a finite number")
          << (figure.rule == CheckFigure::Rule::Finite ? "" : ShortestNumberText(figure.bound)) << ")\n";
    }
    // This only tells: `passes` is left alone, so exceeding this bound does not by itself change
    // the exit status.
    if (figure.Exceeds()) {
      err << "pricemaps-batch: check: " << figure.name << " = " << ShortestNumberText(figure.value) << " is above "
          << ShortestNumberText(figure.bound) << " (reported, not a failure of the construction)\n";
    }
  }
  return passes ? kExitOk : kExitCheckFailed;
}

}  // namespace pricemaps::batch
