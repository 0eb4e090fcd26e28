// A hostile user's walk through the real windows: from start-up, a seeded sequence of random
// events on whatever windows are open — texts at and beyond the edges of every rule into every
// box, clicks on every button, presses of both mouse buttons anywhere in every picture (its
// margins included), windows closed in any order, broken files loaded, saves to impossible places,
// figures copied and saved under good, broken and impossible names, their menus and save dialogs
// opened and given up, long work cancelled or its window closed while it runs. After every event no drawing may have
// been handed a NaN or an infinity, nor may any table or number of the model hold one; and
// whenever the event rebuilt the chains or the maps, their grids must be finite too, the rows of
// the three chains probability rows, and both maps must send [0, 1] into itself.
//
// A failure names its seed and event. PRICEMAPS_WALK_SEED=<seed> replays that walk alone, and
// PRICEMAPS_WALK_EVENTS=<n> sets the number of events of each walk; WALK_TRACE=1 prints every
// event as it happens. A replay makes the same events until the first long work that the clock
// lets run further or less far than before (how far work gets before the walk interrupts it
// depends on the machine's speed); from there on it may take another way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "maps/map_evaluation.h"
#include "plots/plot.h"
#include "runfile/run_file.h"
#include "support/same_state.h"
#include "support/sanitized_build.h"
#include "support/window_test.h"
#include "windows/common/figure_actions.h"
#include "windows/common/form.h"
#include "windows/common/long_task.h"
#include "windows/common/picture_box.h"
#include "windows/setup/form2_lognormal.h"

