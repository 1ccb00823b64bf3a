#pragma once
// The shell's small elements on a device stage: made by class name from the shipped art, placed
// on a page of the page background, driven by frame ticks, taps and typing into the native
// editor, and drawn to pictures at either profile.
#include <gtest/gtest.h>

#include <QImage>

#include "Tolvar/FarsiInputCorrection.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/text/StageText.h"
#include "runtime/text/TextField.h"
#include "support/QStringPrinter.h"
#include "support/RootTestSupport.h"

namespace elementtest {

using roottest::tick;

struct ElementTest : ::testing::Test {
    rt::Ref<rt::Stage> stage;
    rt::Ref<rt::Sprite> page;

    void SetUp() override {
        rt::ArtLibrary::loadDefault();
        const QStringList problems = rt::ArtLibrary::errors().filter(QStringLiteral("shell.xml"));
        ASSERT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        useProfile(rt::DeviceProfile::iphone());
    }
    void TearDown() override {
        if (page) page->removeChildren();
        page = nullptr;
        stage = nullptr;
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
    }

    /// A fresh stage of that device with an empty page on it.
    void useProfile(const rt::DeviceProfile& profile) {
        if (page) page->removeChildren();
        stage = roottest::profileStage(profile);
        page = rt::make<rt::Sprite>();
        stage->addChild(page.get());
    }

    /// An instance of the class (or art variant) made as the art library makes it, off the stage.
    template <class T>
    static rt::Ref<T> made(const QString& className) {
        rt::Ref<rt::Object> o = rt::ClassRegistry::create(className);
        return rt::Ref<T>(dynamic_cast<T*>(o.get()));
    }
    /// The same, placed on the page at (x, y).
    template <class T>
    rt::Ref<T> placed(const QString& className, double x = 0, double y = 0) {
        auto element = made<T>(className);
        if (!element) return element;
        element->setX(x);
        element->setY(y);
        page->addChild(element.get());
        return element;
    }

    void key(unsigned keyCode, const QString& text = QString()) {
        const unsigned charCode = text.isEmpty() ? 0 : text[0].unicode();
        stage->sendKeyDown(keyCode, charCode, text);
        stage->sendKeyUp(keyCode, charCode, text);
    }
    /// Types into whatever editor has the keyboard, one key per character.
    void type(const QString& text) {
        for (QChar c : text) key(c.isLetter() && c.unicode() < 128 ? c.toUpper().unicode() : c.unicode(), QString(c));
    }
    /// The user taps the editor's shown text, types, and leaves the editor.
    void typeInto(FarsiInputCorrection& editor, const QString& text) {
        roottest::tap(editor.displayField());
        type(text);
        stage->setFocus(nullptr);
        tick();
    }

    QImage shot(const QString& name) {
        const QString path = QStringLiteral("/tmp/delmora-entry-") + name + QStringLiteral(".png");
        stage->writePNG(path);
        return stage->renderImage();
    }
};

}  // namespace elementtest
