// The figures of the built model's check: they pass on every model the windows can build, and each
// figure fails when the property it stands for is broken by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "analysis/check_figures.h"
#include "maps/map_index_builder.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"

namespace pricemaps {
namespace {

using analysis::CheckConstruction;
using analysis::CheckFigure;

const char* const kFigureNames[] = {
    "nbandRowSumError",   "upRowSumError",          "downRowSumError",     "nbandSmallestEntry",
    "upSmallestEntry",    "downSmallestEntry",      "detailedBalanceResidual", "stationarityResidual",
    "relativeBalanceResidual", "relativeStationarityResidual",
    "irreducible",        "aperiodic",              "upMapRangeDistance",  "downMapRangeDistance",
    "mapLawDifference",   "secondEigenvalueModulus", "relaxationTime",     "targetLawDeparture",
};

TEST(CheckFigures, NamesInTheirOrder) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  ASSERT_TRUE(BuildTargetDistribution(*m));
  RebuildModel(*m);
  const std::vector<CheckFigure> figures = CheckConstruction(*m);
  ASSERT_EQ(figures.size(), std::size(kFigureNames));
  for (std::size_t k = 0; k < figures.size(); ++k) EXPECT_EQ(figures[k].name, kFigureNames[k]);
}

struct ModelInputs {
  const char* name;
  double mu, sigma, KK;
  int s;
  double c, d;
  bool drawnAlpha;  // an alpha function rising from 0.05 to 0.95 over the states
};

const ModelInputs kPassingModels[] = {
    {"Defaults", 2.3, 1, 20, 13, 0.04, 0.91, false},
    {"HalfWidthOne", 2.3, 1, 20, 1, 0.5, 0.91, false},
    {"HalfWidthFifty", 2.3, 1, 20, 50, 0.0199, 0.95, false},
    {"SteepLaw", 2.3, 0.05, 20, 13, 0.04, 0.91, false},
    {"FlatLaw", 3, 3, 20, 25, 0.035, 0.5, false},
    {"DrawnAlphaFunction", 2.3, 1, 20, 13, 0.04, 0.91, true},
    {"DrawnAlphaWideBand", 5, 0.5, 1000, 50, 0.01, 0.99, true},
};

std::unique_ptr<ModelState> BuiltModel(const ModelInputs& in) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  m->mu = in.mu;
  m->sigma = in.sigma;
  m->KK = in.KK;
  m->s = in.s;
  for (int i = 1; i <= in.s; ++i) {
    m->c(i) = in.c;
    m->d(i) = in.d;
  }
  EXPECT_TRUE(BuildTargetDistribution(*m)) << in.name;
  RebuildModel(*m);
  if (in.drawnAlpha) {
    // As the alpha-function window leaves it: alphaN written, the rest rebuilt from the split on.
    for (int i = 1; i <= NN; ++i) m->alphaN(i) = 0.05 + 0.9 * (i - 1) / 199.0;
    RebuildModel(*m, RebuildFrom::SplitUpDown);
  }
  return m;
}

std::map<std::string, CheckFigure> FiguresByName(const ModelState& m) {
  std::map<std::string, CheckFigure> byName;
  for (const CheckFigure& figure : CheckConstruction(m)) byName[figure.name] = figure;
  return byName;
}

// The names of the figures outside their tolerance.
std::string Failing(const ModelState& m) {
  std::string names;
  for (const CheckFigure& figure : CheckConstruction(m)) {
    if (!figure.Passes()) names += (names.empty() ? "" : " ") + figure.name;
  }
  return names;
}

TEST(CheckFigures, EveryBuiltModelPasses) {
  for (const ModelInputs& in : kPassingModels) {
    const auto m = BuiltModel(in);
    EXPECT_EQ(Failing(*m), "") << in.name;
    const auto figures = FiguresByName(*m);
    EXPECT_EQ(figures.at("irreducible").value, 1) << in.name;
    EXPECT_EQ(figures.at("aperiodic").value, 1) << in.name;
    const double lambda2 = figures.at("secondEigenvalueModulus").value;
    EXPECT_GT(lambda2, 0) << in.name;
    EXPECT_DOUBLE_EQ(figures.at("relaxationTime").value, 1 / (1 - lambda2)) << in.name;
  }
}

// Narrower bands mix more slowly: |lambda2| grows as the half-width s shrinks.
TEST(CheckFigures, NarrowerBandsForgetTheirStartMoreSlowly) {
  double previous = 0;
  for (int s : {50, 13, 1}) {
    const ModelInputs in{"band", 2.3, 1, 20, s, 0.9 / s, 0.91, false};
    const double lambda2 = FiguresByName(*BuiltModel(in)).at("secondEigenvalueModulus").value;
    EXPECT_GT(lambda2, previous) << "s = " << s;
    previous = lambda2;
  }
  // A lazy walk with s = 1 needs thousands of steps, one with s = 50 about ten.
  EXPECT_GT(FiguresByName(*BuiltModel({"s1", 2.3, 1, 20, 1, 0.5, 0.91, false})).at("relaxationTime").value, 1000);
  EXPECT_LT(FiguresByName(*BuiltModel({"s50", 2.3, 1, 20, 50, 0.0199, 0.95, false})).at("relaxationTime").value, 20);
}

// One fault made by hand in a built model, and the figures it must bring out of tolerance.
// The maps are evaluated through the lookup index built with their tables; a table changed by
// hand takes a new index, so that the maps the check evaluates are the changed ones.
void ReindexMaps(ModelState& m) {
  IndexMap(m, UpTables(m), m.upIndex);
  IndexMap(m, DownTables(m), m.downIndex);
}

struct Fault {
  const char* name;
  void (*make)(ModelState& m);
  const char* failing;
};