namespace pricemaps::ui::testing {
namespace {

// Five walks of this many events, 20,000 in all; ctest runs the walks side by side. The
// sanitizer build runs many times slower: its walks are the first tenth of the same walks, and
// only the whole walks must meet every window.
constexpr int kCountDivisor = pricemaps::testing::kSanitizedBuild ? 10 : 1;
constexpr int kEventsPerWalk = 4000 / kCountDivisor;
constexpr std::uint32_t kSeeds[] = {1, 2, 3, 4, 5};

// Every window of the program. A walk of full length that has not met each of them by its last
// event walks on until it has (a walk can stay for long where a wide band keeps the parameters
// window away), three times its length at most.
const char* const kWindows[] = {
    "pricemaps::ui::Form1", "pricemaps::ui::Form2", "pricemaps::ui::Form3",  "pricemaps::ui::Form4",
    "pricemaps::ui::Form5", "pricemaps::ui::Form6", "pricemaps::ui::Form7",  "pricemaps::ui::Form8",
    "pricemaps::ui::Form9", "pricemaps::ui::Form10", "pricemaps::ui::Form11", "pricemaps::ui::Form12",
};

// The dynamic property in which a box keeps the text it showed when the walk first met it.
constexpr char kStartText[] = "walkStartText";

int EventsPerWalk() {
  const char* events = std::getenv("PRICEMAPS_WALK_EVENTS");
  return events != nullptr ? std::atoi(events) : kEventsPerWalk;
}

// A number as the failure message shows it: every digit, so that 1 + 1e-16 does not read as 1.
std::string Shown(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// Where a table of the model holds something other than a finite number, or "".
template <class T>
std::string NonFinite(const char* name, const T& table, int first, int last) {
  for (int i = first; i <= last; ++i) {
    if (!std::isfinite(static_cast<double>(table(i)))) return std::string(name) + "(" + std::to_string(i) + ")";
  }
  return {};
}

// The grids are read through their storage, row after row: element by element, the checks would
// cost the sanitizer build more than the events themselves.
template <int Rows, int Cols>
std::string NonFinite(const char* name, const Grid<double, Rows, Cols>& grid) {
  const double* v = &grid(1, 1);
  for (int k = 0; k < Rows * Cols; ++k) {
    if (!std::isfinite(v[k])) return std::string(name) + "(" + std::to_string(k / Cols + 1) + "," + std::to_string(k % Cols + 1) + ")";
  }
  return {};
}

// Every table but the grids, and every number the windows share.
std::string NonFiniteTableOrNumber(const ModelState& m) {
  const std::string found[] = {
      NonFinite("targetProb", m.targetProb, 1, NN), NonFinite("nodeX", m.nodeX, 0, NN),
      NonFinite("nodeY", m.nodeY, 0, NN),           NonFinite("alphaN", m.alphaN, 1, NN),
      NonFinite("c", m.c, 0, kMaxS),                NonFinite("d", m.d, 0, kMaxS),
      NonFinite("probUp", m.probUp, 1, NN),         NonFinite("probDown", m.probDown, 1, NN),
      NonFinite("upMass", m.upMass, 1, NN),         NonFinite("downMass", m.downMass, 1, NN),
      NonFinite("empiricalDensity", m.empiricalDensity, 1, NN),
  };
  for (const std::string& f : found) {
    if (!f.empty()) return f;
  }
  const std::pair<const char*, double> numbers[] = {
      {"mu", m.mu},           {"sigma", m.sigma},         {"KK", m.KK},
      {"priceStep", m.priceStep}, {"pi", m.pi},           {"probMax", m.probMax},
      {"densityMax", m.densityMax}, {"empiricalMax", m.empiricalMax}, {"alpha", m.alpha},
      {"h", m.h},             {"initialValue", m.initialValue}, {"currentValue", m.currentValue},
      {"minX", m.minX},       {"maxX", m.maxX},           {"minY", m.minY},
      {"maxY", m.maxY},       {"iterations", m.iterations}, {"saveCount", m.saveCount}};
  for (const auto& [name, v] : numbers) {
    if (!std::isfinite(v)) return std::string(name) + " = " + Shown(v);
  }
  return {};
}

std::string NonFiniteGrid(const ModelState& m) {
  for (const std::string& f : {NonFinite("transMatrix", m.transMatrix), NonFinite("upMatrix", m.upMatrix),
                               NonFinite("downMatrix", m.downMatrix), NonFinite("upBranchWidth", m.upBranchWidth),
                               NonFinite("downBranchWidth", m.downBranchWidth)}) {
    if (!f.empty()) return f;
  }
  return {};
}

// Row k of a chain unless it is a probability row (entries in [0, 1] summing to 1 within 1e-12).
std::string BrokenRow(const char* name, const Grid<double, NN, NN>& M, int k) {
  const double* row = &M(k, 1);
  double sum = 0;
  for (int j = 0; j < NN; ++j) {
    const double p = row[j];
    if (!(p >= 0 && p <= 1)) return std::string(name) + "(" + std::to_string(k) + "," + std::to_string(j + 1) + ") = " + Shown(p);
    sum += p;
  }
  if (!(std::fabs(sum - 1) <= 1e-12)) return std::string(name) + " row " + std::to_string(k) + " sums to " + Shown(sum);
  return {};
}

// Every row of the three chains, and both maps at 401 points of [0, 1], its ends included.
std::string ModelFault(const ModelState& m) {
  for (int k = 1; k <= NN; ++k) {
    for (const std::string& f : {BrokenRow("transMatrix", m.transMatrix, k), BrokenRow("upMatrix", m.upMatrix, k),
                                 BrokenRow("downMatrix", m.downMatrix, k)}) {
      if (!f.empty()) return f;
    }
  }
  for (int p = 0; p <= 400; ++p) {
    const double x = p / 400.0;
    const double up = UpMap(m, x);
    const double down = DownMap(m, x);
    if (!(up >= 0 && up <= 1)) return "UpMap(" + Shown(x) + ") = " + Shown(up);
    if (!(down >= 0 && down <= 1)) return "DownMap(" + Shown(x) + ") = " + Shown(down);
  }
  return {};
}

// Whether the chains and the maps are built from what they were built from when last checked:
// then the checks of the grids, the rows and the maps need not run again. Most events (texts,
// refused clicks, a price path drawn) change only the fields set aside here, which feed none of
// those checks; every other field counts, one added later included.
bool SameChainsAndMaps(const ModelState& m, const ModelState& checked) {
  return pricemaps::testing::SameExcept(
      m, checked,
      {"mu", "sigma", "KK", "priceStep", "pi", "probMax", "densityMax", "empiricalMax", "initialValue",
       "currentValue", "minX", "maxX", "minY", "maxY", "iterations", "saveCount", "colorIndex", "oneColor",
       "drawColor", "alphaNodeCount", "upNodeCount", "upInputMode", "alphaInputMode", "fileName", "mapChoice",
       "empiricalDensity", "random"});
}

class RandomEventWalk : public BuiltModelTest, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Saves to plain names land in the walk's own folder.
    previousFolder = QDir::currentPath();
    QDir::setCurrent(dir.path());
    PrepareFiles();
  }
  void TearDown() override { QDir::setCurrent(previousFolder); }

