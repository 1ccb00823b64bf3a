#pragma once
// The simple search form: one text row that the server matches against the letters' subjects,
// numbers and people, and a search button. An empty row searches nothing; a row of spaces is
// searched. Showing the form brings the keyboard up for its row.
//
// Art: "f_subject_mc" (a NewMailField) and what every search form has (see SearchForm.h).
#include "delmora/pages/search/SearchForm.h"

class AdvancedStringSearchInbox;
class NewMailField;

class SimpleSearchInput : public SearchForm {
    RT_OBJECT("delmora.pages.search::SimpleSearchInput")
public:
    SimpleSearchInput();
    explicit SimpleSearchInput(const rt::Symbol* art);
    ~SimpleSearchInput() override;

    void searchWithCurrentParameters() override;
    void cansel() override;

    rt::Ref<AdvancedStringSearchInbox> service_search;
    rt::Ref<NewMailField> f_subject;

protected:
    void layOut(const rt::Rectangle& area) override;
    std::vector<NewMailField*> rows() const override { return {f_subject.get()}; }
    bool hasQuery() const override;
    void onShown() override;

private:
    void searchComplete();
    void noNet();
};
