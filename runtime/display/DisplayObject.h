#pragma once
// The base of everything on the display list: position, scale, rotation, alpha, visibility,
// name, parent and stage, masks, filters, blend mode, bounds and coordinate conversions.
//
// Subclasses bring their own content through four virtual members: render() paints it,
// contentBounds() measures it, contentHitTest() says whether a point lies on it and
// addContentShape() gives its outline when the object serves as a mask. Children are drawn by
// the containers, above their own content. Events travel along the parents (eventParent).
//
// The position, size, alpha and visibility members are virtual: screens override them and the
// runtime always goes through them.
#include <vector>

#include "runtime/display/ColorTransform.h"
#include "runtime/display/Matrix.h"
#include "runtime/display/Rectangle.h"
#include "runtime/display/Transform.h"
#include "runtime/events/EventDispatcher.h"

class QPainterPath;
class QTransform;

namespace rt {

class BitmapFilter;
class DisplayObjectContainer;
class RenderContext;
class Stage;

class DisplayObject : public EventDispatcher {
    RT_OBJECT("rt.display::DisplayObject")
public:
    DisplayObject();
    ~DisplayObject() override;

    virtual double x() const { return x_; }
    virtual void setX(double v);
    virtual double y() const { return y_; }
    virtual void setY(double v);
    virtual double scaleX() const { return scaleX_; }
    virtual void setScaleX(double v);
    virtual double scaleY() const { return scaleY_; }
    virtual void setScaleY(double v);
    /// Degrees clockwise, kept within −180 .. 180.
    virtual double rotation() const { return rotation_; }
    virtual void setRotation(double degrees);
    /// The bounds' width in the parent's coordinates, children included (invisible ones too).
    virtual double width() const;
    /// Sets scaleX so that the width becomes `v`; nothing for an object without content.
    virtual void setWidth(double v);
    virtual double height() const;
    virtual void setHeight(double v);
    /// Kept exactly as given; drawing clamps it to 0 .. 1. Alpha 0 still takes the pointer.
    virtual double alpha() const { return colour_.alphaMultiplier; }
    virtual void setAlpha(double v);
    /// An invisible object is neither drawn nor hit, but still counts in its parent's bounds.
    virtual bool visible() const { return visible_; }
    virtual void setVisible(bool v);

    /// The instance name; objects made without one are called "instance1", "instance2", ...
    QString name() const { return name_; }
    virtual void setName(const QString& name);

    QString blendMode() const { return blendMode_; }
    void setBlendMode(const QString& mode);
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool on);
    const std::vector<Ref<BitmapFilter>>& filters() const { return filters_; }
    void setFilters(std::vector<Ref<BitmapFilter>> filters);

    /// Clips drawing and hits to the mask's filled area (whatever the fill's alpha). The mask
    /// itself is neither drawn nor hit while it serves as one.
    DisplayObject* mask() const { return mask_.get(); }
    void setMask(DisplayObject* mask);
    /// Whether this object is some object's mask.
    bool isMask() const { return !maskUsers_.empty(); }
    /// The objects this one masks.
    const std::vector<DisplayObject*>& maskUsers() const { return maskUsers_; }

    Transform transform() { return Transform(this); }
    /// This object's own transform (position, scale, rotation) as a matrix.
    Matrix localMatrix() const;
    /// From this object's space to the top of its tree: the stage's space when on the stage.
    Matrix concatenatedMatrix() const;
    ColorTransform colorTransform() const { return colour_; }
    void setColorTransform(const ColorTransform& ct);
    ColorTransform concatenatedColorTransform() const;

    DisplayObjectContainer* parent() const { return parent_; }
    /// The stage when the object is on it, else null.
    Stage* stage() const;
    /// The main timeline for objects under it; the stage for other objects on the stage; null off it.
    DisplayObject* root() const;

    /// The pointer in this object's coordinates.
    double mouseX() const;
    double mouseY() const;

