/*
 * Builds a form row for a given width and reports an animated height, by which forms stack their
 * rows. setUp places the parts and ends in setText, which passes the text to the editor of an
 * input row or lays it out on a display row, to scroll or to grow. Edits return through the
 * field's CHANGE listener, which refreshes lastText before the row sends its own CHANGE.
 * Separately, a frame listener moves alpha and sinVal towards the state in isHidden, and height()
 * derives the reported height from sinVal.
 */
#include "InsertText.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "Tolvar/DevicePrefrence.h"
#include "Tolvar/FarsiInputCorrection.h"
#include "Tolvar/Obj.h"
#include "Tolvar/ScrollQV.h"
#include "Tolvar/TextPutter.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextField.h"

namespace {
// The collapse follows (1 - cos(phase * this)) / 2; kept as the rows always used it, so that a
// fully shown row measures a hair under its full height.
constexpr double halfTurn = 3.1415;
}  // namespace

InsertText::InsertText() : InsertText(rt::Symbol::of<InsertText>()) {}

InsertText::InsertText(const rt::Symbol* art) : rt::MovieClip(art) {
    titleMC = rt::Symbol::part<rt::MovieClip>(this, QStringLiteral("title_txt"));
    contentMC = rt::Symbol::part<rt::MovieClip>(this, QStringLiteral("content_txt"));
    titleTF = titleMC ? Obj::get<rt::TextField>(QStringLiteral("title_txt"), titleMC.get()) : nullptr;
    contentTF = contentMC ? Obj::get<rt::TextField>(QStringLiteral("content_txt"), contentMC.get()) : nullptr;
    devider = Obj::get(QStringLiteral("devider_mc"), this);

    // The content moves inside a holder of its own: the scroller puts its presses on the holder,
    // not on the row, so that only the owner's press listeners lock the text; and the container
    // stands where the content was drawn, which is the corner of the scroller's window.
    scrollHolderMC = rt::make<rt::MovieClip>();
    scrollContainerMC = rt::make<rt::MovieClip>();
    addChild(scrollHolderMC.get());
    scrollHolderMC->addChild(scrollContainerMC.get());
    // The container takes the content's place and the content moves to the container's origin, so
    // nothing shifts on screen: content at (20, 5) becomes (0, 0) inside a container at (20, 5).
    if (contentMC) {
        scrollContainerMC->setX(contentMC->x());
        scrollContainerMC->setY(contentMC->y());
        contentMC->setX(0);
        contentMC->setY(0);
        scrollContainerMC->addChild(contentMC.get());
    }

    // The base class has to measure the art here: this class's own height() scales myHeight, which
    // is still 0.
    myHeight = myHeight0 = rt::MovieClip::height();
    if (contentTF) {
        contentTF->setText(QStringLiteral("-"));
        contentHight0 = contentTF->textHeight();
    }
    addEventListener(rt::Event::ENTER_FRAME, this, &InsertText::everyFrame);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &InsertText::unLoad);
}

void InsertText::setUp(const QString& title, const QString& text, double width, bool input,
                       const Buttons& leftButtons, bool contentScroll, bool isHidden, const Buttons& rightButtons) {
    this->isHidden = isHidden;
    this->contentScroll = contentScroll;
    controllHiddedMenu(true);
    if (devider) {
        devider->setX(0);
        devider->setWidth(width);
    }
    const double titleHeight = titleMC ? titleMC->height() : 0;
    double remainder = width;
    // remainder is the width left over beside the left buttons. With width 600, two buttons 40
    // wide stand at x 0 and 42 and leave 516.
    for (const auto& button : leftButtons) {
        addChild(button.get());
        button->setX(width - remainder);
        button->setY(margin + (titleHeight - button->height()) / 2);
        remainder -= button->width() + deltaButtons;
    }
    double offset = 0;
    for (const auto& button : rightButtons) {
        addChild(button.get());
        offset += button->width() + deltaButtons;
        button->setY(margin + (titleHeight - button->height()) / 2);
        button->setX(width - offset);
    }
    if (!titleTF || !contentTF) {
        rt::Log::write(QStringLiteral("InsertText: the art lacks its title or content field"));
        return;
    }
    // The title is written first because the content's width depends on its measured text. With
    // width 600, one left button 40 wide, no right ones and a title text 100 wide, the content
    // starts at 42 and gets 558 - 100 - 10 = 448.
    TextPutter::OnButton(titleTF.get(), title, true, true, false, false, 0, false);
    contentTF->setSelectable(input);
    contentTF->setX(width - remainder);
    contentTF->setWidth(remainder - titleTF->textWidth() - deltaW - offset);
    titleMC->setX(width - titleMC->width() - deltaW - offset + deltaW / 2);

    this->input = input;
    if (input) {
        contentTF->setText(QString());
        myKeyBoard = FarsiInputCorrection::setUp(contentTF.get(), QStringLiteral("default"), true, true, false, false,
                                                 true, true, QStringLiteral("default"), nullptr);
        contentTF->removeEventListener(rt::Event::CHANGE, this, &InsertText::updateMyText);
        contentTF->addEventListener(rt::Event::CHANGE, this, &InsertText::updateMyText);
    } else {
        // Measured once the field has its width but before the new text goes in, so that a long
        // text scrolls inside this window instead of enlarging it.
        scrollRectArea = scrollContainerMC->getBounds(this);
    }
    setText(text);
}

