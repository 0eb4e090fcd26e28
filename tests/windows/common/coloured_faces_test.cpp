// Every label, button, text box and frame that the windows give a colour of their own shows that
// exact colour, flat, over most of its face, as the user sees it in its window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "support/window_test.h"
#include "windows/common/form.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/explore/form5_empirical_density.h"
#include "windows/setup/form1_nband_parameters.h"
#include "windows/setup/form2_lognormal.h"
#include "windows/setup/form8_cd_design.h"
#include "windows/upprob/form10_alpha_function_description.h"
#include "windows/upprob/form6_up_probability.h"
#include "windows/upprob/form7_up_probability_description.h"
#include "windows/upprob/form9_alpha_function.h"

namespace pricemaps::ui {
namespace {

const QColor kPale{255, 255, 192};
const QColor kGreen{0, 192, 0};
const QColor kBrightGreen{0, 255, 0};
const QColor kDarkBlue{0, 0, 64};
const QColor kYellow{255, 255, 0};
const QColor kWhite{255, 255, 255};

// The name serves only the failure message. The control has to lie inside the window being
// checked, because its place is worked out relative to that window, and it is used only before
// that window is closed.
struct Face {
  std::string name;
  QWidget* control;
  QColor colour;
};

// Starts from the built model because the windows after the lognormal one need the target law and
// the maps. All checks in a test share that one model, so whatever a window changes in it is what
// the next window opens on.
class ColouredFaces : public testing::BuiltModelTest {
 protected:
  // Opens window F and checks the faces it lists in the window's own picture, taken after the
  // list is made (making it may click what shows a face).
  template <class F>
  void Check(const std::function<std::vector<Face>(F&)>& faces) {
    F& form = Open<F>();
    const std::vector<Face> listed = faces(form);
    // One picture of the whole window, not one of each control, so that a face hidden or covered
    // by something else in the window fails.
    const QImage shot = form.grab().toImage();
    for (const Face& face : listed) {
      SCOPED_TRACE(form.metaObject()->className() + std::string(" ") + face.name);
      // A control's own position is relative to its direct parent, which may be a frame; mapTo
      // gives its place in the window, where the picture was taken.
      const QRect place(face.control->mapTo(&form, QPoint(0, 0)), face.control->size());
      const QImage seen = shot.copy(place);
      // There is no tolerance: a shade one step off, such as 255, 255, 191 for the pale colour,
      // does not count.
      const int exact = testing::CountPixels(seen, face.colour);
      // Text, borders and drawings may take up the rest of the face. A control of 57 by 25 pixels
      // has 1425, half of which rounds down to 712, so at least 713 must match. A control without
      // any area fails too, since 0 is not greater than 0.
      EXPECT_GT(exact, seen.width() * seen.height() / 2)
          << exact << " of " << seen.width() * seen.height() << " pixels";
    }
    // Closed before the next check opens its window, so that only one of them is up at a time.
    windows.Close<F>();
  }

};

// The checks on faces do not stop the test, so a single run reports each wrong face in all the
// windows, with the trace naming the window and the control.
TEST_F(ColouredFaces, EveryWindowShowsItsControlColoursExactly) {
  Check<Form2>([](Form2& f) {
    return std::vector<Face>{
        {"Label1", f.Label1, kPale}, {"Label2", f.Label2, kPale}, {"Label3", f.Label3, kPale}};
  });
  Check<Form1>([](Form1& f) {
    // Label11 and Label12 are expected in the system's button colour, which depends on the style
    // and platform, so it is read from the application's palette when the test runs.
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    std::vector<Face> faces = {
        {"Label5", f.Label5, kPale},   {"Label1", f.Label1, kPale},
        {"Label6", f.Label6, kPale},   {"Text4", f.Text4, kPale},
        {"Label7", f.Label7, kPale},   {"Label8", f.Label8, kPale},
        {"Label4", f.Label4, kPale},   {"Label10", f.Label10, kPale},
        {"Label9", f.Label9, kPale},   {"Text3", f.Text3, kWhite},
        {"Label3", f.Label3, kPale},   {"Label11", f.Label11, buttonFace},
        {"Label12", f.Label12, buttonFace},
    };
    // Label2 is an array with one label for each box, so its faces are added in a loop and named
    // by index from "Label2(0)" on.
    for (int k = 0; k < Form1::kBoxes; ++k) {
      faces.push_back({"Label2(" + std::to_string(k) + ")", f.Label2[k], kPale});
    }
    return faces;
  });
  Check<Form3>([](Form3& f) {
    return std::vector<Face>{{"Label3", f.Label3, kPale},
                             {"Label1", f.Label1, kPale},
                             {"Label2", f.Label2, kDarkBlue}};
  });
  Check<Form4>([](Form4& f) {
    // Frame1 is judged with everything drawn on top of it: children in the same green help its
    // count, those in another colour reduce it.
    return std::vector<Face>{
        {"Label2", f.Label2, kGreen},         {"Label3", f.Label3, kGreen},
        {"Label1", f.Label1, kBrightGreen},   {"Label4", f.Label4, kBrightGreen},
        {"Command1", f.Command1, kYellow},    {"Command2", f.Command2, kYellow},
        {"Frame1", f.Frame1, kGreen},         {"Label5", f.Label5, kGreen},
        {"Label6", f.Label6, kGreen},         {"SaveProblem", f.SaveProblem, kGreen},
        {"Command6", f.Command6, kYellow},    {"Command3", f.Command3, kYellow},
        {"Command5", f.Command5, kYellow},
    };
  });
  Check<Form5>([](Form5& f) {
    testing::Click(f.Command1);  // the fit figure shows after "Draw"
    return std::vector<Face>{{"Label1", f.Label1, kDarkBlue}, {"Label2", f.Label2, kPale}};
  });
  Check<Form8>([](Form8& f) {
    // Picture1 and Picture2 are counted with their drawings in place, so what is plotted there
    // must leave more than half of the dark blue background free.
    return std::vector<Face>{
        {"Label5", f.Label5, kPale},     {"Label1", f.Label1, kPale},
        {"Label8", f.Label8, kPale},     {"Label4", f.Label4, kPale},
        {"Label10", f.Label10, kPale},   {"Label6", f.Label6, kGreen},
        {"Picture1", f.Picture1, kDarkBlue}, {"Label19", f.Label19, kPale},
        {"Label16", f.Label16, kPale},   {"Label12", f.Label12, kGreen},
        {"Label17", f.Label17, kGreen},  {"Label9", f.Label9, kGreen},
        {"Label18", f.Label18, kPale},   {"Label7", f.Label7, kGreen},
        {"Picture2", f.Picture2, kDarkBlue}, {"Text5", f.Text5, kWhite},
        {"Text4", f.Text4, kWhite},      {"Label13", f.Label13, kGreen},
        {"Label11", f.Label11, kGreen},  {"Label2", f.Label2, kGreen},
        {"Label3", f.Label3, kGreen},    {"Label14", f.Label14, kPale},
        {"Text3", f.Text3, kWhite},      {"Label15", f.Label15, kPale},
    };
  });
  // From here on nothing is clicked first: these labels have to show their colour as soon as the
  // window is open.
  Check<Form6>([](Form6& f) {
    return std::vector<Face>{{"Label1", f.Label1, kDarkBlue}, {"Label2", f.Label2, kDarkBlue}};
  });
  Check<Form7>([](Form7& f) { return std::vector<Face>{{"Label1", f.Label1, kYellow}}; });
  Check<Form9>([](Form9& f) { return std::vector<Face>{{"Label1", f.Label1, kDarkBlue}}; });
  Check<Form10>([](Form10& f) { return std::vector<Face>{{"Label1", f.Label1, kYellow}}; });
}

}  // namespace
}  // namespace pricemaps::ui