    /// Axis-aligned bounds of this object and its descendants in `targetSpace`'s coordinates
    /// (this object's own when null); strokes included. Without content: an empty rectangle at
    /// the object's origin.
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    /// Like getBounds, without the width of strokes.
    Rectangle getRect(const DisplayObject* targetSpace) const;
    Point localToGlobal(const Point& p) const;
    Point globalToLocal(const Point& p) const;
    /// Whether the stage point lies on the object: in its stage bounds, or with shapeFlag on its
    /// drawn content (its own or its descendants').
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
    /// Whether the two objects' stage bounds overlap.
    bool hitTestObject(const DisplayObject* other) const;

    EventDispatcher* eventParent() const override;

    // ---- content of subclasses -----------------------------------------------------------------

    /// Paints the object's own content; the painter already holds the object's transform.
    virtual void render(RenderContext& context) const;
    /// The own content's bounds in own coordinates; false when there is none.
    virtual bool contentBounds(Rectangle& out, bool withStrokes) const;
    /// Whether the own content covers the local point (shapeFlag false: its bounds will do).
    virtual bool contentHitTest(double x, double y, bool shapeFlag) const;
    /// Adds the own content's outline, mapped through `toTarget`, for use as a mask.
    virtual void addContentShape(QPainterPath& out, const QTransform& toTarget) const;
    /// The children, for containers.
    virtual const std::vector<Ref<DisplayObject>>* childList() const { return nullptr; }

    // ---- drawing state shared by the display side ---------------------------------------------

    /// Something visible changed that no display object answers for (the stage's colour or
    /// size): every stage that keeps its picture draws all of it again on its next frame.
    static void invalidateDisplay();
    /// Counts the visible changes so far.
    static quint64 displayGeneration();
    /// Counts a visible change whose area the objects involved report themselves (a clip's new
    /// frame, an overlay's picture).
    static void countDisplayChange();

    /// Called by subclasses, and by what holds an object's content (its Graphics, the BitmapData
    /// it shows), before that content changes in a way that may change its bounds: the area the
    /// object is drawn over now is drawn again on the next frame, with the area it covers then.
    void willChangeContent();
    /// The same, for a change of how the content looks that keeps its bounds (a bitmap's pixels,
    /// a video's picture, a text's colour).
    void willRepaint();

    /// The bounds of this subtree in its own coordinates; false when nothing in it has content.
    /// Kept until the object, a descendant or a descendant's transform changes.
    bool localBounds(bool withStrokes, Rectangle& out) const;
    /// Bounds of this subtree with every part mapped through `toTarget` (this object's own
    /// transform is not applied). False when nothing has content.
    bool subtreeBounds(const QTransform& toTarget, bool withStrokes, Rectangle& out) const;
    /// Whether the drawn content of this subtree covers the local point: invisible objects and
    /// masks are skipped and masks clip, as on screen.
    bool hitsDrawnContent(double x, double y) const;
    /// The filled outline of this subtree, for masks.
    void addSubtreeShape(QPainterPath& out, const QTransform& toTarget) const;
    /// Whether the stage point lies inside this object's mask (true without a mask).
    bool passesMask(double stageX, double stageY) const;

protected:
    /// Called when the object joined or left a parent (containers set it).
    void setParent(DisplayObjectContainer* p);

private:
    friend class DisplayObjectContainer;
    friend class StageFrame;
    /// Before the object's own transform changes.
    void willMove();
    /// Records, before a change, the area the object is drawn over, for the stage that keeps its
    /// picture; `drawnNow` false for an object that is only now put on the display list.
    void noteDamage(bool drawnNow = true);
    /// Drops the kept bounds of this object and of its ancestors.
    void invalidateBounds();

    struct KeptBounds {
        bool valid = false;
        bool any = false;
        Rectangle box;
    };
    mutable KeptBounds bounds_[2];  // without strokes, with strokes
    bool damageNoted_ = false;      // listed with the stage's changes since its last frame

    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    ColorTransform colour_;
    bool visible_ = true;
    bool cacheAsBitmap_ = false;
    QString name_;
    QString blendMode_;
    std::vector<Ref<BitmapFilter>> filters_;
    Ref<DisplayObject> mask_;
    std::vector<DisplayObject*> maskUsers_;
    DisplayObjectContainer* parent_ = nullptr;
};

}  // namespace rt
