#pragma once
// The contents tab of an opened letter: the sender with the picture, number and date, the subject,
// and the letter's body as a PDF under them, with a button that asks for the body again.
// Hiding the tab hides the body's native view with it.
#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class TextField;
}
class BodyDisplay;
class InboxModel;
class UserImage;

class MailContents : public rt::MovieClip {
    RT_OBJECT("delmora.pages::MailContents")
public:
    MailContents();
    explicit MailContents(const rt::Symbol* art);

    void setUp(const rt::Rectangle& area);
    void setUp2(const rt::Ref<InboxModel>& mail);
    void setVisible(bool value) override;
    /// The body again, past the stored copy.
    void reLoad();

    rt::Ref<BodyDisplay> mailBody;
    rt::Ref<rt::MovieClip> subjectContainerMC, dividerMC, rightTitleMC, senderTitleContainer, reloadMC;
    rt::Ref<rt::TextField> subjectTF, dateTF, letterNumTF, senderTF;
    rt::Ref<UserImage> userImage;
};
