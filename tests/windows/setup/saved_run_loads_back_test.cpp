// A run the program saves always loads back. Random edits through every way the inputs are set
// (the typed parameters window's boxes, typed key by key and pasted; presses in the design
// window's plots and its "Change s"; "Change alpha" and "Change alpha to" of four windows; and the
// named settings of the batch tool) are each followed by a save and a load of that file: the save
// must succeed and the load must take back exactly the inputs the model holds.
//
// The edits aim at the edges of the rules: values one or a few units in the last place from
// where a sum reaches 1, the ends 0 and 1, values past them, and texts that are no number. The seed
// is printed; PRICEMAPS_PROPERTY_SEED=N replays a run. The test stops after a number of rounds or
// a few seconds, whichever comes first, so it stays short under the sanitizers too.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/decimal_text.h"
#include "model/input_rules.h"
#include "model/named_setting.h"
#include "model/uneven_scale.h"
#include "runfile/run_file.h"
#include "support/window_test.h"
#include "windows/setup/form1_nband_parameters.h"
#include "windows/setup/form8_cd_design.h"
#include "windows/upprob/form6_up_probability.h"
#include "windows/upprob/form9_alpha_function.h"

namespace pricemaps::ui {
namespace {

using testing::Click;
using testing::PasteInto;
using testing::TypeInto;

constexpr int kMostRounds = 400;
constexpr qint64 kMostMilliseconds = 3000;

std::uint64_t Seed() {
  if (const char* given = std::getenv("PRICEMAPS_PROPERTY_SEED")) return std::strtoull(given, nullptr, 10);
  return std::random_device{}();
}

class Edits {
 public:
  explicit Edits(std::uint64_t seed) : random_(seed) {}

  int Whole(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  double Uniform(double lo, double hi) {
    // Bits to [0, 1) by hand, so that a seed replays the same edits with any standard library.
    const double u = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * u;
  }

  // A text for a value whose rule has its edge at `edge`: the edge itself and its neighbours a few
  // units in the last place away, written in full or to the 15 digits a box shows, a value
  // anywhere in a range around it, the ends 0 and 1 and beyond, or a text that is no number.
  QString Near(double edge) {
    switch (Whole(0, 9)) {
      case 0:
      case 1:
      case 2: {
        double v = edge;
        for (int k = Whole(-3, 3); k != 0; k += k > 0 ? -1 : 1) v = std::nextafter(v, k > 0 ? 2.0 : -2.0);
        return QString::fromStdString(ShortestNumberText(v));
      }
      case 3: {
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", edge);
        return QString::fromLatin1(text);
      }
      case 4:
      case 5:
        return QString::fromStdString(ShortestNumberText(Uniform(0, edge)));
      case 6:
        return QString::fromStdString(ShortestNumberText(Uniform(-0.2, 1.3)));
      default: {
        static const char* const kOdd[] = {"0", "1", "5", "-1", "", "abc", "1e-400", "0.5e", "-0", "1e999"};
        return QString::fromLatin1(kOdd[Whole(0, 9)]);
      }
    }
  }

 private:
  std::mt19937_64 random_;
};

class SavedRunLoadsBack : public testing::BuiltModelTest {
 protected:
  // 1 - (the coefficients in use but c(j)), added in index order: the edge of c(j)'s rule.
  double EdgeOfC(int j) const {
    double others = 0;
    for (int i = 1; i <= state.s; ++i) others = others + (i == j ? 0 : state.c(i));
    return 1 - others;
  }

  void SaveAndLoadBack(const std::string& way, std::uint64_t seed, int round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", after " + way + ", seed " + std::to_string(seed));
    state.fileName = path_;
    state.saveCount = 0;
    state.initialValue = state.KK / 2;
    const Outcome saved = WriteRunFile(state);
    ASSERT_TRUE(saved) << saved.reason;
    auto loaded = std::make_unique<ModelState>();
    SetStartValues(*loaded);
    loaded->fileName = path_;
    const Outcome read = ReadRunInputs(*loaded);
    ASSERT_TRUE(read) << read.reason;
    EXPECT_EQ(loaded->KK, state.KK);
    EXPECT_EQ(loaded->mu, state.mu);
    EXPECT_EQ(loaded->sigma, state.sigma);
    ASSERT_EQ(loaded->s, state.s);
    for (int i = 1; i <= state.s; ++i) {
      ASSERT_EQ(loaded->c(i), state.c(i)) << i;
      ASSERT_EQ(loaded->d(i), state.d(i)) << i;
    }
    EXPECT_EQ(loaded->alpha, state.alpha);
    EXPECT_TRUE(loaded->alphaN == state.alphaN);
  }

