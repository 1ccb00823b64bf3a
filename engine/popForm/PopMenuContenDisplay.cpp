/*
 * Stacks a pop-up's content in one column (text, a display object, fields, buttons) and scrolls it
 * when it is taller than the visible area. The constructor takes sample children out of the art
 * and keeps their class names, from which setUp makes widgets. setUp removes the old layout,
 * passes a running Y down through layOutFields and layOutButtons, then builds mask, drag area and
 * scroller from contentBottom_. Taps go out as events carrying field values; updateScrollheight
 * rebuilds the scroller when the visible height changes.
 */
#include "popForm/PopMenuContenDisplay.h"

#include "Tolvar/DevicePrefrence.h"
#include "Tolvar/Obj.h"
#include "Tolvar/ScrollQV.h"
#include "Tolvar/UnicodeStatic.h"
#include "popForm/PopButton.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopField.h"
#include "popForm/PopFieldDate.h"
#include "popForm/PopFieldTime.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "popForm/PopMenuFieldTypes.h"
#include "popForm/PopMenuFields.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Error.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/lang/Date.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"

namespace {

// The first direct child of class T, taken out of the column: its library class makes the
// column's fields or buttons. Without one, the plain class.
template <class T>
QString takeTemplate(rt::DisplayObjectContainer* column, const QString& plain) {
    for (int i = 0; i < column->numChildren(); ++i) {
        if (auto* found = dynamic_cast<T*>(column->getChildAt(i))) {
            // The name is read before the removal, which may drop the last reference to the child.
            const QString name = rt::ArtLibrary::classNameOf(found);
            column->removeChild(found);
            return name.isEmpty() ? plain : name;
        }
    }
    return plain;
}

template <class T>
rt::Ref<T> makeOf(const QString& className) {
    rt::Ref<T> made = rt::ClassRegistry::create(className).cast<T>();
    // Falls back to a plain T when the class name yields no object of that type.
    return made ? made : rt::make<T>();
}

}  // namespace

PopMenuContenDisplay::PopMenuContenDisplay() : PopMenuContenDisplay(rt::Symbol::of<PopMenuContenDisplay>()) {}

PopMenuContenDisplay::PopMenuContenDisplay(const rt::Symbol* art) : rt::MovieClip(art) {
    popFieldType = takeTemplate<PopField>(this, QStringLiteral("popForm.PopField"));
    buttonFieldType = takeTemplate<PopButton>(this, QStringLiteral("popForm.PopButton"));
    rt::trace(QStringLiteral("buttonFieldType : ") + buttonFieldType);
    maxAreaMC = Obj::get<rt::MovieClip>(QStringLiteral("maxArea_mc"), this);
    if (maxAreaMC) {
        // The size is measured as drawn, before the children go; resetArea then draws an empty
        // area of that same size.
        areaW_ = maxAreaMC->width();
        areaH_ = maxAreaMC->height();
        maxAreaMC->removeChildren();
        resetArea();
    } else {
        rt::Log::write(QStringLiteral("PopMenuContenDisplay: the art holds no visible area \"maxArea_mc\""));
    }
    mainText = Obj::get<rt::TextField>(QStringLiteral("main_txt"), this);
    if (mainText) {
        mainTextMinHeight = mainText->height();
        if (!DevicePrefrence::isTablet()) {
            // Phones show the design smaller: the main text reads at a larger size there.
            rt::Ref<rt::TextFormat> format = mainText->defaultTextFormat();
            format->size = rt::Value(format->size.toNumber() + 10);
            mainText->setDefaultTextFormat(format.get());
        }
        mainText->setText(QString());
    }
    // Measured last, so the samples taken out above do not count in it.
    height0 = height();
}

// Undoes whatever setHeight did to the area: scale 1 and a transparent rectangle, centred on x = 0
// with its top at 0, so that height() is areaH_ again. Needs maxAreaMC to be set.
void PopMenuContenDisplay::resetArea() {
    maxAreaMC->setScaleX(1);
    maxAreaMC->setScaleY(1);
    maxAreaMC->graphics()->clear();
    maxAreaMC->graphics()->beginFill(0xFFFFFF, 0);
    maxAreaMC->graphics()->drawRect(-areaW_ / 2, 0, areaW_, areaH_);
    maxAreaMC->graphics()->endFill();
}

