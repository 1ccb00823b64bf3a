#pragma once
// The letter search page: a two-segment switch between the simple and the advanced form, the
// form of the mode chosen, and under it the letters found, four at a time; a chosen letter
// opens. The mode used last is kept for the next visit while the program runs. More results are
// always asked of the form whose search made the list, even after a switch, so one list never
// mixes two queries.
//
// Art: "button_container_mc" holding the PopButtons "simple_mc" and "advance_mc" (drawn left of
// the container, which stands at the page's right edge), a SimpleSearchInput, a FullSearchInput
// and a MailsList.
#include "contents/displayPages/PageContentBaseClass.h"

namespace rt {
class MouseEvent;
}
class FullSearchInput;
class MailEvent;
class MailsList;
class PopButton;
class SearchEvent;
class SearchForm;
class SimpleSearchInput;

class SearchPage : public PageContentBaseClass {
    RT_OBJECT("delmora.pages.search::SearchPage")
public:
    SearchPage();
    explicit SearchPage(const rt::Symbol* art);
    ~SearchPage() override;

    void setUp(const rt::Ref<PageData>& pageData = nullptr) override;

    /// 0 simple, 1 advanced.
    static inline unsigned lastSearchMode = 0;

    rt::Ref<rt::MovieClip> buttonContainerMC;
    rt::Ref<PopButton> simpleButtonMC;
    rt::Ref<PopButton> advancedButtonMC;
    rt::Ref<SimpleSearchInput> searchFieldSimple;
    rt::Ref<FullSearchInput> searchFieldFull;
    rt::Ref<MailsList> mailList;

    /// The form of the current mode.
    SearchForm* shownForm() const;

private:
    void switchMode(rt::MouseEvent& event);
    void newListLoaded(SearchEvent& event);
    void getNextItems();
    void singleMailSelects(MailEvent& event);
    void placeList();

    /// The form whose first page made the list.
    rt::WeakRef<SearchForm> listSource_;
};
