// The questions of the analysis on plain values: each refusal of a table of bad questions with
// its kind (series, argument, no answer) and the place of the price to blame, and the counting of
// a series' transitions that never crosses a gap.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/log_price_moments.h"
#include "analysis/questions/chain_questions.h"
#include "analysis/questions/series_questions.h"
#include "analysis/spectral_gap.h"
#include "analysis/transition_tally.h"
#include "support/built_model.h"

namespace pricemaps::analysis {
namespace {

using Kind = Refusal::Kind;

TransitionTally Tally(const std::vector<double>& prices, double KK = 20) {
  TransitionTally tally(KK);
  for (double price : prices) tally.Price(price);
  return tally;
}

LogPriceMoments Moments(const std::vector<double>& prices) {
  LogPriceMoments moments;
  for (double price : prices) moments.Price(price);
  return moments;
}

TEST(Questions, EachRefusalHasItsKindAndThePlaceOfThePriceToBlame) {
  const CellChain model = ModelCellChain(*testing::BuiltStartModel());
  // A chain that never leaves its cell: every question across cells has no answer.
  const CellChain still{Eigen::MatrixXd::Identity(NN, NN), Eigen::VectorXd::Constant(NN, 1.0 / NN), 20};
  struct Case {
    const char* name;
    std::optional<Refusal> refusal;  // none: the question is answered
    Kind kind;
    std::optional<std::size_t> price;
    std::string text;  // the start of the refusal's text
  } cases[] = {
      {"EstimateOfNoPrice", EstimateQuestion(Tally({})).refusal(), Kind::Series, {}, "the series holds no price"},
      {"EstimateOutside", EstimateQuestion(Tally({3, 4, 25, -1})).refusal(), Kind::Series, 2,
       "the price 25 lies outside [0, KK] (KK = 20); 2 of the 4 prices do"},
      {"EstimateOfOnePrice", EstimateQuestion(Tally({3})).refusal(), Kind::Series, {}, "the series holds one price"},
      {"CalibrateNotAbove0", CalibrateQuestion(Moments({2, 3, 0, 5})).refusal(), Kind::Series, 2, "the price 0 is not above 0"},
      {"CalibrateConstant", CalibrateQuestion(Moments({3, 3})).refusal(), Kind::Series, {}, "every price of the series"},
      {"CalibrateTooNarrow", CalibrateQuestion(Moments({1000, 1000.001})).refusal(), Kind::NoAnswer, {}, "the fitted law"},
      {"PassageOutside", PassageQuestion(model, {20.5, "20.5"}).refusal(), Kind::Argument, {},
       "the price 20.5 must lie from 0 to KK (20)"},
      {"PassageNeverReached", PassageQuestion(still, {10, "10"}).refusal(), Kind::NoAnswer, {},
       "from cells 1-100, 102-200 the chain never reaches cell 101 (the cell of 10)"},
      {"HittingOrder", HittingQuestion(model, {8, "8"}, {3, "3"}).refusal(), Kind::Argument, {},
       "LOW (8) must lie below HIGH (3)"},
      {"HittingOutside", HittingQuestion(model, {-2, "-2"}, {4, "4"}).refusal(), Kind::Argument, {},
       "LOW (-2) and HIGH (4) must lie from 0 to KK (20)"},
      {"HittingOneCell", HittingQuestion(model, {3.01, "3.01"}, {3.05, "3.05"}).refusal(), Kind::Argument, {},
       "LOW (3.01) and HIGH (3.05) lie in the same cell 31"},
      {"HittingStranded", HittingQuestion(still, {3, "3"}, {12, "12"}).refusal(), Kind::NoAnswer, {},
       "from cells 32-120 the chain reaches neither"},
      {"MixingEpsNoNumber", MixingQuestion(model, 100, {NAN, "abc"}).refusal(), Kind::Argument, {},
       "EPS must be a number strictly between 0 and 1, not 'abc'"},
      {"MixingEps1", MixingQuestion(model, std::nullopt, {1, "1"}).refusal(), Kind::Argument, {},
       "EPS must be a number strictly between 0 and 1, not '1'"},
      {"MixingReducible", MixingQuestion(still, 100, {0.25, "0.25"}).refusal(), Kind::NoAnswer, {},
       "the chain is reducible"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.refusal) << c.name;
    EXPECT_EQ(c.refusal->kind, c.kind) << c.name;
    EXPECT_EQ(c.refusal->price, c.price) << c.name;
    EXPECT_EQ(c.refusal->text.rfind(c.text, 0), 0u) << c.name << ": " << c.refusal->text;
  }
}

TEST(Questions, AnswersOfTheModelsChainAreThoseOfItsSolvers) {
  const auto m = testing::BuiltStartModel();
  const CellChain chain = ModelCellChain(*m);
  const auto passage = PassageQuestion(chain, {7.25, "7.25"});
  ASSERT_TRUE(passage);
  EXPECT_EQ(passage->steps, MeanPassageTimes(chain.P, 72).steps);
  // From the initial price 3: the point (3 + 0.0001)/20 lies in cell 31.
  EXPECT_EQ(StartState(20, 3), 30);
  const auto after = NStepQuestion(chain, 30, 250);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->law, LawAfterSteps(chain.P, 30, 250));
  EXPECT_EQ(after->distance, TotalVariationDistance(after->law, chain.pi));
  const auto mixing = MixingQuestion(chain, 100, {0.25, "0.25"});
  ASSERT_TRUE(mixing);
  EXPECT_EQ(mixing->mixing.steps, MixingTimeFrom(chain.P, chain.pi, 100, 0.25).steps);
  // The relaxation time of the Eigen chain is that of the model's tables, to the bit.
  EXPECT_EQ(mixing->relaxationTime, ReversibleSpectralGap(m->transMatrix, m->targetProb).relaxationTime);
}

TEST(TransitionTally, CountsNoTransitionAcrossAGap) {
  // Cells of KK = 20: 1 -> 11, 2 -> 21, 3 -> 31.
  TransitionTally tally(20);
  tally.Price(1);
  tally.Price(2);
  tally.Gap();
  tally.Price(3);
  tally.Price(1);
  EXPECT_EQ(tally.Prices(), 4u);
  EXPECT_EQ(tally.Transitions(), 2u);
  Eigen::MatrixXd counts = Eigen::MatrixXd::Zero(NN, NN);
  counts(10, 20) = 1;
  counts(30, 10) = 1;
  EXPECT_EQ(tally.Counts(), counts);  // nothing from cell 21 to cell 31
  const auto estimate = EstimateQuestion(tally);
  ASSERT_TRUE(estimate);
  EXPECT_EQ(estimate->transitions, 2u);
  EXPECT_EQ(estimate->rowsNeverLeft, NN - 2);
}

}  // namespace
}  // namespace pricemaps::analysis