  // Files for the loads and the saves, all in the walk's own folder: a good run, one cut short,
  // one with a rule broken, one with a subnormal KK, garbage, a folder, a write-protected run, a
  // link that points nowhere and a named pipe.
  void PrepareFiles() {
    ModelState saved = state;
    saved.fileName = dir.filePath("good.txt").toStdString();
    saved.saveCount = 3;
    saved.initialValue = 10;
    ASSERT_TRUE(WriteRunFile(saved));
    const QByteArray content = FileContents(dir.filePath("good.txt"));
    ASSERT_FALSE(content.isEmpty());
    WriteFile("cut.txt", content.left(content.size() / 3));
    QByteArray broken = content;
    broken.replace("\r\n 0.2 \r\n", "\r\n 5 \r\n");  // alpha 5
    ASSERT_NE(broken, content);
    WriteFile("alpha5.txt", broken);
    QByteArray tinyKK = content;
    tinyKK.replace(" 200 \r\n 20 \r\n", " 200 \r\n 1e-320 \r\n");
    ASSERT_NE(tinyKK, content);
    WriteFile("kk-tiny.txt", tinyKK);
    static constexpr char kGarbage[] = "\x01\xff 1e400 nan -- 13\r\n\0";
    WriteFile("garbage.txt", QByteArray(kGarbage, sizeof kGarbage - 1));
    WriteFile("s51.txt", QByteArray(" 200 \r\n 20 \r\n 2.3 \r\n 1 \r\n 51 \r\n"));
    WriteFile("readonly.txt", content);
    QFile::setPermissions(dir.filePath("readonly.txt"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QDir(dir.path()).mkdir("folder");
    ASSERT_EQ(symlink("nowhere.txt", dir.filePath("dangling.txt").toLocal8Bit().constData()), 0);
    ASSERT_EQ(symlink("drawn.pdf", dir.filePath("link.pdf").toLocal8Bit().constData()), 0);
    ASSERT_EQ(mkfifo(dir.filePath("pipe").toLocal8Bit().constData(), 0644), 0);
  }
  void WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // A text for a box: numbers at the edges of the rules and far beyond, texts that are no number
  // or only begin like one, file names good, broken and impossible (all within the walk's folder
  // or under a folder that does not exist, so that no save can touch a file of the machine).
  QString HostileText() {
    static const char* const kTexts[] = {
        "0", "-0", ".", "e5", "1e", "", " ", "  7", "-", "+", "abc", "0x10", "1,5", "nan", "inf",
        "1e308", "-1e308", "1e-320", "-1e-320", "1e400", "-1e400", "1e-300", "4.9e-324",
        "1", "-1", "0.5", "2", "13", "13.5", "13.9", "14", "50", "50.9", "51", "1e9", "-3",
        "0.04", "0.0769", "0.0769230769230769", "0.02", "0.0199", "0.999999999999999", "1e-16",
        "0.9999999999999999", "0.91", "0.2", "0.000001", "2.3", "20", "200", "1000", "10",
        "1e7", "1e12", "1e20", "99999999999999999999", "-0.0001", "0.0001", "19.9999", "1e307",
        "1e300", "1e301", "1e-301", "0.3", "3", "5", "100", "300000", "2e6",
        "good.txt", "cut.txt", "alpha5.txt", "kk-tiny.txt", "garbage.txt", "s51.txt", "folder",
        "readonly.txt", "dangling.txt", "pipe", "missing.txt", "folder/run.txt",
        "no-such-folder/run.txt", "/nonexistent-pricemaps-folder/run.txt", "run.txt",
    };
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kTexts)) + 3);
    const int k = pick(random);
    if (k < static_cast<int>(std::size(kTexts))) return QString::fromLatin1(kTexts[k]);
    switch (k - static_cast<int>(std::size(kTexts))) {
      case 0: return QString(3000, QChar('9'));  // a very long number
      case 1: return QString(500, QChar('x'));   // a very long word
      case 2: return QString::number(std::uniform_real_distribution<double>(-1, 60)(random), 'g', 17);
      default: return QString::number(std::uniform_real_distribution<double>(0, 1)(random), 'g', 17);
    }
  }