double PopMenuContenDisplay::visibleHeight() const {
    // NaN means that no absolute height is set. Otherwise the parts add up: an area of 400 with 0
    // and 120 extra shows 520.
    if (!std::isnan(absoluteHeight)) return absoluteHeight;
    return (maxAreaMC ? maxAreaMC->height() : 0) + stagePlusHaight + myHieghtPlus;
}

// Only the first call counts. Later y() may be a scrolled position, and the mask built from it
// would move along with the column.
void PopMenuContenDisplay::takeTop() {
    // The art places the column after making it: its top is read on the first layout.
    if (topTaken_) return;
    thisY = y();
    topTaken_ = true;
}

// Replaces the whole layout. A null content only clears the fields, the display object and the
// buttons, which is how PopMenu empties the column once it has closed.
void PopMenuContenDisplay::setUp(const rt::Ref<PopMenuContent>& content) {
    takeTop();
    // Whatever listens on the column for its removal lets go of the old layout.
    dispatchEvent(rt::make<rt::Event>(rt::Event::REMOVED_FROM_STAGE, false));
    for (const auto& f : field) Obj::remove(f.get());
    field.clear();
    if (myDisplay) Obj::remove(myDisplay.get());
    myDisplay = nullptr;
    // Entries are null for spacers and hidden buttons.
    for (const auto& b : buttonList)
        if (b) Obj::remove(b.get());
    buttonList.clear();
    // Zero also tells updateScrollheight that there is no finished layout whose drag area it
    // should redraw.
    contentBottom_ = 0;
    placedHeight_ = 0;
    if (!content) return;

    if (mainText) {
        if (content->justify) UnicodeStatic::htmlText(*mainText, content->mainTXT, false, true, true);
        else UnicodeStatic::fastUnicodeOnLines(*mainText, content->mainTXT, true);
        // A short text is padded to its drawn height, unless a display object follows, which then
        // sits right under the text.
        if (!content->displayObject && mainText->height() < mainTextMinHeight) mainText->setHeight(mainTextMinHeight);
    }
    // Y is the top of the next item. A text at 10 with height 60 starts it at 70; an empty text
    // leaves it at 10, so no gap shows.
    double Y = !mainText ? 0 : content->mainTXT.isEmpty() ? mainText->y() : mainText->y() + mainText->height();
    if (content->displayObject) {
        myDisplay = content->displayObject;
        myDisplay->setX(0);
        myDisplay->setY(Y);
        addChild(myDisplay.get());
        Y += myDisplay->height() + 10;
    }
    if (content->haveField) {
        try {
            layOutFields(*content->fieldDatas, Y);
        } catch (const rt::Error& e) {
            // What was laid out before the unknown kind stays.
            rt::Log::write(e.toString());
            // Leaving here skips the buttons and the new scroller, and contentBottom_ stays 0.
            return;
        }
        if (!field.empty()) Y += 10;
    }
    layOutButtons(*content, Y);
    if (!content->buttonList.empty()) Y += 20;

    // Takes back the 5 that the last layout cut from the area. H has to be read after this and
    // before the new cut below, or the visible height would shrink.
    if (maxAreaMC) resetArea();
    const double H = visibleHeight();
    const rt::Rectangle mask = visibleArea(H);
    if (maxAreaMC) maxAreaMC->setHeight(maxAreaMC->height() - 5);
    // Must be set before drawDragArea, which decides from it whether the content scrolls.
    contentBottom_ = Y;
    if (Y > H + 10)
        rt::trace(QStringLiteral("The menu had a scroller, so you are free to add extra area for scrolling."));
    const rt::Rectangle contentRect = drawDragArea(H);
    lastScrollY = 0;
    // The position is read before the new scroller takes over the column, and only if an earlier
    // scroller could have moved it.
    if (!content->resetScroll && scroll) lastScrollY = y();
    scroll = rt::make<ScrollQV>(this, mask, contentRect, false, false, content->resetScroll, false, false, 0);
    if (!content->resetScroll) {
        // lastScrollY is where the column stood, not an offset from the top of the visible area.
        scroll->setAbsolutePose(NAN, lastScrollY);
        scroll->stopFloat();
    }
    // Content up to 10 taller than the visible area still counts as fitting: with H = 400, a
    // height of 405 is locked in place and 420 scrolls.
    if (height() <= H + 10) {
        scroll->reset();
        scroll->lock(false);
    }
}

