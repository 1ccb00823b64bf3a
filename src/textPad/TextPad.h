#pragma once
// The multi-line text editor of the forms: the platform's native editor laid over a rectangle of
// the display list, under a small tool bar with larger-text, smaller-text and alignment buttons
// and one option button whose title and meaning the owner chooses. The font size (10 to 80) and
// the alignment are remembered on the device ("textPadDefaults") for every text pad.
//
//   auto pad = rt::make<TextPad>(rt::Rectangle(0, 0, 600, 400), Lang::t(u"stored_texts"_qs));
//   pad->addEventListener(rt::Event::CHANGE, this, &Form::textChanged);
//   pad->addEventListener(TextPadTopMenu::EVENT_USER_OPTION, this, &Form::offerStoredTexts);
//   page->addChild(pad.get());            // the editor is made once the pad is on the stage
//
// The editor shows only while the pad can be touched at its centre: a pop-up or anything else
// laid over the pad hides it within a frame. The text survives the pad leaving the stage.
#include <QString>

#include "runtime/core/Value.h"
#include "runtime/display/Rectangle.h"
#include "runtime/display/Sprite.h"

namespace rt {
class SharedObject;
class StageText;
}  // namespace rt
class TextPadTopMenu;

class TextPad : public rt::Sprite {
    RT_OBJECT("textPad::TextPad")
public:
    /// Only the rectangle's size is used: the owner places the pad.
    explicit TextPad(const rt::Rectangle& area, const QString& optionTitle = QString());

    static double mySize;
    static QString myAlign;
    /// The store of the size and the alignment.
    static rt::Ref<rt::SharedObject> myCash();

    rt::Rectangle myArea;
    rt::Ref<rt::StageText> textArea;
    rt::Ref<TextPadTopMenu> topMenu;
    QString cash_size = QStringLiteral("mySize");
    QString cashed_align = QStringLiteral("myAlign");

    /// Room between the pad's sides and its text, as the one-line form fields keep inside theirs.
    static constexpr double innerMargin = 16;

    void setVisible(bool on) override;
    /// The editor's text, every carriage return read as a line feed (off the stage: the text it
    /// will show when it comes back).
    QString text() const;
    /// Puts the text into the editor (kept for it while there is none) and reports a change.
    void setText(const QString& text);

private:
    void decreaseSize();
    void switchAlign();
    void increasSize();
    void controllStage();
    void setUp();
    void dispatchChangeEvent();
    void unLoad();
    void reposeTextArea();
    void applySize();
    void store(const QString& key, const rt::Value& value);

    // The text of an editor that was dropped when the pad left the stage, for the next one.
    QString keptText_;
};
