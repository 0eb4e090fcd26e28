// The questions of the likelihood and of the dynamics fit: every refusal in one table, with the
// price to blame, and the fitted settings that build a model whose chain gives the fitted
// likelihood to the last bit.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "analysis/questions/dynamics_questions.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "support/built_model.h"

namespace pricemaps::analysis {
namespace {

KeptSeries Series(const std::vector<double>& prices, const std::vector<std::size_t>& gapsBefore = {}) {
  KeptSeries series;
  std::size_t gap = 0;
  for (std::size_t k = 0; k < prices.size(); ++k) {
    if (gap < gapsBefore.size() && gapsBefore[gap] == k) {
      series.Gap();
      ++gap;
    }
    series.Price(prices[k]);
  }
  return series;
}

// A path of the start values' chain as prices, the middle of each cell.
std::vector<double> PricesOfTheStartModel(std::uint64_t transitions) {
  auto m = testing::BuiltStartModel();
  BandChain chain;
  DynamicsLikelihood(CountTransitions({1}), m->KK).BuildChain(ParametersOf(*m), chain);
  RandomSource random(4);
  std::vector<double> prices;
  for (int cell : SimulateCells(chain, 100, transitions, random)) prices.push_back(m->priceStep * (cell - 0.5));
  return prices;
}

struct RefusedCase {
  const char* what;
  std::vector<double> prices;
  std::vector<std::size_t> gaps;
  DynamicsRequest request;
  const char* words;  // a part of the refusal's text
  std::optional<std::size_t> price;
};

TEST(DynamicsFitQuestion, RefusesWhatCannotBeFitted) {
  DynamicsRequest given;
  given.KK = 20;
  DynamicsRequest s2;
  s2.s = 2;
  s2.KK = 20;
  DynamicsRequest free;
  free.shape = DynamicsShape::Free;
  free.s = 3;
  free.KK = 20;
  const RefusedCase cases[] = {
      {"no price", {}, {}, {}, "no price", std::nullopt},
      {"a price of 0", {3, 4, 0, 5}, {}, {}, "not above 0", 2},
      {"a constant series", {3, 3, 3}, {}, {}, "the same", std::nullopt},
      {"above the KK given", {3, 4, 25, 5}, {}, given, "outside [0, KK]", 2},
      {"no transition across the gaps", {3, 4}, {1}, given, "no transition", std::nullopt},
      {"a jump of 60 cells", {3, 4, 10, 9}, {}, given, "60 cells", 2},
      {"a jump wider than s", {3, 3.1, 3.4, 3.3}, {}, s2, "choose s = 3", 2},
      {"fewer transitions than parameters", {3, 3.1, 3.2, 3.1, 3.2}, {}, free, "fewer than the 8", std::nullopt},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto answer = DynamicsFitQuestion(Series(c.prices, c.gaps), c.request);
    ASSERT_FALSE(answer);
    EXPECT_NE(answer.refusal().text.find(c.words), std::string::npos) << answer.refusal().text;
    EXPECT_EQ(answer.refusal().price, c.price);
    EXPECT_EQ(answer.refusal().kind, Refusal::Kind::Series);
  }
}

// The settings are the fitted values in their shortest exact form: the model they build has the
// fitted chain, and the likelihood of the series under it is the fit's, bit for bit; the question
// of the likelihood says the same of that model.
TEST(DynamicsFitQuestion, ItsSettingsBuildTheFittedChain) {
  const std::vector<double> prices = PricesOfTheStartModel(20'000);
  const KeptSeries series = Series(prices);
  DynamicsRequest request;
  request.s = 13;
  request.KK = 20;
  const auto answer = DynamicsFitQuestion(series, request);
  ASSERT_TRUE(answer) << answer.refusal().text;
  EXPECT_EQ(answer->KK, 20);
  auto m = std::make_unique<ModelState>();
  ASSERT_TRUE(BuildFittedModel(*m, answer->fit, answer->KK).ok);
  const auto likelihood = LikelihoodQuestion(series.kept, *m);
  ASSERT_TRUE(likelihood);
  EXPECT_EQ(likelihood->model.logLikelihood, answer->fit.logLikelihood);
  EXPECT_EQ(answer->report.model.logLikelihood, answer->fit.logLikelihood);
  EXPECT_EQ(likelihood->modelParameters, 4);
  EXPECT_GT(likelihood->test.degreesOfFreedom, 0);

  const std::vector<ResultRow> rows = FitRows(*answer);
  std::vector<std::string> names;
  for (const ResultRow& row : rows) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"mu", "sigma", "KK", "s", "c", "d", "log_likelihood", "aic", "bic",
                                             "lr_statistic", "lr_df", "lr_p_value", "settings"}));
  EXPECT_EQ(rows.back().text.rfind("--set KK=20 --set mu=", 0), 0u) << rows.back().text;
  // d is not used by the start values' law: its row is empty.
  EXPECT_FALSE(rows[5].value.has_value());
  EXPECT_TRUE(rows[4].standardError.has_value());
}

TEST(LikelihoodQuestion, RefusesAndCountsTheJumpsTheBandCannotHold) {
  auto m = testing::BuiltStartModel();
  EXPECT_FALSE(LikelihoodQuestion(Series({}).kept, *m));
  const auto outside = LikelihoodQuestion(Series({3, 30}).kept, *m);
  ASSERT_FALSE(outside);
  EXPECT_EQ(outside.refusal().price, 1u);
  EXPECT_FALSE(LikelihoodQuestion(Series({3}).kept, *m));
  // 3 -> 3.05 (cell 31 to 31) stays, 3.05 -> 9 jumps 60 cells: probability 0 under s = 13.
  const auto answer = LikelihoodQuestion(Series({3, 3.05, 9, 9.05}).kept, *m);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->model.zeroProbabilityTransitions, 1u);
  EXPECT_EQ(answer->model.firstZeroPlace, 2u);
  EXPECT_EQ(answer->model.logLikelihood, -std::numeric_limits<double>::infinity());
  // Three steps, two of them from cell 31: the free chain has one parameter, fewer than the
  // model's four, so the test has no degree of freedom and no p-value.
  EXPECT_EQ(answer->freeParameters, 1);
  EXPECT_EQ(answer->test.degreesOfFreedom, -3);
  EXPECT_FALSE(answer->test.pValue.has_value());
  EXPECT_EQ(LikelihoodRows(*answer).front().name, "log_likelihood");
}

}  // namespace
}  // namespace pricemaps::analysis
