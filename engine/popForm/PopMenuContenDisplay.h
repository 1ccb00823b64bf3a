#pragma once
// The column inside a pop-up window that lays a PopMenuContent out: the main text, an optional
// display object, the form fields and the buttons, stacked from the top in a column of the
// visible area's width W (x from -W/2 to W/2), buttons lined up in rows where their descriptions
// allow. The column scrolls when it is taller than the visible area. A tapped button is reported
// as "buttonSelecte" with every field's value under its title; a tapped clickable field as a
// bubbling "FIELD_SELECTED".
//
// Art: the text field "main_txt" at the top, the clip "maxArea_mc" whose size is the visible area,
// and optionally a PopField and a PopButton among the direct children as templates.
#include <algorithm>
#include <cmath>
#include <vector>

#include "popForm/PopButton.h"
#include "popForm/PopFieldInterface.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

class PopMenuContent;
class PopMenuFields;
class ScrollQV;
namespace rt {
class MouseEvent;
class TextField;
}  // namespace rt

class PopMenuContenDisplay : public rt::MovieClip {
    RT_OBJECT("popForm::PopMenuContenDisplay")
public:
    PopMenuContenDisplay();
    explicit PopMenuContenDisplay(const rt::Symbol* art);

    /// Extra visible height of every content display; nothing sets it but addMoreHeight.
    static inline double stagePlusHaight = 0;
    /// The scroll position carried across a layout that keeps it.
    static inline double lastScrollY = 0;
    static void addMoreHeight(double extra) { stagePlusHaight = extra; }

    /// Lays a content out afresh; null empties the column (the main text stays).
    void setUp(const rt::Ref<PopMenuContent>& content = nullptr);
    /// Shows new values in the fields already shown, matched by title.
    void update(const rt::Ref<PopMenuFields>& fields);
    std::vector<rt::Ref<PopFieldInterface>> getFields() const { return field; }
    /// The value of the first field of that title; null when none has it.
    rt::Value getFieldValue(const QString& title) const;
    /// Extra visible height, set by the small window when it moves up.
    void localHeight(double extra) { myHieghtPlus = extra; }
    /// A fixed visible height; the column itself is not scaled.
    void setHeight(double value) override { absoluteHeight = value; }
    /// Rebuilds the scroller for the current visible height; a content that now fits no longer
    /// scrolls, and a form that still does keeps half a visible height of room under its end.
    void updateScrollheight();
    /// Where the laid-out content ends (text, picture, fields and buttons), before any room added
    /// for scrolling; 0 while empty.
    double contentHeight() const { return contentBottom_; }
    /// The height a window makes room for: the content, and half a visible height more when it
    /// scrolls (whether or not the column scrolls into that room); 0 while empty.
    double placedHeight() const { return placedHeight_; }
    /// The height the column shows: its content, or the visible height when the content scrolls.
    double shownHeight() const { return std::min(contentBottom_, visibleHeight()); }
    /// The visible height: the area's own, the extra heights added, or the fixed one.
    double visibleHeight() const;

    double myHieghtPlus = 0;
    rt::Ref<rt::TextField> mainText;
    double mainTextMinHeight = 0;
    /// The buttons in content order; null for each spacer and each element shown without a button.
    std::vector<rt::Ref<PopButton>> buttonList;
    std::vector<rt::Ref<PopFieldInterface>> field;
    rt::Ref<rt::DisplayObject> myDisplay;
    rt::Ref<rt::MovieClip> maxAreaMC;
    rt::Ref<ScrollQV> scroll;
    /// The top of the visible area in the window: the column's y before it first scrolled.
    double thisY = 0;
    /// The designed height: the column's height when it was made.
    double height0 = 0;
    QString popFieldType;
    QString buttonFieldType;
    double absoluteHeight = NAN;

    /// The width W of the column.
    double columnWidth() const { return areaW_; }
    /// How far the visible area reaches past the column on each side: the outline of a button
    /// that touches the column's edge is drawn half outside it and must not be cut.
    static constexpr double edgeRoom = 8;

private:
    void layOutFields(const PopMenuFields& fields, double& Y);
    void layOutButtons(const PopMenuContent& content, double& Y);
    void buttonSelected(rt::MouseEvent& tap);
    void clicableFieldSelects(rt::MouseEvent& tap);
    void radioTapped(rt::MouseEvent& tap);
    void resetArea();
    /// The transparent area that lets a drag anywhere in the column reach the scroller: the
    /// content, with half the visible height H added under it when it is taller than H. Answers
    /// the content rectangle.
    rt::Rectangle drawDragArea(double H);
    /// The column's own area, `height` high: its width and the room at both edges.
    rt::Rectangle contentArea(double height) const;
    /// The visible area of the column, `H` high, in the window's space.
    rt::Rectangle visibleArea(double H) const;

    void takeTop();

    bool topTaken_ = false;
    double areaW_ = 0;
    double areaH_ = 0;
    double contentBottom_ = 0;
    double placedHeight_ = 0;
};
