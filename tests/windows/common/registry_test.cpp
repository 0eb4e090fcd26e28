/*
 * Follows windows through their life in a WindowRegistry. The first Get or Show of a form type
 * creates the form and runs FormLoad; later calls return the same form until it is closed. Closing
 * runs FormUnload and makes the registry forget the form at once, while the object itself is
 * destroyed later, which the tests bring about with LetClosedWindowsGo. TestForm records these
 * events in a shared set of counts that is zeroed before each test.
 */
#include "windows/common/form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "model/model_state.h"
#include "support/window_test.h"

namespace pricemaps::ui {
namespace {

struct Counts {
  int loads = 0;
  int unloads = 0;
  int destroyed = 0;
};
// Kept outside the form so that the numbers can still be read after the form is destroyed.
Counts counts;

class TestForm : public Form {
 public:
  TestForm(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
    button = new QPushButton("Close me", this);
    connect(button, &QPushButton::clicked, this, [this] { CloseClick(); });
  }
  ~TestForm() override { ++counts.destroyed; }
  void FormLoad() override {
    ++counts.loads;
    // Remembers the model's value at the moment of loading, which tells a fresh load from a kept
    // window.
    loadedS = m_.s;
  }
  void FormUnload() override { ++counts.unloads; }
  // Closes its own window from inside its button handler and keeps using its members after.
  void CloseClick() {
    // The close runs inside the click signal of a button this form owns, so destruction has to
    // wait until the handler has returned; otherwise the next line would touch a deleted button.
    registry_.Close<TestForm>();
    button->setText("closed");
  }
  QPushButton* button;
  int loadedS = 0;
};

class OtherForm : public Form {
 public:
  using Form::Form;
};

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { counts = {}; }
  void TearDown() override { testing::LetClosedWindowsGo(); }
  ModelState state;
};

TEST_F(RegistryTest, GetLoadsWithoutShowingAndOnlyOnce) {
  WindowRegistry windows(state);
  EXPECT_FALSE(windows.IsLoaded<TestForm>());
  // Set after the registry was made: a form that sees 7 works on this state itself and not on an
  // earlier copy.
  state.s = 7;
  TestForm& f = windows.Get<TestForm>();
  EXPECT_EQ(counts.loads, 1);
  EXPECT_EQ(f.loadedS, 7);
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(windows.IsLoaded<TestForm>());
  EXPECT_FALSE(windows.IsShown<TestForm>());
  EXPECT_EQ(&windows.Get<TestForm>(), &f);
  EXPECT_EQ(&windows.Show<TestForm>(), &f);
  EXPECT_EQ(counts.loads, 1);
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(windows.IsLoaded<OtherForm>());
}

TEST_F(RegistryTest, CloseUnloadsOnceAndTheNextGetLoadsAfresh) {
  WindowRegistry windows(state);
  TestForm* first = &windows.Show<TestForm>();
  windows.Close<TestForm>();
  EXPECT_EQ(counts.unloads, 1);
  EXPECT_FALSE(windows.IsLoaded<TestForm>());
  windows.Close<TestForm>();  // closing a window that is not loaded does nothing
  EXPECT_EQ(counts.unloads, 1);
  testing::LetClosedWindowsGo();
  EXPECT_EQ(counts.destroyed, 1);

  state.s = 3;
  TestForm& second = windows.Get<TestForm>();
  EXPECT_EQ(counts.loads, 2);
  EXPECT_EQ(second.loadedS, 3);
  (void)first;
}

TEST_F(RegistryTest, TheCloseBoxUnloadsAndDestroys) {
  WindowRegistry windows(state);
  TestForm& f = windows.Show<TestForm>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  // This close does not go through the registry, which must still notice it and forget the form.
  f.close();  // what the close box does
  EXPECT_EQ(counts.unloads, 1);
  EXPECT_FALSE(windows.IsLoaded<TestForm>());
  testing::LetClosedWindowsGo();
  EXPECT_EQ(counts.destroyed, 1);
  // Destroying the window must not run FormUnload a second time.
  EXPECT_EQ(counts.unloads, 1);
}

TEST_F(RegistryTest, ClosingFromInsideItsOwnHandlerIsSafe) {
  WindowRegistry windows(state);
  TestForm& f = windows.Show<TestForm>();
  QPointer<TestForm> alive(&f);
  QTest::mouseClick(f.button, Qt::LeftButton);
  EXPECT_EQ(counts.unloads, 1);
  EXPECT_FALSE(windows.IsLoaded<TestForm>());
  ASSERT_FALSE(alive.isNull());  // still alive until the handler has returned
  EXPECT_EQ(alive->button->text(), "closed");
  testing::LetClosedWindowsGo();
  EXPECT_TRUE(alive.isNull());
  EXPECT_EQ(counts.destroyed, 1);
}

TEST_F(RegistryTest, ShowingAnOpenWindowAgainBringsItBackFromMinimised) {
  WindowRegistry windows(state);
  TestForm& f = windows.Show<TestForm>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  f.showMinimized();
  ASSERT_TRUE(f.isMinimized());
  EXPECT_EQ(&windows.Show<TestForm>(), &f);
  EXPECT_FALSE(f.isMinimized());
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(counts.loads, 1);
}

TEST_F(RegistryTest, DestructorDeletesWhatIsLeft) {
  {
    WindowRegistry windows(state);
    windows.Show<TestForm>();
    windows.Get<OtherForm>();
    // One form is now loaded but hidden and the other was never shown; the registry has to delete
    // both all the same. Only TestForm counts its destruction, hence the 1 below.
    windows.Get<TestForm>().hide();
  }
  EXPECT_EQ(counts.destroyed, 1);
  // A form closed but not yet destroyed when the registry goes is deleted with it.
  {
    WindowRegistry windows(state);
    windows.Show<TestForm>();
    windows.Close<TestForm>();
  }
  EXPECT_EQ(counts.destroyed, 2);
  testing::LetClosedWindowsGo();
  // Running pending deletions afterwards must not delete the form again: 2 is the running total of
  // both blocks.
  EXPECT_EQ(counts.destroyed, 2);
}

TEST_F(RegistryTest, TheProgramEndsWhenTheLastVisibleWindowCloses) {
  WindowRegistry windows(state);
  windows.Show<TestForm>();
  windows.Show<OtherForm>();
  EXPECT_FALSE(testing::ProgramEndsAfter([&] { windows.Close<TestForm>(); }));
  // A loaded but hidden window does not keep the program alive.
  windows.Get<TestForm>();
  ASSERT_FALSE(windows.IsShown<TestForm>());
  EXPECT_TRUE(testing::ProgramEndsAfter([&] { windows.Close<OtherForm>(); }));
}

// A window that moves on to the next one, which notes on loading and on showing whether the
// window it came from is still on the screen.
class NextForm;
class MovingForm : public Form {
 public:
  using Form::Form;
  // Defined below NextForm, since GoTo<NextForm> needs the complete class.
  void MoveOn();
};

class NextForm : public Form {
 public:
  using Form::Form;
  void FormLoad() override { previousShownAtLoad = registry_.IsShown<MovingForm>(); }
  bool previousShownAtLoad = false;
  bool previousShownAtShow = false;

 protected:
  void showEvent(QShowEvent* event) override {
    previousShownAtShow = registry_.IsShown<MovingForm>();
    Form::showEvent(event);
  }
};

void MovingForm::MoveOn() { GoTo<NextForm>(); }

TEST_F(RegistryTest, GoToShowsTheNextWindowBeforeThisOneCloses) {
  WindowRegistry windows(state);
  windows.Show<MovingForm>();
  // If this window closed first, no window would be visible for a moment and the program could
  // end. Both notes taken by NextForm must therefore be true.
  EXPECT_FALSE(testing::ProgramEndsAfter([&] { windows.Get<MovingForm>().MoveOn(); }));
  EXPECT_FALSE(windows.IsLoaded<MovingForm>());
  ASSERT_TRUE(windows.IsShown<NextForm>());
  EXPECT_TRUE(windows.Get<NextForm>().previousShownAtLoad);
  EXPECT_TRUE(windows.Get<NextForm>().previousShownAtShow);
}

}  // namespace
}  // namespace pricemaps::ui
