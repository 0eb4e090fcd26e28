// Numbers typed with a decimal comma, as a user under a German locale types them: the boxes read
// the comma as the decimal mark, so "2,5" is 2.5 and not 2, and the numbers the windows write
// keep their point whatever the locale.
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cstdio>
#include <string>

#include "model/target_distribution.h"
#include "support/window_test.h"
#include "windows/common/number_text.h"
#include "windows/setup/form1_nband_parameters.h"
#include "windows/setup/form2_lognormal.h"

namespace pricemaps::ui {
namespace {

using testing::TypeInto;

// A German locale for Qt and, where the system has one, for the C library's numbers.
class GermanLocale : public testing::WindowTest {
 protected:
  GermanLocale() : qtBefore_(QLocale()), cBefore_(std::setlocale(LC_NUMERIC, nullptr)) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    cGerman_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  }
  ~GermanLocale() override {
    QLocale::setDefault(qtBefore_);
    std::setlocale(LC_NUMERIC, cBefore_.c_str());
  }

  bool cGerman_ = false;

 private:
  QLocale qtBefore_;
  std::string cBefore_;
};

TEST_F(GermanLocale, TheLognormalBoxesReadADecimalComma) {
  ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
  if (!cGerman_) std::printf("(no de_DE.UTF-8 locale installed: Qt's German locale only)\n");
  Form2& f = Open<Form2>();
  // What the window writes keeps its point.
  EXPECT_EQ(f.Text1->text(), "2.3");
  TypeInto(f.Text1, QStringLiteral("2,5"));
  TypeInto(f.Text2, QStringLiteral("0,75"));
  TypeInto(f.Text3, QStringLiteral("20,5"));
  EXPECT_EQ(state.mu, 2.5);
  EXPECT_EQ(state.sigma, 0.75);
  EXPECT_EQ(state.KK, 20.5);

  // "Redraw" builds the law of what was typed: the same cells as a model told 2.5, 0.75, 20.5.
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  ModelState expected;
  SetStartValues(expected);
  expected.mu = 2.5;
  expected.sigma = 0.75;
  expected.KK = 20.5;
  ASSERT_TRUE(BuildTargetDistribution(expected));
  for (int i = 1; i <= NN; ++i) ASSERT_EQ(state.targetProb(i), expected.targetProb(i)) << i;
}

TEST_F(GermanLocale, TheChainBoxesReadADecimalCommaAndWarnAsForAPoint) {
  Form1& f = Open<Form1>();
  TypeInto(f.Text2[0], QStringLiteral("0,05"));
  EXPECT_EQ(state.c(1), 0.05);
  TypeInto(f.Text3, QStringLiteral("0,4"));
  EXPECT_EQ(state.alpha, 0.4);
  // A value out of its range warns as the same value written with a point does.
  TypeInto(f.Text3, QStringLiteral("1,5"));
  const QString commaWarning = f.Text5->text();
  EXPECT_FALSE(commaWarning.isEmpty());
  TypeInto(f.Text3, QStringLiteral("1.5"));
  EXPECT_EQ(f.Text5->text(), commaWarning);
  EXPECT_EQ(state.alpha, 0.4);
}

TEST_F(GermanLocale, NumbersAreWrittenWithAPoint) {
  EXPECT_EQ(NumberText(2.5), "2.5");
  EXPECT_EQ(NumberText(-0.003366013), "-0.003366013");
  EXPECT_EQ(SingleNumberText(0.25f), "0.25");
  EXPECT_EQ(ReadNumber(QStringLiteral("2,5")), ReadNumber(QStringLiteral("2.5")));
}

}  // namespace
}  // namespace pricemaps::ui
