#pragma once
// The photo library's picker inside the application: the pictures as a grid in the large window,
// under the window's own title, with its back button. A tap on a picture chooses it; back, the
// back key, or another window taking the place of this one cancels. An empty library says so.
//
//   PhotoLibraryDM::setUp();     // at start-up: every picker opens this way from now on
//   PhotoLibraryDM::unLoad();    // when the application goes
class PopMenuEvent;
class PhotoLibraryGrid;
namespace rt {
class ImagePicker;
}

class PhotoLibraryDM {
public:
    static void setUp();
    static void unLoad();

    /// The grid on show, or null.
    static PhotoLibraryGrid* grid();

private:
    static void show(rt::ImagePicker& picker);
    static void hide();
    static void onButton(PopMenuEvent& event);
    static void gridGone(PhotoLibraryGrid* grid);
};
