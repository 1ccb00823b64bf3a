#pragma once
// What every display of the media viewer offers it: laid out in the viewer's content area
// (`setUp`), shown with an item's address (`show`) and hidden (`hide`). The base only places the
// display, keeps its area with origin 0 in `rect` and switches visibility and the pointer; each
// kind of item overrides what it needs.
#include <QString>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

class DefaultImage : public rt::MovieClip {
    RT_OBJECT("darkBox::DefaultImage")
public:
    DefaultImage();
    explicit DefaultImage(const rt::Symbol* art);

    virtual void setUp(const rt::Rectangle& area);
    virtual void show(const QString& target = QString());
    virtual void hide();

    /// The display's area: the viewer's content size, at (0, 0).
    rt::Rectangle rect;
};