// The mask is in the coordinates of the column's parent. Its top is thisY and not y(), because y()
// changes as the column scrolls while the mask has to stay.
rt::Rectangle PopMenuContenDisplay::visibleArea(double H) const {
    const rt::Rectangle content = contentArea(H);
    return rt::Rectangle(x() + content.x, thisY, content.width, H);
}

// In the column's own coordinates, centred on x = 0 and wider than the area by edgeRoom on both
// sides: a width of 600 with a room of 20 runs from -320 to 320.
rt::Rectangle PopMenuContenDisplay::contentArea(double height) const {
    return rt::Rectangle(-areaW_ / 2 - edgeRoom, 0, areaW_ + 2 * edgeRoom, height);
}

rt::Rectangle PopMenuContenDisplay::drawDragArea(double H) {
    // A scrolling form keeps half a window of room under its last row, to lift a field above the
    // device's keyboard; a column of buttons and text ends at its last button.
    const bool scrolls = contentBottom_ > H + 10;
    // With H = 400 and contentBottom_ = 600 the content scrolls, as 600 > 410: the drag area is
    // 800 high when there are fields and 600 when there are none.
    placedHeight_ = scrolls ? contentBottom_ + H / 2 : contentBottom_;
    const rt::Rectangle area = contentArea(scrolls && !field.empty() ? placedHeight_ : contentBottom_);
    // An old rectangle left in place would still count in height() and could keep a shorter
    // content scrolling.
    graphics()->clear();
    graphics()->beginFill(0xFFFFFF, 0);
    graphics()->drawRect(area.x, area.y, area.width, area.height);
    graphics()->endFill();
    return area;
}

// The lists of d run in parallel, so those read for a kind must reach as far as fieldDefaults. Y
// comes back as the top of whatever follows the last field.
void PopMenuContenDisplay::layOutFields(const PopMenuFields& d, double& Y) {
    for (size_t i = 0; i < d.fieldDefaults.size(); ++i) {
        const uint32_t kind = d.popFieldType[i];
        rt::Ref<PopFieldInterface> widget;
        switch (kind) {
        case PopMenuFieldTypes::STRING:
        case PopMenuFieldTypes::CLICK:
        case PopMenuFieldTypes::PHONE:
        case PopMenuFieldTypes::RadioButton: {
            auto text = makeOf<PopField>(popFieldType);
            text->setUp(d.tagNames[i], d.fieldDefaults[i], d.keyBoards[i], d.isPassWorld[i], d.editable[i],
                        d.isArabic[i], d.numLines[i], d.backColor[i], d.languageDirection[i], d.maxCharacters[i],
                        d.fieldDefaultBooleans[i], false, false, QStringLiteral("default"));
            if (kind == PopMenuFieldTypes::CLICK || kind == PopMenuFieldTypes::RadioButton) {
                // The children get no mouse, so a tap anywhere on the field belongs to the field
                // as a whole and not to the text inside it.
                text->setMouseChildren(false);
                text->setMouseEnabled(true);
                text->setButtonMode(true);
                if (kind == PopMenuFieldTypes::CLICK)
                    Obj::setButton(text.get(), this, &PopMenuContenDisplay::clicableFieldSelects);
                else
                    Obj::setButton(text.get(), this, &PopMenuContenDisplay::radioTapped);
            }
            if (kind == PopMenuFieldTypes::PHONE) text->phoneControl = true;
            widget = text;
            break;
        }
        case PopMenuFieldTypes::DATE:
            rt::trace(QStringLiteral("add date input field"));
            widget = rt::make<PopFieldDate>(d.tagNames[i], d.fieldDefaultDate[i], d.isArabic[i],
                                            d.languageDirection[i], d.backColor[i]);
            break;
        case PopMenuFieldTypes::TIME:
            rt::trace(QStringLiteral("add Time input field"));
            widget = rt::make<PopFieldTime>(d.tagNames[i], d.fieldDefaultDate[i], d.isArabic[i],
                                            d.languageDirection[i], d.backColor[i]);
            break;
        default:
            // Caught in setUp, which ends the layout there.
            throw rt::Error(QStringLiteral("This is undefined type of PopMenuField"));
        }
        widget->setY(Y);
        addChild(widget.get());
        field.push_back(widget);
        // A field of height 60 placed at 100 puts the next one at 170.
        Y += widget->height() + 10;
    }
}