void InsertText::setText(const QString& text) {
    // A scroller made earlier is reused. A growing row, or an input row that never had a window,
    // passes through the trace and still gets its text below.
    if (contentScrollerQV) {
        contentScrollerQV->reset();
    } else if (scrollRectArea && contentScroll) {
        contentScrollerQV = rt::make<ScrollQV>(scrollContainerMC.get(), *scrollRectArea, std::nullopt, true, true, false,
                                               false, false, 0);
    } else {
        rt::trace(QStringLiteral("Un able to draw text on text area"));
    }
    lastText = text;  // a null text is the empty text here
    if (contentTF) {
        if (input) {
            contentTF->setText(text);
            contentTF->dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE));
        } else {
            TextPutter::onTextArea(contentTF.get(), text, true, true, false, 0, false, false, -1, false, 0);
            // Only the height beyond one line, measured with the dash in the constructor, is
            // added: with myHeight0 60, contentHight0 20 and a text 80 high, the row becomes 120
            // high.
            if (!contentScroll) myHeight = myHeight0 + contentTF->textHeight() - contentHight0;
        }
    }
    if (devider) devider->setY(myHeight);
    if (lockTheScroll) lockScroller();
}

void InsertText::activeKeyBoard() {
    if (input && myKeyBoard) myKeyBoard->focuseOnStageText();
}

// Calls add up: each moves title and content down and raises myHeight0 by twice the margin, 50 for
// the default 25. Buttons already placed stay put, so call it before setUp, which reads margin for
// them.
void InsertText::acitavateMargine(double margin) {
    if (DevicePrefrence::isTablet() && !Constants::debug_is_not_tablet) return;
    this->margin = margin;
    if (titleMC) titleMC->setY(titleMC->y() + margin);
    scrollContainerMC->setY(scrollContainerMC->y() + margin);
    myHeight0 += 2 * margin;
    myHeight = myHeight0;
    if (devider) devider->setY(myHeight0);
}

// For a row 100 high, sinVal 0.2 gives about 9.5, 0.5 about 50 and 1 practically 100.
double InsertText::height() const { return myHeight * (1 - std::cos(sinVal * halfTurn)) / 2; }

// A listener may be added before the scroller exists; the flag remembers it, and setText applies
// the lock once it has made the scroller.
void InsertText::listenerAdded(const QString& type, bool useCapture) {
    if (!type.toLower().contains(QLatin1String("mouse"))) return;
    lockTheScroll = true;
    if (contentScrollerQV) lockScroller();
}

void InsertText::lockScroller() {
    contentScrollerQV->reset();
    contentScrollerQV->lock(false);
}

void InsertText::updateMyText() {
    lastText = contentTF->text();
    dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE));
}

void InsertText::controllHiddedMenu(bool fromSetUp) {
    if (isHidden) {
        setMouseEnabled(false);
        setMouseChildren(false);
        // The row turns invisible only on a tick that finds alpha already at 0, so the fade is
        // drawn to its end. The collapse steps separately through sinVal.
        if (alpha() > 0) setAlpha(std::max(0.0, alpha() - alphaSpeed));
        else setVisible(false);
        if (sinVal > 0) sinVal = std::max(0.0, sinVal - sinSpeed);
        if (fromSetUp) {
            sinVal = 0;
            setAlpha(0);
            setVisible(false);
        }
    } else {
        setVisible(true);
        setMouseEnabled(true);
        setMouseChildren(true);
        setAlpha(std::min(1.0, alpha() + alphaSpeed));
        if (sinVal < 1) sinVal = std::min(1.0, sinVal + sinSpeed);
    }
}

// From here on no tick moves the animation, so hide() and show() change only the flag.
void InsertText::unLoad() { removeEventListener(rt::Event::ENTER_FRAME, this, &InsertText::everyFrame); }

RT_REGISTER_CLASS(InsertText, "delmora.displayElements.InsertText", "rt.display.MovieClip")
