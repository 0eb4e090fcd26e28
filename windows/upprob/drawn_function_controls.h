#pragma once
// What the up-probability window and the alpha-function window do alike: the plot's scale and
// alpha in Text1 on load, "Change alpha to", and a node press, with the warning that says why a
// press added nothing.

#include <string>

#include "model/model_state.h"
#include "windows/common/caption_label.h"
#include "windows/common/controls.h"
#include "windows/common/picture_box.h"

class QLineEdit;

namespace pricemaps::ui {

// Sets the plot's scale (prices across, 0..1 up, with a margin) and puts alpha into the box.
void LoadDrawingControls(const ModelState& m, PictureBox* picture, QLineEdit* alphaBox);

// "Change alpha to": alpha and every alphaN(i) take the number read from the box, held strictly
// between 0 and 1 (model/uniform_alpha.h), and the whole model is rebuilt. When the number had to
// be held, the box shows the value taken, so that the box says what the chain uses, and the
// warning says so ("alpha held at 0.999999999999999"); otherwise the warning is cleared.
void ChangeAlphaFromBox(ModelState& m, QLineEdit* alphaBox, CaptionLabel* warning);

// The warning over the top left corner of the plot, in the style of the plot's legends (red on
// the plot's dark blue). It is hidden while it has nothing to say, and lets presses through to
// the plot beneath it.
CaptionLabel* NewNodeWarning(QWidget* parent, Twips place);
void ClearNodeWarning(CaptionLabel* warning);
// Shows `text` in the warning, or clears it when the text is empty.
void ShowNodeWarning(CaptionLabel* warning, const std::string& text);

// A node press: appends the node after the `count` nodes of the window and draws its piece; a
// press the full node table refuses draws nothing and shows why.
void PressNode(ModelState& m, int& count, PictureBox* picture, CaptionLabel* warning, float x,
               float y);

}  // namespace pricemaps::ui
