#pragma once
// What every picture element of a page shares: the address of its picture, a set-up entry that
// the elements fill in their own way, and the click report. A click anywhere on the element
// bubbles an ImageEvent.IMAGE_SELECTED carrying the address, for a container that opens it.
#include <QString>

#include "runtime/display/MovieClip.h"

class Image : public rt::MovieClip {
    RT_OBJECT("appManager.displayContentElemets::Image")
public:
    Image();
    explicit Image(const rt::Symbol* art);

    /// The address shown; null when the picture comes from bytes or a bitmap.
    QString Url() const { return URL; }

    /// Shows the picture at the address in an area of width × height placed at x, y; what the
    /// flags and sizes mean is each element's own. The base does nothing.
    virtual void setUp(const QString& address, bool loadInThisArea = false, double width = 0, double height = 0,
                       double x = 0, double y = 0, bool keepRatio = true);

    QString URL;

protected:
    void openMe();
};