  QTemporaryDir dir_;
  std::string path_ = dir_.filePath(QStringLiteral("run.txt")).toStdString();
};

TEST_F(SavedRunLoadsBack, AfterEveryAcceptedEditOfEveryWayIn) {
  const std::uint64_t seed = Seed();
  std::cout << "[ seed     ] PRICEMAPS_PROPERTY_SEED=" << seed << std::endl;
  RecordProperty("seed", std::to_string(seed));
  Edits edits(seed);
  Form1& typed = Open<Form1>();
  Form8& designed = Open<Form8>();
  Form6& upProbability = Open<Form6>();
  Form9& alphaFunction = Open<Form9>();

  QElapsedTimer clock;
  clock.start();
  int round = 0;
  for (; round < kMostRounds && clock.elapsed() < kMostMilliseconds; ++round) {
    std::string way;
    switch (edits.Whole(0, 13)) {
      case 0: {
        const int k = edits.Whole(0, 12);
        way = "typing c(" + std::to_string(k + 1) + ")";
        TypeInto(typed.Text2[k], edits.Near(EdgeOfC(k + 1)));
        break;
      }
      case 1: {
        const int k = edits.Whole(0, 12);
        way = "pasting c(" + std::to_string(k + 1) + ")";
        PasteInto(typed.Text2[k], edits.Near(EdgeOfC(k + 1)));
        break;
      }
      case 2:
        way = "pasting a d";
        PasteInto(typed.Text2[edits.Whole(13, 25)], edits.Near(1));
        break;
      case 3:
        way = "pasting every c";
        PasteInto(typed.Text7, edits.Near(1.0 / state.s));
        break;
      case 4:
        way = "pasting every d";
        PasteInto(typed.Text6, edits.Near(1));
        break;
      case 5:
        way = "pasting s";
        PasteInto(typed.Text1, QString::number(edits.Whole(0, 14)));
        break;
      case 6:
        way = "typing alpha and Change alpha to";
        TypeInto(typed.Text3, edits.Near(1));
        Click(typed.Command3);
        break;
      case 7: {
        way = "pressing the c plot";
        const double column = edits.Whole(0, state.s + 1);
        const int i = static_cast<int>(column);
        const double edge = i >= 1 && i <= state.s ? EdgeOfC(i) : edits.Uniform(0, 1);
        const double v = edits.Whole(0, 1) ? edge + edits.Uniform(-1e-4, 1e-4) : edits.Uniform(-0.01, 1);
        designed.Picture1MouseDown(Qt::LeftButton, static_cast<float>(column - 0.5),
                                   static_cast<float>(UnevenScale(v)));
        break;
      }
      case 8:
        way = "pressing the d plot";
        designed.Picture2MouseDown(Qt::LeftButton, static_cast<float>(edits.Uniform(-0.01, state.s + 0.02)),
                                   static_cast<float>(edits.Uniform(-0.01, 1.005)));
        break;
      case 9: {
        way = "Change s";
        // Coefficients whose sum lies within a rounding of 1 first, now and then, so that the
        // new shares meet the edge.
        if (edits.Whole(0, 2) == 0) {
          const std::string s = "s=" + std::to_string(edits.Whole(1, 5));
          (void)ApplyNamedSetting(state, s);
          (void)ApplyNamedSetting(state, "c1=" + edits.Near(EdgeOfC(1)).toStdString());
        }
        PasteInto(designed.Text1, QString::number(edits.Uniform(0.5, 51.5)));
        Click(designed.Command2);
        break;
      }
      case 10:
        way = "Change alpha to of the up-probability window";
        TypeInto(upProbability.Text1, edits.Near(1));
        Click(upProbability.Command3);
        break;
      case 11:
        way = "Change alpha to of the alpha-function window";
        TypeInto(alphaFunction.Text1, edits.Near(0));
        Click(alphaFunction.Command3);
        break;
      case 12:
        way = "the alpha box and Change alpha of the design window";
        PasteInto(designed.Text3, edits.Near(1));
        Click(designed.Command3);
        break;
      default: {
        static const char* const kNames[] = {"s", "c", "d", "alpha", "c", "d"};
        std::string name = kNames[edits.Whole(0, 5)];
        double edge = 1;
        if (name == "s") {
          const std::string setting = "s=" + std::to_string(edits.Whole(0, 51));
          way = "--set " + setting;
          (void)ApplyNamedSetting(state, setting);
          break;
        }
        if (name == "c" && edits.Whole(0, 1)) {
          const int j = edits.Whole(1, kMaxS);
          name += std::to_string(j);
          edge = EdgeOfC(j);
        } else if (name == "c") {
          edge = 1.0 / state.s;
        } else if (name == "d" && edits.Whole(0, 1)) {
          name += std::to_string(edits.Whole(1, kMaxS));
        }
        const std::string setting = name + "=" + edits.Near(edge).toStdString();
        way = "--set " + setting;
        (void)ApplyNamedSetting(state, setting);
        break;
      }
    }
    SaveAndLoadBack(way, seed, round);
    if (::testing::Test::HasFatalFailure()) return;
  }
  std::cout << "[ rounds   ] " << round << " edits saved and loaded back in " << clock.elapsed() << " ms"
            << std::endl;
  EXPECT_GE(round, 50) << "too few rounds to say much";
}

}  // namespace
}  // namespace pricemaps::ui