// Places every button on a line of its own first, then pulls it up into the open row if it belongs
// there and fits. buttonList keeps one entry per entry of the content, null where no button is
// made, so an index means the same in both lists.
void PopMenuContenDisplay::layOutButtons(const PopMenuContent& content, double& Y) {
    const double W = areaW_;
    uint32_t lastFrame = 0;
    int rowStart = -1;
    for (size_t i = 0; i < content.buttonList.size(); ++i) {
        const rt::Value& e = content.buttonList[i];
        // Null for a plain string, which therefore cannot share a row and closes an open one.
        const auto* data = e.as<PopButtonData>();
        if (e.isString() && e.toString().isEmpty()) {
            Y += 20;  // a spacer; the row stays open
            buttonList.push_back(nullptr);
            continue;
        }
        // A button of frame 0 is not drawn and takes no height, but PopMenu still finds it in the
        // content for the back key and the close mark.
        if (data && data->buttonFrame == 0) {
            buttonList.push_back(nullptr);
            continue;
        }
        auto button = makeOf<PopButton>(buttonFieldType);
        button->setY(Y + button->height() / 2);
        addChild(button.get());
        // A list of frames shorter than the buttons leaves the rest at 0.
        const uint32_t frame = i < content.buttonsInterface.size() ? content.buttonsInterface[i] : 0;
        button->setUp(PopMenuContent::titleOf(e), rt::Value(double(i)), frame, e,
                      data ? data->buttonImage : QString());
        Obj::setButton(button.get(), this, &PopMenuContenDisplay::buttonSelected);
        buttonList.push_back(button);
        // A button's y is its middle. It is set again because setUp may have changed the height.
        button->setY(Y + button->height() / 2);
        Y += button->height() + 10;

        const uint32_t myFrame = uint32_t(button->currentFrame());
        if (!data || !data->singleLine) {
            rowStart = -1;
        } else if (rowStart < 0 || (myFrame != lastFrame && !data->ignoreButtonFrameOnLining)) {
            // The button stays where it was stacked and becomes the first of a possible row.
            rowStart = int(i);
        } else {
            const double bw = button->width();
            const int n = int(i) - rowStart + 1;
            // All of the row is taken to be as wide as the newest button. With W = 600 and a width
            // of 190, a third button fits (570) and a fourth (760) starts the next row.
            if (bw * n >= W) {
                rowStart = int(i);
            } else {
                const double rowY = buttonList[size_t(rowStart)] ? buttonList[size_t(rowStart)]->y() : button->y();
                for (int k = 0; k < n; ++k) {
                    PopButton* b = buttonList[size_t(rowStart + k)].get();
                    // An empty slot inside the row still counts in n, so it leaves a gap.
                    if (!b) continue;
                    b->setY(rowY);
                    // Spreads the row from edge to edge: W = 600, a width of 190 and n = 3 give
                    // -205, 0 and 205. The row began at an earlier index, so n is at least 2 and
                    // the division is never by zero.
                    b->setX(-(W - bw) / 2 + (W - bw) / (n - 1) * k);
                }
                // Y returns to just below the row, giving up the line first used for this button
                // and the 20 of a spacer within the row.
                Y = rowY + button->height() / 2 + 10;
            }
        }
        lastFrame = myFrame;
    }
}

