/*
 * Passes text and options to TextPutter for the single field chosen at construction. setUp lays it
 * out as one line and setUpMultiline as a wrapped area, and both write to myText, so the latest
 * call decides what is shown.
 */
#include "appManager/displayContentElemets/TitleText.h"

#include "Tolvar/Obj.h"
#include "Tolvar/TextPutter.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextField.h"

TitleText::TitleText() : TitleText(rt::Symbol::of<TitleText>()) {}

TitleText::TitleText(const rt::Symbol* art) : rt::MovieClip(art) {
    test_text_txt = Obj::get<rt::TextField>(QStringLiteral("test_text_txt"), this);
    text_txt = Obj::get<rt::TextField>(QStringLiteral("text_txt"), this);
    title_mc = Obj::get<rt::TextField>(QStringLiteral("title_mc"), this);
    total_mc = Obj::get<rt::TextField>(QStringLiteral("total_mc"), this);
    // The named field wins; the search runs only when the art has no text_txt.
    myText = text_txt ? text_txt : rt::Ref<rt::TextField>(Obj::findThisClass<rt::TextField>(this));
    if (!myText) {
        rt::Log::write(QStringLiteral("TitleText: the art of %1 holds no text field").arg(rt::ArtLibrary::classNameOf(this)));
        return;
    }
    myText->setMultiline(false);
    // Removes the sample text of the art, so text() is empty until the first set-up.
    myText->setText(QString());
}

void TitleText::setWidth(double width) {
    if (myText) myText->setWidth(width);
}

void TitleText::setUp(const QString& text, bool arabicText, bool splitIfToLong, uint32_t resolution,
                      bool replaceByBitmap) {
    TextPutter::OnButton(myText.get(), text, arabicText, replaceByBitmap, true, false, resolution, splitIfToLong);
}

void TitleText::setUpMultiline(const QString& text, bool shape, uint32_t resolution) {
    TextPutter::onTextArea(myText.get(), text, shape, true, false, resolution, true, false, -1, false, 0);
}

QString TitleText::text() const { return myText ? myText->text() : QString(); }

// Goes through the virtual setUp with its default options, so a subclass's version runs and
// options from an earlier call are not remembered.
void TitleText::setText(const QString& text) { setUp(text); }

// Call this before setUp when the label becomes a picture, as only the field is recoloured.
void TitleText::color(uint32_t colorNum) {
    rt::trace(QStringLiteral("The color is : ") + QString::number(colorNum));
    if (myText) myText->setTextColor(colorNum);
}

RT_REGISTER_CLASS(TitleText, "appManager.displayContentElemets.TitleText", "rt.display.MovieClip")
