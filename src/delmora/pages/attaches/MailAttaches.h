#pragma once
// The attachments of a letter as a list of rows (picture, name, date, creator, delete), with a
// hint when there are none. In an opened letter it is a tab: showing it loads the letter's
// attachments from the server, and its add button uploads a new file to the letter, after which
// the list loads again. Built without the add button it is the body of the composer's attachments
// pop-up, listing the composer's own list (AttachManager) without asking the server.
//
//   tab->setUp(area);
//   tab->setUp2(mail->letterGlobalCode(), mail->isDraftOf(position));
//   tab->setVisible(true);                 // every showing asks the server again
//
// The add button is offered only on a letter that takes new attachments (the position's own
// draft): on any other the server would refuse the file after the user had chosen it.
// A request that cannot reach the server shows the no-connection hint and goes again after 20
// seconds while the tab is shown; hiding the tab or taking it off the stage ends it.
#include <cmath>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class MouseEvent;
}
class DynamicLinks;
class GetLetterAttach;
class PreLoaderDM;

class MailAttaches : public rt::MovieClip {
    RT_OBJECT("delmora.pages.attaches::MailAttaches")
public:
    /// The tab made last.
    static rt::WeakRef<MailAttaches> ME;
    /// The width of the tab laid out last: new rows take it when their list's is not known.
    static double Width;

    explicit MailAttaches(bool showAttachButton = true);
    MailAttaches(const rt::Symbol* art, bool showAttachButton);
    ~MailAttaches() override;

    void setUp(const rt::Rectangle& area);
    /// The letter whose attachments the tab lists, and whether the user may add to them.
    void setUp2(const QString& code, bool mayAdd = true);
    /// Showing the tab loads its list from the server.
    void setVisible(bool value) override;
    /// Lists the attachment manager's list again.
    void refresh();
    /// Refreshes the tab made last.
    static void refreshLast();
    double height() const override { return Heigth; }

    rt::Ref<rt::MovieClip> bannerMC;
    rt::Ref<rt::MovieClip> hintMC;
    rt::Ref<rt::MovieClip> addMC;
    rt::Ref<PreLoaderDM> preLoaderMC;
    rt::Ref<DynamicLinks> attachList;
    bool dontShowAttachButton = false;
    rt::Ref<GetLetterAttach> service_attachLoader;
    QString letterCode;
    double Heigth = NAN;
    /// The letter shown takes new attachments.
    bool mayAddAttach = true;

private:
    /// The add button and its banner show: built with them, for a letter that takes new files.
    bool offersAdd() const { return !dontShowAttachButton && mayAddAttach; }
    /// Puts the list under the banner, or in its place when no add button is offered.
    void layOut();
    void beginWork();
    void attachListLoaded();
    void noNet();
    void addAttach(rt::MouseEvent& event);
    void onFileAttached();
    void unLoad();
    void showWork(bool busy);

    rt::Rectangle area_;
};
