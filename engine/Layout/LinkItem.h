#pragma once
// One entry of a DynamicLinks list, bound to one link record. It fills the picture, title or
// paragraph element of its art from the record, turns a tap into the record's navigation event,
// ignores the release that ends a scroll begun inside it, and slides sideways to uncover the
// list's strip of action buttons. Subclasses give it their art and fill it in their own setUp;
// whatever an item shows must follow from its record, because an item far out of sight is
// dropped and later made anew from its record, index and position.
//
//   class PositionRow : public LinkItem { ... void setUp(const rt::Ref<LinkData>& link) override; };
#include <cmath>

#include "runtime/display/MovieClip.h"

class Image;
class LinkData;
class LinkItemButtons;
class TextParag;
class TitleText;

class LinkItem : public rt::MovieClip {
    RT_OBJECT("Layout::LinkItem")
public:
    /// mouseChildAccept lets the item's children take taps (rows with buttons or fields of their
    /// own); searchForElements binds the picture, title and paragraph elements of the art.
    explicit LinkItem(bool mouseChildAccept = false, bool searchForElements = true);
    explicit LinkItem(const rt::Symbol* art, bool mouseChildAccept = false, bool searchForElements = true);
    ~LinkItem() override;

    /// The first position given is the item's home; later ones are its target.
    void setX(double v) override;
    void setY(double v) override;

    /// The list area's size, for a subclass's layout.
    void setSize(double width, double height);
    void setIndex(unsigned index) { myIndex = index; }
    /// Keeps the record and fills the elements: the picture from iconURL, the name into the title
    /// (or, without one, the paragraph).
    virtual void setUp(const rt::Ref<LinkData>& link);
    /// The tap: the record's navigation event, only while the item rests at home.
    virtual void imSelected();

    /// Slides the item by ratio × width (ratio within -1 .. 1, negative to the left), eased over
    /// the next frames or at once; its strip and its own timeline follow the ratio.
    void slideHorizontal(double ratio = 0, double width = 0, bool animateIt = false);
    /// Not offered: throws "Not completed yet".
    void slideVertical(double distance, double deltaH = 0);
    /// True while the item rests at its home position.
    bool atHome() const;

    rt::Ref<Image> myImage;
    rt::Ref<TitleText> myTitle;
    rt::Ref<TextParag> myParag;
    rt::Ref<LinkData> myLinkData;
    double myParentWidth = NAN;
    double myParentHeight = NAN;
    double X0 = NAN;
    double Y0 = NAN;
    double Xn = NAN;
    double Yn = NAN;
    rt::Ref<LinkItemButtons> myButtons;
    unsigned myIndex = 0;

protected:
    /// Makes the item's own timeline show the slide state; with one frame, nothing.
    virtual void setAnim(double ratio);

    bool animatorActivated = false;
    unsigned visibleFrame = 1;
    double frameHandler = 1;
    bool slideAnimationActivated = false;

private:
    void findElements();
    void stopClickAcceptingAfterScroll();
    void startClckAcceptingAfterScroll();
    void activateSelectorAgainAfterScroll();
    void animate();
    void unLoadTheAnimation();
    void animateSliding();
    void stopSliding();

    unsigned reArmId_ = 0;
};
