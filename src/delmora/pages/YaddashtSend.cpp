/*
 * Switches a note entry row between typing and sending by showing either the button or the busy
 * indicator. setUp has to run before wait or reset, because it creates the indicator that both of
 * them use.
 */
#include "delmora/pages/YaddashtSend.h"

#include "FarsiInputCorrection.h"
#include "Lang.h"
#include "Obj.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "popForm/PopButton.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

YaddashtSend::YaddashtSend() : YaddashtSend(rt::Symbol::of<YaddashtSend>()) {}

YaddashtSend::YaddashtSend(const rt::Symbol* art) : rt::MovieClip(art) {
    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    inputTF = Obj::get<rt::TextField>(QStringLiteral("input_txt"), this);
    if (inputTF) inputTF->setText(QStringLiteral(""));
    sendBTN = Obj::get<PopButton>(QStringLiteral("send_btn"), this);
}

void YaddashtSend::setUp(const rt::Rectangle&) {
    sendBTN->setUp(Lang::t(QStringLiteral("new_yaddasht")), rt::Value(0), 1, rt::Value::null(), QString());
    // The indicator takes the button's place, centred where the button is.
    preLoaderMC = rt::make<PreLoaderDM>();
    preLoaderMC->setX(sendBTN->x());
    // Raised by half its own height: a button at y 100 and an indicator 40 high give y 80.
    preLoaderMC->setY(sendBTN->y() - preLoaderMC->height() / 2);
    FarsiInputCorrection::setUp(inputTF.get(), QString(), true, true, true, false, true, true, QStringLiteral("default"), nullptr);
    addChild(preLoaderMC.get());
    preLoaderMC->setVisible(false);
}

QString YaddashtSend::text() const { return inputTF->text(); }

void YaddashtSend::wait() {
    sendBTN->setVisible(false);
    preLoaderMC->setVisible(true);
}

void YaddashtSend::reset(bool clear) {
    sendBTN->setVisible(true);
    preLoaderMC->setVisible(false);
    if (clear) {
        inputTF->setText(QStringLiteral(""));
        // The CHANGE event is dispatched by hand so that whatever listens to the field learns that
        // its text was emptied.
        inputTF->dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE));
    }
}

RT_REGISTER_CLASS(YaddashtSend, "delmora.pages.YaddashtSend", "rt.display.MovieClip")