  // A control by its kind and place among the window's controls of that kind ("box 2").
  template <class T>
  static std::string Named(Form* form, T* control) {
    const char* kind = std::is_same_v<T, QLineEdit> ? "box " : "picture ";
    return kind + std::to_string(form->findChildren<T*>().indexOf(control) + 1);
  }

  template <class T>
  T* PickFrom(const QList<T*>& all) {
    QList<T*> usable;
    for (T* w : all) {
      if (w->isVisible() && w->isEnabled()) usable.push_back(w);
    }
    if (usable.isEmpty()) return nullptr;
    return usable[std::uniform_int_distribution<int>(0, static_cast<int>(usable.size()) - 1)(random)];
  }

  QList<Form*> ShownForms() const {
    QList<Form*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* form = qobject_cast<Form*>(w); form != nullptr && form->isVisible()) shown.push_back(form);
    }
    return shown;
  }

  // Work that runs long is met in one of three ways, chosen when it is first seen: cancelled at
  // once; a window closed while it runs (its own, whose work then stops, or another, after which
  // the work is cancelled); or left to run until its progress dialog shows, then cancelled there
  // as the user would. Each is done once per piece of work, and no work outlives its plan (a save
  // of 1e20 prices would otherwise fill the disk).
  void InterruptLongWork() {
    LongTask* task = LongTask::Running();
    if (task == nullptr) return;
    if (longWorkPlan == kDone) {
      task->Cancel();
      return;
    }
    if (longWorkPlan == kNotSeen) {
      ++longWorks;
      longWorkPlan = std::uniform_int_distribution<int>(0, 9)(interruptions);
      longWorkClock.start();
    }
    if (longWorkPlan < 4) {
      task->Cancel();
      longWorkPlan = kDone;
    } else if (longWorkPlan < 8) {
      const QList<Form*> shown = ShownForms();
      if (!shown.isEmpty()) {
        shown[std::uniform_int_distribution<int>(0, static_cast<int>(shown.size()) - 1)(interruptions)]->close();
      }
      longWorkPlan = kDone;
    } else {
      if (longWorkClock.elapsed() > kDialogComesWithinMs) {
        ADD_FAILURE() << "work ran for " << longWorkClock.elapsed() << " ms without a progress dialog";
        task->Cancel();
        longWorkPlan = kDone;
        return;
      }
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QProgressDialog*>(w);
        if (dialog == nullptr || !dialog->isVisible()) continue;
        if (auto* cancel = dialog->findChild<QPushButton*>()) {
          ++dialogsCancelled;
          longWorkPlan = kDone;
          QTest::mouseClick(cancel, Qt::LeftButton);
          return;
        }
      }
    }
  }

  // One random event; returns what it was, for the failure message.
  std::string Event() {
    longWorkPlan = kNotSeen;  // work this event starts is new work
    const QList<Form*> shown = ShownForms();
    if (shown.isEmpty()) {
      // The program would have ended; it starts again, on the model as it stands.
      windows.Show<Form2>();
      return "start again at the lognormal window";
    }
    // Half the events go to the window opened last, so that walks get deep into the flow; the
    // others to a shown window, those that had fewer events so far more likely.
    for (Form* f : shown) {
      if (!seen.contains(f)) seen.push_back(f);
    }
    seen.removeIf([&shown](const QPointer<Form>& f) { return f.isNull() || !shown.contains(f.data()); });
    Form* form = nullptr;
    if (std::bernoulli_distribution(0.5)(random) && !seen.isEmpty()) {
      form = seen.last().data();
    } else {
      std::vector<double> rarity;
      for (Form* f : shown) rarity.push_back(1.0 / (1 + eventsOn[f->metaObject()->className()]));
      form = shown[std::discrete_distribution<int>(rarity.begin(), rarity.end())(random)];
    }
    ++eventsOn[form->metaObject()->className()];
    const std::string where = std::string(form->metaObject()->className()) + ": ";

    // The kinds of event the window offers, weighted: texts 40, clicks 35, presses 20, a close 3
    // (1 for the last window, whose close ends the program and starts the walk afresh), and, on a
    // figure, 4 for copying or saving it.
    QLineEdit* box = PickFrom(form->findChildren<QLineEdit*>());
    QAbstractButton* button = PickFrom(form->findChildren<QAbstractButton*>());
    PictureBox* picture = PickFrom(form->findChildren<PictureBox*>());
    const bool figure = picture != nullptr && picture->IsFigure();
    const double weights[] = {box != nullptr ? 40.0 : 0.0, button != nullptr ? 35.0 : 0.0,
                              picture != nullptr ? 20.0 : 0.0, shown.size() > 1 ? 3.0 : 1.0,
                              figure ? 4.0 : 0.0};
    switch (std::discrete_distribution<int>(std::begin(weights), std::end(weights))(random)) {
      case 0: {
        // A box's text as its window first showed it is a sound value; typing it back now and
        // then lets a walk out of a window whose boxes it has broken, and on into the flow.
        if (!box->property(kStartText).isValid()) box->setProperty(kStartText, box->text());
        const QString text =
            std::bernoulli_distribution(0.2)(random) ? box->property(kStartText).toString() : HostileText();
        if (text.size() < 12 && std::bernoulli_distribution(0.3)(random)) {
          TypeInto(box, text);
        } else {
          PasteInto(box, text);
        }
        return where + "text '" + text.left(40).toStdString() + "' into " + Named(form, box);
      }
      case 1: {
        const std::string caption = button->text().simplified().toStdString();
        Click(button);
        LetClosedWindowsGo();
        return where + "click on '" + caption + "'";
      }
      case 2: {
        const QPoint at(std::uniform_int_distribution<int>(0, picture->width() - 1)(random),
                        std::uniform_int_distribution<int>(0, picture->height() - 1)(random));
        const Qt::MouseButton mouse = std::bernoulli_distribution(0.7)(random) ? Qt::LeftButton : Qt::RightButton;
        QTest::mousePress(picture, mouse, {}, at);
        QTest::mouseRelease(picture, mouse, {}, at);
        LetClosedWindowsGo();
        return where + (mouse == Qt::LeftButton ? "left" : "right") + " press on " +
               Named(form, picture) + " at " + std::to_string(at.x()) + "," + std::to_string(at.y());
      }
      case 3:
        form->close();
        LetClosedWindowsGo();
        return where + "close";
      default:
        return where + FigureEvent(*picture) + " of " + Named(form, picture);
    }
  }

  // A figure leaves its window: copied, saved to a good, broken or impossible name, or its menu
  // or its save dialog opened and closed again, as a user who changes their mind does.
  std::string FigureEvent(PictureBox& picture) {
    static const char* const kNames[] = {
        "figure.png", "figure.svg", "figure.pdf", "figure.PNG", "figure", "figure.jpg",
        "folder", "folder/f.svg", "no-such-folder/f.pdf", "dangling.txt", "pipe", "readonly.txt",
        "good.txt", ".png", "link.pdf",
    };
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
      case 0:
        CopyFigure(picture);
        return "copy";
      case 1: {
        const char* name = kNames[std::uniform_int_distribution<int>(0, std::size(kNames) - 1)(random)];
        const int times = std::uniform_int_distribution<int>(1, 2)(random);
        const Outcome saved = SaveFigure(picture, dir.filePath(QString::fromLatin1(name)), times);
        return std::string("save as '") + name + "' (" + (saved ? "saved" : saved.shortReason) + ")";
      }
      case 2:
        ShowFigureMenu(picture, picture.mapToGlobal(QPoint(5, 5)));
        CloseOpenPopups();
        return "menu opened and closed";
      default:
        AskAndSaveFigure(picture, 1);
        CloseOpenPopups();
        return "save dialog opened and cancelled";
    }
  }

  // Closes a figure's menu or save dialog; neither holds up the walk, as neither runs modally.
  static void CloseOpenPopups() {
    QCoreApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMenu*>(w) != nullptr || qobject_cast<QFileDialog*>(w) != nullptr) {
        if (w->isVisible()) w->close();
      }
    }
    LetClosedWindowsGo();
  }

  QTemporaryDir dir;
  QString previousFolder;
  QList<QPointer<Form>> seen;  // the shown windows, in the order they were first seen
  std::mt19937 random;         // the events
  std::mt19937 interruptions;  // what becomes of long work, which comes at times of the clock
  std::map<std::string, int> eventsOn;  // events per window class
  static constexpr int kNotSeen = -1, kDone = -2;
  // The progress dialog comes after half a second of work; this allows for a slow machine.
  static constexpr int kDialogComesWithinMs = 10000;
  QElapsedTimer longWorkClock;
  int longWorkPlan = kNotSeen;
  int longWorks = 0;
  int dialogsCancelled = 0;
};

