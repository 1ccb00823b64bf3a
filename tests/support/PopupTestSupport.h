#pragma once
// Driving pop-up windows and their forms in tests: the shipped art on a stage of a device
// profile, typing into a field through the native editor as a user does, and finding a window's
// buttons and fields by caption or title.
//
//   struct MyTest : poptest::PopupTest {};
//   TEST_F(MyTest, Something) {
//       auto window = makeWindow(u"PopMenu3"_qs);
//       window->popUp2(title, nullptr, content);
//       roottest::tick(10);
//       typeInto(field->textField(), u"سلام"_qs);
//   }
#include <gtest/gtest.h>

#include "popForm/PopButton.h"
#include "popForm/PopField.h"
#include "popForm/PopMenu.h"
#include "popForm/PopMenuContenDisplay.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/text/TextField.h"
#include "support/QStringPrinter.h"
#include "support/RootTestSupport.h"

namespace poptest {

/// The back and no texts of the shipped language file.
inline QString backTitle() { return QString::fromUtf8("بازگشت"); }
inline QString noTitle() { return QString::fromUtf8("خیر"); }

/// Presses and releases one key on the stage (the native editor takes it when it has focus).
inline void key(rt::Stage* stage, unsigned keyCode, const QString& text = QString()) {
    const unsigned charCode = text.isEmpty() ? 0 : text[0].unicode();
    stage->sendKeyDown(keyCode, charCode, text);
    stage->sendKeyUp(keyCode, charCode, text);
}

/// The key code a keyboard sends with the character: letters by their capital, the full stop as
/// the period key (its character code is the Delete key's code), others by their character code.
inline unsigned keyCodeOf(QChar c) {
    if (c == QLatin1Char('.')) return 190;
    return c.isLetter() && c.unicode() < 128 ? c.toUpper().unicode() : c.unicode();
}

/// Taps the field (which opens the native editor over it), erases what it holds and types the
/// text, leaving the editor open: the next tap elsewhere ends the edit, as a user's does.
inline void tapAndType(rt::TextField* field, const QString& text) {
    rt::Stage* stage = field->stage();
    ASSERT_TRUE(stage) << "the field is not on the stage";
    roottest::tap(field);
    for (qsizetype i = field->text().size(); i > 0; --i) key(stage, rt::Keyboard::BACKSPACE);
    for (QChar c : text) key(stage, keyCodeOf(c), QString(c));
}

/// Taps the field, erases what it holds, types the text and leaves the editor.
inline void typeInto(rt::TextField* field, const QString& text) {
    tapAndType(field, text);
    if (rt::Stage* stage = field->stage()) stage->setFocus(nullptr);
    roottest::tick();
}

/// The buttons a window's column shows, in content order (nulls left out).
inline std::vector<PopButton*> buttonsOf(const PopMenuContenDisplay& column) {
    std::vector<PopButton*> out;
    for (const auto& b : column.buttonList)
        if (b) out.push_back(b.get());
    return out;
}

/// The shown button with that caption; null when none.
inline PopButton* buttonTitled(const PopMenuContenDisplay& column, const QString& title) {
    for (PopButton* b : buttonsOf(column))
        if (b->title == title) return b;
    return nullptr;
}

/// The results a window reported on its dispatcher, in order, as "type:title".
struct Heard {
    QStringList events;
    std::vector<rt::Ref<PopMenuEvent>> results;
    void listen(rt::EventDispatcher* dispatcher) {
        for (const QString& type : {PopMenuEvent::POP_SHOWS, PopMenuEvent::POP_CLOSED, PopMenuEvent::POP_BUTTON_SELECTED})
            dispatcher->addEventListener(type, [this](rt::Event& e) {
                auto& pop = static_cast<PopMenuEvent&>(e);
                events << e.type() + u':' + pop.buttonTitle;
                if (e.type() == PopMenuEvent::POP_BUTTON_SELECTED) results.emplace_back(&pop);
            });
    }
    int count(const QString& type) const {
        int n = 0;
        for (const QString& e : events)
            if (e.startsWith(type + u':')) ++n;
        return n;
    }
};

/// The shipped art on a stage of the device profile (the phone unless `useProfile` picks another).
struct PopupTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(rt::ArtLibrary::loadDefault());
        useProfile(rt::DeviceProfile::iphone());
        PopMenu::backEnable(backTitle());
        PopMenu::staticCanselEnabled({backTitle(), noTitle()});
    }
    void TearDown() override {
        for (const auto& w : windows_) w->close();
        roottest::tick(4);
        windows_.clear();
        stage = nullptr;
        PopMenu::backEnable(QString());
        PopMenu::staticCanselEnabled({});
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
    }
    void useProfile(const rt::DeviceProfile& profile) { stage = roottest::profileStage(profile); }
    /// A window of that library class, on the stage at the centre of the design width.
    template <class W = PopMenu>
    rt::Ref<W> makeWindow(const QString& className) {
        rt::Ref<W> window = rt::ClassRegistry::create(className).cast<W>();
        EXPECT_TRUE(window) << className.toStdString();
        if (!window) return nullptr;
        window->setX(384);
        stage->addChild(window.get());
        windows_.push_back(window);
        return window;
    }

    rt::Ref<rt::Stage> stage;

private:
    std::vector<rt::Ref<PopMenu>> windows_;
};

}  // namespace poptest
