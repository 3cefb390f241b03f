#pragma once
// The buttons menu pages are made of: a picture button from the engine's
// factory that holds the script while the page is shown, with its click lines.
#include <string>
#include <vector>

namespace sce {

class CEngine;
class CInput;

struct PageButton {
  int type = 0;  // 0 CInputButton, 2 CInputARGBButton
  int firstLayer = 0;
  int id = 0;
  std::string stem;  // the pictures are stem + "01.gfb" ... "03.gfb"
  int x = 0, y = 0;
  int drawMode = 1;
  bool springBack = false;  // back to the normal state after a click
};

// Creates the button, gives it the lines to run when it is clicked (in
// order), then, with springBack, the command that puts it back to normal.
CInput* AddPageButton(CEngine& e, const PageButton& b, const std::vector<std::string>& clickLines);

// A button that cannot be chosen: the stem's three pictures, and `locked`
// into the layer after them as the picture of its disabled state, in which
// it is put.
CInput* AddLockedButton(CEngine& e, int firstLayer, int id, const std::string& stem, int x, int y,
                        const std::string& locked);

// The grid of the extras pages' twelve thumbnails: position k (0..11), three
// columns, read left to right, top to bottom.
int GridX(int k);
int GridY(int k);

// Freezes the tasks that exist, places the page's base picture as layer 1500
// and makes it the lowest layer drawn; marks the page as just built.
void PlacePageBase(CEngine& e, const char* image);

// The input list's base: the index of the widget with that id (0 when absent).
void SetPageInputBase(CEngine& e, int firstId);

}  // namespace sce
