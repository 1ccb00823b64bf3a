#include "delmora/dialogs/PhotoLibraryDM.h"

#include "Lang.h"
#include "PopMenu1.h"
#include "delmora/dialogs/PhotoLibraryGrid.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContenDisplay.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/display/BitmapData.h"
#include "runtime/media/ImagePicker.h"
#include "runtime/time/Clock.h"

namespace {

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

// The grid the large window shows for the open picker; null while none does.
rt::Ref<PhotoLibraryGrid>& shown() {
    static rt::Ref<PhotoLibraryGrid> grid;
    return grid;
}

// The column's width, as the window lays its content out.
double columnWidth() {
    rt::Ref<PopMenu1> window = PopMenu1::ME1.lock();
    if (window && window->myContent && window->myContent->maxAreaMC) return window->myContent->maxAreaMC->width();
    return 640;
}

}  // namespace

void PhotoLibraryDM::setUp() { rt::ImagePicker::setPresenter({&PhotoLibraryDM::show, &PhotoLibraryDM::hide}); }

void PhotoLibraryDM::unLoad() {
    rt::ImagePicker::setPresenter({});
    shown() = nullptr;
}

PhotoLibraryGrid* PhotoLibraryDM::grid() { return shown().get(); }

void PhotoLibraryDM::show(rt::ImagePicker& picker) {
    const int count = int(picker.files().size());
    // The pictures are read through the picker while it is open, and none once it has ended.
    auto grid = rt::make<PhotoLibraryGrid>(count, columnWidth(), [](int index, int pixels) -> rt::Ref<rt::BitmapData> {
        rt::ImagePicker* open = rt::ImagePicker::current();
        return open ? open->thumbnail(index, pixels) : nullptr;
    });
    grid->onTap = [](int index) {
        if (rt::ImagePicker* open = rt::ImagePicker::current()) open->choose(index);
    };
    PhotoLibraryGrid* raw = grid.get();
    grid->addEventListener(rt::Event::REMOVED_FROM_STAGE, [raw](rt::Event& e) {
        if (e.target() == raw) gridGone(raw);
    });
    shown() = grid;
    auto back = rt::make<PopButtonData>(t("back"), 1, rt::Value::null(), true, true, true);
    auto content = rt::make<PopMenuContent>(count > 0 ? QStringLiteral("") : t("no_picture_in_gallery"), nullptr,
                                            std::vector<rt::Value>{rt::Value(back)}, grid, std::nullopt, true, false);
    PopMenu1::popUp(t("select_from_gallery"), nullptr, content, 0, &PhotoLibraryDM::onButton);
}

void PhotoLibraryDM::hide() {
    // The picker ended while its window still shows (a picture chosen, or a new picker opening):
    // the window goes too. One that closed itself, or that another took the place of, is left.
    if (!shown()) return;
    shown() = nullptr;
    PopMenu1::close();
}

void PhotoLibraryDM::onButton(PopMenuEvent&) {
    // The window closed itself on its back button (or the back key): nothing was chosen.
    shown() = nullptr;
    if (rt::ImagePicker* open = rt::ImagePicker::current()) open->cancel();
}

void PhotoLibraryDM::gridGone(PhotoLibraryGrid* grid) {
    // Another window took this one's place: the picker it showed ends as cancelled. Looked at
    // after the change, when whatever replaced the grid is done, and only if it has not come back.
    rt::WeakRef<PhotoLibraryGrid> weak(grid);
    rt::setTimeout([weak] {
        rt::Ref<PhotoLibraryGrid> gone = weak.lock();
        if (!gone || gone != shown() || gone->stage()) return;
        shown() = nullptr;
        if (rt::ImagePicker* open = rt::ImagePicker::current()) open->cancel();
    }, 0);
}
