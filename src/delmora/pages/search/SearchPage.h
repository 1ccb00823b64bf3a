#pragma once
// The letter search page: a two-segment switch between the simple and the advanced form, the
// form of the mode chosen, and under it the letters found, four at a time, or the words that
// nothing was found; a chosen letter opens. The mode used last is kept for the next visit while
// the program runs. More results are always asked of the form whose search made the list, even
// after a switch, so one list never mixes two queries.
//
// Leaving for one of the letters found keeps the page as it is (the form's values, the letters
// listed and how far the list was scrolled), and a back step from there finds it so; a search
// page reached any other way starts anew.
//
// Art: "button_container_mc" holding the PopButtons "simple_mc" and "advance_mc" (drawn left of
// the container, which stands at the page's right edge), a SimpleSearchInput, a FullSearchInput,
// a MailsList and "hint_mc", the nothing-found notice with its text field "hint_txt".
#include <memory>

#include "contents/displayPages/PageContentBaseClass.h"

namespace rt {
class MouseEvent;
class TextField;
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
    rt::Ref<rt::MovieClip> hintMC;
    rt::Ref<rt::TextField> hintTextTF;

    /// The form of the current mode.
    SearchForm* shownForm() const;
    /// Forgets a page kept for a back step to it (tests).
    static void forgetKeptPage();

private:
    void switchMode(rt::MouseEvent& event);
    void newListLoaded(SearchEvent& event);
    void getNextItems();
    void singleMailSelects(MailEvent& event);
    /// Shows the form of the current mode, with the list under it.
    void showMode();
    void placeList();
    void showNothingFound(bool shown);
    struct Kept;
    /// Keeps what the page shows for a back step to it; gives it back.
    void keep();
    void restore(const Kept& kept);

    /// The form whose first page made the list.
    rt::WeakRef<SearchForm> listSource_;
    static std::unique_ptr<Kept> kept_;
};
