// pricemaps-batch check: every figure printed as a readable number, and a failing figure named on
// standard error with the check's own status while the table is still written whole.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "analysis/check_figures.h"
#include "batch/check_report.h"
#include "batch/batch_command.h"
#include "support/batch_run.h"
#include "maps/map_index_builder.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "runfile/file_numbers.h"
#include "support/built_model.h"

namespace pricemaps {
namespace {

using testing::Fields;
using testing::Lines;
using testing::RunBatchOn;

TEST(CheckReport, BatchCommandPrintsEveryFigureAsAReadableNumber) {
  const auto run = RunBatchOn({"check", "--set", "s=50", "--set", "c=0.0199"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto lines = Lines(run.out);
  auto m = testing::BuiltStartModel();
  m->s = 50;
  for (int i = 1; i <= 50; ++i) m->c(i) = 0.0199;
  RebuildModel(*m);
  const auto figures = analysis::CheckConstruction(*m);
  ASSERT_EQ(lines.size(), 1 + figures.size());
  EXPECT_EQ(lines[0], "name,value");
  for (std::size_t k = 0; k < figures.size(); ++k) {
    const auto fields = Fields(lines[k + 1]);
    ASSERT_EQ(fields.size(), 2u) << lines[k + 1];
    EXPECT_EQ(fields[0], figures[k].name);
    // The same model as built in the test, figure for figure.
    EXPECT_EQ(ParseDecimalNumber(fields[1]), figures[k].value) << lines[k + 1];
  }
}

TEST(CheckReport, AFailingFigureIsNamedAndTheTableStaysWhole) {
  auto m = testing::BuiltStartModel();
  std::ostringstream out, err;
  EXPECT_EQ(batch::WriteCheckReport(*m, out, err), 0);
  EXPECT_EQ(err.str(), "");
  const std::size_t figureCount = Lines(out.str()).size();

  m->transMatrix(50, 51) = NAN;
  std::ostringstream brokenOut, brokenErr;
  EXPECT_EQ(batch::WriteCheckReport(*m, brokenOut, brokenErr), batch::kExitCheckFailed);
  EXPECT_EQ(Lines(brokenOut.str()).size(), figureCount);
  EXPECT_EQ(Lines(brokenErr.str())[0],
            "pricemaps-batch: check: nbandRowSumError = nan is outside its tolerance (at most 1e-12)");
}

}  // namespace
}  // namespace pricemaps