const Fault kFaults[] = {
    // A row no longer sums to 1: mass is lost, and the maps' law no longer matches the chain.
    {"MassLostFromARow", [](ModelState& m) { m.transMatrix(50, 51) += 0.01; },
     "nbandRowSumError detailedBalanceResidual stationarityResidual relativeBalanceResidual "
     "relativeStationarityResidual mapLawDifference"},
    // Mass moved within a row: the row still sums to 1, but the balance with the law is broken.
    {"MassMovedWithinARow",
     [](ModelState& m) {
       m.transMatrix(50, 51) += 0.01;
       m.transMatrix(50, 50) -= 0.01;
     },
     "detailedBalanceResidual stationarityResidual relativeBalanceResidual relativeStationarityResidual "
     "mapLawDifference"},
    {"NegativeUpEntry",
     [](ModelState& m) {
       m.upMatrix(7, 7) += m.upMatrix(7, 8) + 0.001;
       m.upMatrix(7, 8) = -0.001;
     },
     "upSmallestEntry"},
    // An entry that is no number at all must fail its figures, not slip past their comparisons.
    {"NotANumberInTheUpChain", [](ModelState& m) { m.upMatrix(7, 8) = NAN; }, "upRowSumError upSmallestEntry"},
    {"NotANumberInTheChain", [](ModelState& m) { m.transMatrix(50, 51) = NAN; },
     "nbandRowSumError nbandSmallestEntry detailedBalanceResidual stationarityResidual relativeBalanceResidual "
     "relativeStationarityResidual mapLawDifference secondEigenvalueModulus relaxationTime"},
    {"DownRowTooHeavy", [](ModelState& m) { m.downMatrix(120, 119) += 0.001; }, "downRowSumError"},
    // Cut at 100: no move leads past it, in either direction.
    {"ChainCutInTwo",
     [](ModelState& m) {
       for (int i = 1; i <= 100; ++i) {
         for (int j = 101; j <= NN; ++j) {
           m.transMatrix(i, i) += m.transMatrix(i, j);
           m.transMatrix(i, j) = 0;
           m.transMatrix(j, j) += m.transMatrix(j, i);
           m.transMatrix(j, i) = 0;
         }
       }
     },
     "irreducible aperiodic mapLawDifference secondEigenvalueModulus"},
    // A walk that must move one cell every step returns only after an even number of steps; its
    // eigenvalue -1 never lets a run forget whether it started on an odd or an even cell.
    {"PeriodicWalk",
     [](ModelState& m) {
       m.transMatrix.Fill(0);
       m.transMatrix(1, 2) = 1;
       m.transMatrix(NN, NN - 1) = 1;
       for (int i = 2; i < NN; ++i) {
         m.transMatrix(i, i - 1) = 0.5;
         m.transMatrix(i, i + 1) = 0.5;
       }
       for (int i = 1; i <= NN; ++i) m.targetProb(i) = i == 1 || i == NN ? 1.0 / 398 : 2.0 / 398;
     },
     "aperiodic mapLawDifference secondEigenvalueModulus"},
    // A wider up branch: the up map lays too much of cell 30 onto one cell.
    {"UpBranchWidened",
     [](ModelState& m) {
       m.upBranchWidth(30, 62) += 0.05;
       ReindexMaps(m);
     },
     "mapLawDifference"},
    // With a wrong lowest target, the first branch of cell 2 rises from -h instead of falling
    // from h: the down map leaves the unit interval.
    {"DownMapBelowZero",
     [](ModelState& m) {
       m.downMinTarget(2) = 0;
       ReindexMaps(m);
     },
     "downMapRangeDistance"},
};

TEST(CheckFigures, EachBrokenPropertyFailsItsFigure) {
  for (const Fault& fault : kFaults) {
    auto m = BuiltModel(kPassingModels[0]);
    fault.make(*m);
    EXPECT_EQ(Failing(*m), fault.failing) << fault.name;
  }
}

// Where the law puts 1e-300 on a cell, a balance broken there by a part in a thousand moves flows
// of 1e-303: the absolute residuals cannot see it, the relative ones do.
TEST(CheckFigures, TheRelativeResidualsSeeABrokenBalanceInATinyCell) {
  ModelInputs narrow = kPassingModels[0];
  narrow.sigma = 0.1;
  auto m = BuiltModel(narrow);
  ASSERT_LT(m->targetProb(1), 1e-290);
  ASSERT_EQ(Failing(*m), "");
  const double moved = m->transMatrix(2, 1) * 1e-3;
  m->transMatrix(2, 1) += moved;
  m->transMatrix(2, 2) -= moved;
  EXPECT_EQ(Failing(*m), "relativeBalanceResidual relativeStationarityResidual mapLawDifference");
}

// The cell law's distance from the exact lognormal cell masses is reported with its bound and
// told above it, and never fails the check of the construction.
TEST(CheckFigures, TheTargetLawsDepartureIsReportedNotFailed) {
  struct Case {
    double sigma;
    bool above;
  };
  for (const Case c : {Case{1, false}, Case{0.5, false}, Case{3, true}, Case{5, true}, Case{0.02, true}}) {
    ModelInputs in = kPassingModels[0];
    in.sigma = c.sigma;
    const auto m = BuiltModel(in);
    const CheckFigure departure = FiguresByName(*m).at("targetLawDeparture");
    EXPECT_EQ(departure.rule, CheckFigure::Rule::Reported);
    EXPECT_EQ(departure.bound, 1e-6);
    EXPECT_EQ(departure.Exceeds(), c.above) << c.sigma << ": " << departure.value;
    EXPECT_EQ(Failing(*m), "") << c.sigma;
  }
}

}  // namespace
}  // namespace pricemaps
