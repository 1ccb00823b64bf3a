#pragma once
// One letter over the whole page area: the page of the record "single_mails", whose content is
// the letter's code. It shows the letter the box remembered (or fetches it), answers the refer
// and more buttons, and holds page changes while a tab other than the contents is shown: the
// first back press returns to the contents, the next leaves; any other change (a menu choice, a
// link) is carried out at once. A refresh keeps the tab.
#include <functional>

#include "contents/displayPages/PageContentBaseClass.h"

namespace rt {
class Event;
class MouseEvent;
}  // namespace rt
class AppEvent;
class GetInboxModel;
class InboxMenu1;
class InboxModel;
class MailEvent;
class OpenedMail;
class PreLoaderDM;

class SingleMail : public PageContentBaseClass {
    RT_OBJECT("delmora.pages::SingleMail")
public:
    SingleMail();
    explicit SingleMail(const rt::Symbol* art);

    void setUp(const rt::Ref<PageData>& pageData) override;
    void menuIsReady(MenuEvent& event) override;
    void setUp2(const rt::Ref<InboxModel>& mail);
    void func_moreOptionsOnThisMail(rt::MouseEvent* e = nullptr);
    void onDeleted();
    /// Whether the engine may leave the page for this change.
    void getPageControllPermition(AppEvent& event);

    /// The tab a new page starts with.
    static inline unsigned lastMode = 1;

    rt::Ref<OpenedMail> openMail;
    rt::Ref<PreLoaderDM> myPreLoader;
    QString letterCode;
    rt::Ref<GetInboxModel> service_getInboxModel;
    rt::Ref<InboxMenu1> myMenu;

private:
    void singleMailSelects(MailEvent& event);
    /// Back to the previous page once this page's letter is deleted.
    std::function<void()> deleteCallback();
    void inboxLoaded();
    void noNet();
    void unLoad();
    /// Leaves for the page before this one whatever tab is shown: the page's own departures
    /// (its letter deleted or not to be had) are not a user's back press.
    void leaveBack();

    bool leaving_ = false;
};
