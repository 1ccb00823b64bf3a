#pragma once
// A tool bar of the drawing pad, bound to its art by instance names: pen buttons "pen_mc<width>",
// eraser buttons "erase_mc<width>", "move_mc", "refresh_mc" (clear), "full_screen_mc", the bar
// "back_mc" (stretched to the pad's width) and the hint "hint_txt". The art variants
// "drawPad.DrawPadTopMenu" and "drawPad.DrawPadBottomMenu" are made with this class:
//
//   auto top = rt::make<DrawPadMenu>(rt::Symbol::forClass(u"drawPad.DrawPadTopMenu"_qs), padWidth);
//   top->addEventListener(DrawPadMenu::EVENT_PEN, this, &DrawPad::penSelects);
//
// A touch down on a button chooses it; the first pen in child order is the starting width. The
// chosen pen or eraser is tinted grey.
#include "runtime/display/MovieClip.h"

namespace rt {
class MouseEvent;
class TextField;
}  // namespace rt

class DrawPadMenu : public rt::MovieClip {
    RT_OBJECT("drawPad::DrawPadMenu")
public:
    static inline const QString EVENT_DRAG = QStringLiteral("EVENT_DRAG");
    static inline const QString EVENT_REFRESH = QStringLiteral("EVENT_REFRESH");
    static inline const QString EVENT_PEN = QStringLiteral("EVENT_PEN");
    static inline const QString EVENT_FULL = QStringLiteral("EVENT_FULL");
    static inline const QString EVENT_ERASER = QStringLiteral("EVENT_ERASER");

    explicit DrawPadMenu(double barWidth = 0);
    DrawPadMenu(const rt::Symbol* art, double barWidth);

    uint32_t penColor = 0;
    rt::Ref<rt::MovieClip> button_move;
    rt::Ref<rt::MovieClip> button_refresh;
    rt::Ref<rt::MovieClip> fullMC;
    rt::Ref<rt::MovieClip> backMC;
    rt::Ref<rt::TextField> hintText;
    uint32_t color = 0;
    double thickness = 0;
    QString penName = QStringLiteral("pen_mc");
    QString eraserName = QStringLiteral("erase_mc");
    uint32_t selectedColor = 0x888888;

    /// Shows or hides the full-screen button.
    void setEnableFullScreenButton(bool on);

private:
    void fullScreenFunc(rt::MouseEvent& event);
    void buttonDispatcher(rt::MouseEvent& event);
    double getEraserThickness(rt::DisplayObject* button);
    void setSelectColorOn(rt::DisplayObject* button);
    double getPenThickness(rt::DisplayObject* button);
    /// The width a button's name gives after the prefix; NaN when it is not such a button. A
    /// button that gives a width is highlighted.
    double widthFromName(rt::DisplayObject* button, const QString& prefix);
    void showHint(const QString& key);
};
