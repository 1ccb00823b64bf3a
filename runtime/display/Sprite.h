#pragma once
// A container with vector drawing of its own (drawn below its children), a hand cursor and
// dragging. Only one object is dragged at a time; the stage moves it on every pointer move.
#include <optional>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"

namespace rt {

class Sprite : public DisplayObjectContainer {
    RT_OBJECT("rt.display::Sprite")
public:
    Sprite();
    ~Sprite() override;

    Graphics* graphics() const { return graphics_.get(); }

    /// Cursor only: a hand over the sprite when useHandCursor is on too.
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool on) { buttonMode_ = on; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool on) { useHandCursor_ = on; }

    /// Makes the sprite follow the pointer until stopDrag, within `bounds` (in the parent's
    /// coordinates; a height of 0 allows horizontal moves only). With lockCenter the sprite's
    /// origin sits under the pointer, else it keeps its distance to where the pointer was.
    void startDrag(bool lockCenter = false, const std::optional<Rectangle>& bounds = std::nullopt);
    void stopDrag();
    /// The sprite being dragged, if any.
    static Sprite* draggedSprite();
    /// Moves the dragged sprite for a pointer at this stage position.
    static void dragTo(const Point& stagePointer);

    void render(RenderContext& context) const override;
    bool contentBounds(Rectangle& out, bool withStrokes) const override;
    bool contentHitTest(double x, double y, bool shapeFlag) const override;
    void addContentShape(QPainterPath& out, const QTransform& toTarget) const override;

private:
    Ref<Graphics> graphics_;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
};

}  // namespace rt