TEST_P(RandomEventWalk, NoEventStopsTheProgramOrLeavesAWrongResult) {
  std::uint32_t seed = GetParam();
  if (const char* replay = std::getenv("PRICEMAPS_WALK_SEED")) {
    if (GetParam() != kSeeds[0]) GTEST_SKIP() << "replaying seed " << replay;
    seed = static_cast<std::uint32_t>(std::strtoul(replay, nullptr, 10));
  }
  random.seed(seed);
  interruptions.seed(seed + 1);
  QTimer interrupter;
  interrupter.setInterval(20);
  QObject::connect(&interrupter, &QTimer::timeout, [this] { InterruptLongWork(); });
  interrupter.start();

  ModelState checked = state;
  ASSERT_EQ(NonFiniteTableOrNumber(checked), "");
  ASSERT_EQ(NonFiniteGrid(checked), "");
  ASSERT_EQ(ModelFault(checked), "");
  int rebuilds = 0;
  const long long nonFiniteBefore = plots::Plot::NonFiniteCallsOfAllPlots();
  windows.Show<Form2>();
  const int events = EventsPerWalk();
  const bool trace = std::getenv("WALK_TRACE") != nullptr;
  const bool wholeWalk = kCountDivisor == 1 && events >= kEventsPerWalk;
  const auto allMet = [this] {
    for (const char* window : kWindows) {
      if (eventsOn[window] == 0) return false;
    }
    return true;
  };
  int event = 1;
  for (; event <= events || (wholeWalk && event <= 3 * events && !allMet()); ++event) {
    const std::string what = Event();
    if (trace) std::fprintf(stderr, "%d %s\n", event, what.c_str());
    const std::string replay = "seed " + std::to_string(seed) + ", event " + std::to_string(event) + " (" +
                               what + "); replay with PRICEMAPS_WALK_SEED=" + std::to_string(seed) +
                               " PRICEMAPS_WALK_EVENTS=" + std::to_string(event);
    ASSERT_EQ(plots::Plot::NonFiniteCallsOfAllPlots(), nonFiniteBefore)
        << replay << ": a drawing call got a non-finite coordinate";
    ASSERT_EQ(NonFiniteTableOrNumber(state), "") << replay;
    if (SameChainsAndMaps(state, checked)) continue;
    ++rebuilds;
    ASSERT_EQ(NonFiniteGrid(state), "") << replay;
    ASSERT_EQ(ModelFault(state), "") << replay;
    checked = state;
  }
  interrupter.stop();
  for (Form* form : ShownForms()) form->close();
  LetClosedWindowsGo();

  std::string reached;
  for (const auto& [window, count] : eventsOn) {
    reached.append(" ").append(window, window.rfind(':') + 1).append(":").append(std::to_string(count));
  }
  std::printf("seed %u: %d events, %d of them changed the chains or the maps; long work met %d times, %d cancelled in its dialog; events per window:%s\n",
              seed, event - 1, rebuilds, longWorks, dialogsCancelled, reached.c_str());
  if (wholeWalk) {
    for (const char* window : kWindows) EXPECT_GT(eventsOn[window], 0) << window << " never reached, seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEventWalk, ::testing::ValuesIn(kSeeds),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace pricemaps::ui::testing