// Collects the values of all fields under their titles, so titles must differ for each value to
// keep its own key. PopMenu listens for this event, closes and passes the result on.
void PopMenuContenDisplay::buttonSelected(rt::MouseEvent& tap) {
    auto* button = tap.currentTargetAs<PopButton>();
    if (!button) return;
    auto values = rt::make<rt::Object>();
    for (const auto& f : field) values->set(f->title(), f->data());
    dispatchEvent(rt::make<PopMenuEvent>(PopMenuEvent::POP_BUTTON_SELECTED, button->ID, values, button->title));
}

// Reports the tapped field alone. PopMenu listens on the column for POP_BUTTON_SELECTED and not
// for this event, so the tap does not close the window.
void PopMenuContenDisplay::clicableFieldSelects(rt::MouseEvent& tap) {
    auto* tapped = tap.currentTargetAs<PopFieldInterface>();
    if (!tapped) return;
    auto values = rt::make<rt::Object>();
    values->set(tapped->title(), tapped->data());
    dispatchEvent(rt::make<PopMenuEvent>(PopMenuEvent::FIELD_SELECTED, rt::Value(tapped->title()), values,
                                         tapped->title(), true));
}

void PopMenuContenDisplay::radioTapped(rt::MouseEvent& tap) {
    // Nothing is reported here; the field's value is read when a button is tapped.
    if (auto* radio = tap.currentTargetAs<PopField>()) radio->switchRadioButton(&tap);
}

// Matches by title and changes values only, without a new layout. Titles that no field has are
// passed over, and of several fields with one title the first is updated.
void PopMenuContenDisplay::update(const rt::Ref<PopMenuFields>& fields) {
    if (!fields) return;
    for (size_t j = 0; j < fields->fieldDefaults.size(); ++j) {
        for (const auto& f : field) {
            if (f->title() != fields->tagNames[j]) continue;
            if (dynamic_cast<PopFieldDate*>(f.get())) {
                rt::trace(QStringLiteral("Update date"));
                const auto& date = fields->fieldDefaultDate[j];
                f->update(date ? rt::Value(date) : rt::Value::null());
            } else {
                const QString& text = fields->fieldDefaults[j];
                // A null text is passed on as null, which keeps it apart from an empty one.
                f->update(text.isNull() ? rt::Value::null() : rt::Value(text));
            }
            break;
        }
    }
}

// Null stands both for an unknown title and for a field that has no value, such as a time that
// cannot be read.
rt::Value PopMenuContenDisplay::getFieldValue(const QString& title) const {
    for (const auto& f : field)
        if (f->title() == title) return f->data();
    return rt::Value::null();
}

// PopMenu::growColumn calls this after changing the column's height. It may come before the first
// layout, so the top is taken here too.
void PopMenuContenDisplay::updateScrollheight() {
    takeTop();
    const double areaHeight = maxAreaMC ? maxAreaMC->height() : 0;
    rt::trace(QStringLiteral("myHieghtPlus : ") + rt::Value::numberToString(areaHeight) + u'+'
              + rt::Value::numberToString(stagePlusHaight) + u'+' + rt::Value::numberToString(myHieghtPlus));
    const rt::Rectangle mask = visibleArea(areaHeight + stagePlusHaight + myHieghtPlus);
    // The room under a scrolling content follows the new visible height: a content that fits now
    // must not scroll over room laid out for a smaller window.
    if (contentBottom_ > 0) drawDragArea(mask.height);
    scroll = rt::make<ScrollQV>(this, mask, contentArea(10), true, false, true, false, false, 0);
    // Read after the drag area is redrawn, since that rectangle counts in height(). A form ending
    // at 600 has an area of 800 in a window of 400; grown to 600, its area is 600 and the column
    // is locked.
    if (height() <= mask.height + 10) {
        scroll->reset();
        scroll->lock(false);
    }
}

RT_REGISTER_CLASS(PopMenuContenDisplay, "popForm.PopMenuContenDisplay", "rt.display.MovieClip")
