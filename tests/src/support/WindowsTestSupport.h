#pragma once
// The application's two pop-up windows for tests that need them without the whole application:
// made from the shipped art, on a stage of their own, with the shipped texts and the back and
// cancel titles the main class sets.
//
//   static popuptest::AppWindows windows;   // e.g. in a suite's set-up
#include "Lang.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"

namespace popuptest {

struct AppWindows {
    AppWindows() {
        rt::ArtLibrary::loadDefault();
        Lang::load(QStringLiteral("Data/language.xml"));
        PopMenu::backEnable(Lang::t(QStringLiteral("back")));
        PopMenu::staticCanselEnabled({Lang::t(QStringLiteral("back")), Lang::t(QStringLiteral("no"))});
        stage = rt::make<rt::Stage>();
        stage->setDesignSize(768, 1024);
        large = rt::ClassRegistry::create(QStringLiteral("PopMenu1")).cast<PopMenu1>();
        small = rt::ClassRegistry::create(QStringLiteral("PopMenu2")).cast<PopMenu2>();
        for (PopMenu* w : {static_cast<PopMenu*>(large.get()), static_cast<PopMenu*>(small.get())}) {
            w->setX(384);
            stage->addChild(w);
        }
    }
    ~AppWindows() {
        for (PopMenu* w : {static_cast<PopMenu*>(large.get()), static_cast<PopMenu*>(small.get())}) {
            w->close();
            stage->removeChild(w);
        }
    }
    rt::Ref<rt::Stage> stage;
    rt::Ref<PopMenu1> large;
    rt::Ref<PopMenu2> small;
};

}  // namespace popuptest
