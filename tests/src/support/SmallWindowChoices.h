#pragma once
// The choices of the small pop-up window, read and tapped by their captions, for served screen
// tests whose flows ask the user to pick from a list.
#include <QStringList>

#include "PopMenu2.h"
#include "Tolvar/Obj.h"
#include "popForm/PopButton.h"
#include "popForm/PopField.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuContenDisplay.h"
#include "src/support/ServedAppTestSupport.h"
#include "support/PopupTestSupport.h"
#include "support/RootTestSupport.h"

namespace apptest {

struct SmallWindowChoices {
    /// The small window's column while it shows a content.
    static PopMenuContenDisplay* smallColumn() {
        auto window = PopMenu2::ME2.lock();
        return window && PopMenu2::isOpen() ? Obj::findThisClass<PopMenuContenDisplay>(window.get(), true) : nullptr;
    }
    /// The small window's first text field (a list's search field), or none.
    static PopField* searchField() {
        if (PopMenuContenDisplay* column = smallColumn())
            for (const auto& f : column->getFields())
                if (auto* field = dynamic_cast<PopField*>(f.get())) return field;
        return nullptr;
    }
    /// The small window's text above its fields and choices.
    static QString smallWindowText() {
        auto window = PopMenu2::ME2.lock();
        return window && window->cashedContents ? window->cashedContents->mainTXT : QString();
    }
    /// The captions the small window shows, once it shows more than `atLeast`.
    static QStringList choices(int atLeast = 1) {
        QStringList out;
        settleUntil([&] {
            out.clear();
            if (PopMenuContenDisplay* column = smallColumn())
                for (PopButton* b : poptest::buttonsOf(*column)) out << b->title;
            return out.size() > atLeast;
        });
        return out;
    }
    /// Settles until the small window shows a button with that caption, and taps it.
    static bool tapChoice(const QString& title) {
        PopButton* button = nullptr;
        const bool shown = settleUntil([&] {
            PopMenuContenDisplay* column = smallColumn();
            button = column ? poptest::buttonTitled(*column, title) : nullptr;
            return button != nullptr;
        });
        if (!shown) return false;
        settle(15);  // the window settles before a tap reaches its rows
        if (PopMenuContenDisplay* column = smallColumn()) button = poptest::buttonTitled(*column, title);
        if (!button) return false;
        // A row below the screen's edge is out of the user's reach: a tap there would do nothing.
        const rt::Point centre = roottest::centreOf(button);
        if (!button->stage() || centre.y < 0 || centre.y > button->stage()->stageHeight()) {
            ADD_FAILURE() << "\"" << title.toStdString() << "\" lies outside the screen";
            return false;
        }
        roottest::tap(button);
        settle(4);
        return true;
    }
};

}  // namespace apptest
