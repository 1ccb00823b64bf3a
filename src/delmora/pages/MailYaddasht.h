#pragma once
// The notes tab of an opened letter: the letter's notes, each drawn once into a bitmap by the
// hidden card and stacked in a kinetic list that draws more as its end comes into view, and the
// row that sends a new note, after which the letter is fetched again to show the new list. A
// failed fetch is repeated every 20 seconds while the tab is on the stage.
//
//   notes->setUp(area);
//   notes->setUp2(mail->Response, mail->letterGlobalCode());
//   notes->setVisible(true);        // fetches the letter's notes again
#include "runtime/core/Array.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

class AddLetterResponseReq;
class GetInboxModel;
class ScrollQV;
class YaddashtSend;
class YaddashtText;

class MailYaddasht : public rt::MovieClip {
    RT_OBJECT("delmora.pages::MailYaddasht")
public:
    MailYaddasht();
    explicit MailYaddasht(const rt::Symbol* art);

    void setUp(const rt::Rectangle& area);
    /// The notes of a letter (null or empty for none); a null letter code keeps the current one.
    /// A hidden tab lays its notes out when it is shown.
    void setUp2(const rt::Ref<rt::Array>& notes, const QString& letterCode = QString());
    /// Showing the tab fetches the letter's notes again; hiding only hides it.
    void setVisible(bool value) override;

    rt::Ref<rt::MovieClip> bannerMC;
    rt::Ref<rt::MovieClip> titleMC;
    rt::Ref<rt::MovieClip> listMC;
    rt::Ref<YaddashtText> yaddashtCreator;
    rt::Ref<YaddashtSend> yaddashtSender;
    rt::Ref<ScrollQV> listScrollQV;
    rt::Rectangle listRect;
    rt::Rectangle myAreaRect;
    rt::Ref<rt::Array> myListA;
    unsigned lastLinkI = 0;
    rt::Ref<rt::MovieClip> detector;
    rt::Ref<AddLetterResponseReq> service_addLetterResponse;
    rt::Ref<GetInboxModel> service_getInboxModel;
    QString myLetterCode;

private:
    void createList();
    void controllLinkList();
    void createOneLink();
    void sendNewYaddasht();
    void onYaddashtSent();
    void noNet();
    void reloadYaddashts();
    void yaddashLoaded();
    void cannotLoadYaddashs();
    void unLoad();
    void unLoad2();

    bool listDue_ = false;  // notes given while hidden, laid out when shown
};
