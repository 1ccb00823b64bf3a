/*
 * Fills and lays out the contents tab from named children of its artwork. The constructor finds
 * those children, setUp fits them to an area and setUp2 puts a letter into them. The body display
 * does its own loading; this class passes it the area, the letter, reload clicks and the
 * visibility.
 */
#include "delmora/pages/MailContents.h"

#include "Obj.h"
#include "TextPutter.h"
#include "UnicodeStatic.h"
#include "delmora/displayElements/UserImage.h"
#include "delmora/pages/BodyDisplay.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "webService/types/InboxModel.h"

MailContents::MailContents() : MailContents(rt::Symbol::of<MailContents>()) {}

MailContents::MailContents(const rt::Symbol* art) : rt::MovieClip(art) {
    mailBody = Obj::get<BodyDisplay>(QStringLiteral("body_mc"), this);
    // The clip and the text field inside it share one name, so the field must be looked up within
    // the clip.
    subjectContainerMC = Obj::get<rt::MovieClip>(QStringLiteral("subject_txt"), this);
    subjectTF = Obj::get<rt::TextField>(QStringLiteral("subject_txt"), subjectContainerMC.get());
    dividerMC = Obj::get<rt::MovieClip>(QStringLiteral("divider_mc"), this);
    dateTF = Obj::get<rt::TextField>(QStringLiteral("date_txt"), this);
    letterNumTF = Obj::get<rt::TextField>(QStringLiteral("numb_txt"), this);
    rightTitleMC = Obj::get<rt::MovieClip>(QStringLiteral("right_title_mc"), this);
    senderTitleContainer = Obj::get<rt::MovieClip>(QStringLiteral("sender_txt"), rightTitleMC.get());
    senderTF = Obj::get<rt::TextField>(QStringLiteral("sender_txt"), senderTitleContainer.get());
    reloadMC = Obj::get<rt::MovieClip>(QStringLiteral("reLoad_mc"), this);
    userImage = Obj::findThisClass<UserImage>(this, true);
    reloadMC->setButtonMode(true);
    reloadMC->addEventListener(rt::MouseEvent::CLICK, this, &MailContents::reLoad);
}

// The title clip moves to the right edge, and its sender field grows by the same distance while
// the field's container shifts back by it. With the clip at 500 and the right edge at 600, d is
// 100: the field is 100 wider and starts 100 further left inside the clip. A second call with the
// same area gives d = 0 and changes nothing there.
void MailContents::setUp(const rt::Rectangle& area) {
    const rt::Rectangle r = area;
    const double old = rightTitleMC->x();
    subjectTF->setWidth(r.width - 10 - subjectContainerMC->x());
    dividerMC->setWidth(r.width - 2 * dividerMC->x());
    rightTitleMC->setX(r.right());
    const double d = r.right() - old;
    senderTF->setWidth(senderTF->width() + d);
    senderTitleContainer->setX(senderTitleContainer->x() - d);
    // The body takes what is left below its own top: height 800 with y 200 leaves 600.
    mailBody->setUp(rt::Rectangle(mailBody->x(), mailBody->y(), r.width, r.height - mailBody->y()));
}

void MailContents::setUp2(const rt::Ref<InboxModel>& mail) {
    mailBody->setUp2(mail, true);
    userImage->load(mail->imageURL());
    TextPutter::OnButton(subjectTF.get(), mail->Subject, true, false, false, false, 1, true);
    TextPutter::onStaticArea(senderTF.get(), mail->ReferContactNameSender, true, false, false, 0, false);
    // Number and date read in Persian digits, as on the letter's row.
    dateTF->setText(UnicodeStatic::arabicNumber(mail->ReceivedDateTimeStandard.isNull() ? QString() : mail->ReceivedDateTimeStandard));
    // Only a null number falls back to the letter's id; an empty one is shown empty.
    letterNumTF->setText(UnicodeStatic::arabicNumber(mail->LetterNumber.isNull() ? QString::number(mail->LetterId) : mail->LetterNumber));
}

void MailContents::setVisible(bool value) {
    rt::MovieClip::setVisible(value);
    if (mailBody) mailBody->hide = !value;
}

void MailContents::reLoad() { mailBody->reLoad(); }

RT_REGISTER_CLASS(MailContents, "delmora.pages.MailContents", "rt.display.MovieClip")
