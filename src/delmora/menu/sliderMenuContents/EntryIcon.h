#pragma once
// The icon of a side-menu entry: the picture its page record names (the link's icon address), a
// line drawing shipped with the application as an SVG file, its address relative to the
// application folder ("Data/art/icons/inbox.svg"). It is drawn over the art's "area" box. A
// record that names no icon, or a picture that cannot be drawn, shows the art's own "default_mc"
// instead, so an entry never stands without one. Only files inside the application folder are
// read.
#include "appManager/displayContentElemets/Image.h"

namespace rt {
class SvgImage;
}

class EntryIcon : public Image {
    RT_OBJECT("delmora.menu.sliderMenuContents::EntryIcon")
public:
    EntryIcon();
    explicit EntryIcon(const rt::Symbol* art);

    /// Shows the picture at the address; the flags and sizes are not used (the art sets the box).
    void setUp(const QString& address, bool loadInThisArea = false, double width = 0, double height = 0, double x = 0,
               double y = 0, bool keepRatio = true) override;

    /// The shipped file an address names when this element can draw it; empty otherwise.
    static QString drawablePath(const QString& address);
    /// The file shown, empty while the default shows.
    QString shownPath() const { return shownPath_; }

private:
    rt::Ref<rt::SvgImage> picture_;
    QString shownPath_;
};
