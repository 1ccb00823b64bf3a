#include "delmora/fax/FaxPage.h"

#include "FarsiInputCorrection.h"
#include "Lang.h"
#include "Obj.h"
#include "TextPutter.h"
#include "popForm/PopButton.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextConstants.h"
#include "runtime/text/TextField.h"

namespace {

/// The text field inside the clip of the same name.
rt::TextField* fieldIn(const QString& name, rt::DisplayObjectContainer* form) {
    auto* holder = Obj::get<rt::MovieClip>(name, form);
    return holder ? Obj::get<rt::TextField>(name, holder) : nullptr;
}

}  // namespace

FaxPage::FaxPage(const QString& title, const QString& numbers, bool sendAttachment, std::function<void()> onDone_,
                 std::function<void()> onFaild_)
    : FaxPage(rt::Symbol::of<FaxPage>(), title, numbers, sendAttachment, std::move(onDone_), std::move(onFaild_)) {}

FaxPage::FaxPage(const rt::Symbol* art, const QString& title, const QString& numbers, bool sendAttachment_,
                 std::function<void()> onDone_, std::function<void()> onFaild_)
    : rt::MovieClip(art), onDone(std::move(onDone_)), onFaild(std::move(onFaild_)) {
    letterTitleTF = fieldIn(QStringLiteral("mail_title_txt"), this);
    numbersTF = Obj::get<rt::TextField>(QStringLiteral("numbers_txt"), this);
    submitMC = Obj::get<PopButton>(QStringLiteral("add_mc"), this);
    canselMC = Obj::get<PopButton>(QStringLiteral("cansel_mc"), this);
    sendAttachMC = Obj::get<rt::MovieClip>(QStringLiteral("check_mc"), this);

    letterTitleTF->setText(title);
    numbersTF->setText(numbers);
    // The two labels say what the box and the check box are for.
    if (rt::TextField* label = fieldIn(QStringLiteral("numbers_label_txt"), this))
        TextPutter::OnButton(label, Lang::t(QStringLiteral("fax_numbers")), true);
    if (rt::TextField* label = fieldIn(QStringLiteral("check_label_txt"), this))
        TextPutter::OnButton(label, Lang::t(QStringLiteral("fax_with_attachments")), true);
    // The keyboard of digits and punctuation: a keypad of digits alone has no comma to put
    // between two numbers, nor the dash or plus sign a fax number may hold.
    FarsiInputCorrection::setUp(numbersTF.get(), rt::SoftKeyboardType::PUNCTUATION, false, true, false, false, true, true,
                                QStringLiteral("default"), nullptr);

    submitMC->setUp(Lang::t(QStringLiteral("send_fax")), rt::Value(0), 1);
    submitMC->addEventListener(rt::MouseEvent::CLICK, this, &FaxPage::submit);
    canselMC->setUp(Lang::t(QStringLiteral("back")), rt::Value(0), 1);
    canselMC->addEventListener(rt::MouseEvent::CLICK, this, &FaxPage::cansel);

    sendAttachMC->gotoAndStop(sendAttachment_ ? 2 : 1);
    sendAttachMC->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &FaxPage::toggle);
}

QString FaxPage::number() const { return numbersTF->text(); }

bool FaxPage::sendAttachment() const { return sendAttachMC->currentFrame() != 1; }

void FaxPage::toggle() { sendAttachMC->gotoAndStop(sendAttachMC->currentFrame() == 1 ? 2 : 1); }

void FaxPage::submit() {
    // Sending may put a new form in the window in this one's place.
    rt::Ref<FaxPage> keep(this);
    if (onDone) onDone();
}

void FaxPage::cansel() {
    rt::Ref<FaxPage> keep(this);
    if (onFaild) onFaild();
}

RT_REGISTER_CLASS(FaxPage, "delmora.fax.FaxPage", "rt.display.MovieClip")
