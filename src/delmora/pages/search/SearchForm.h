#pragma once
// What the two search forms share: the search button (the busy indicator takes its place while
// a request runs), the page of the last request, four letters a page, the answer sent up to the
// page as a SearchEvent, and a failure shown in the server's words or as the no-connection hint.
// A hidden form or one taken off the stage asks nothing more of the server.
//
// A form's art holds "search_mc" (a PopButton), "lines_mc" (its dividers) and a PreLoaderDM.
#include <QStringList>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class Vector;
}
class NewMailField;
class PopButton;
class PreLoaderDM;
class WebServiceCaller;

class SearchForm : public rt::MovieClip {
    RT_OBJECT("delmora.pages.search::SearchForm")
public:
    explicit SearchForm(const rt::Symbol* art);
    ~SearchForm() override;

    /// Lays the form out for the page area; only the first call counts.
    void setUp(const rt::Rectangle& area);
    /// A new search from the first page.
    void search();
    /// The next page of the search, with the form's values as they are now.
    void getNextValues();
    /// Sends the request for `pageIndex`.
    virtual void searchWithCurrentParameters() = 0;
    /// Stops every request of the form and gives the search button back.
    virtual void cansel();
    /// Hiding stops the requests.
    void setVisible(bool visible) override;
    /// What the rows hold, in order, as `setValues` takes it back.
    QStringList values() const;
    void setValues(const QStringList& values);

    unsigned pageIndex = 0;
    unsigned pageSize = 4;
    bool satUp = false;
    rt::Ref<PopButton> searchButton;
    rt::Ref<PreLoaderDM> preLoaderMC;
    rt::Ref<rt::MovieClip> linesMC;

protected:
    /// Room a row leaves between its label and the text typed or picked beside it; half of it
    /// keeps the label off the row's right edge (the screen's, or the column divider).
    static constexpr double labelRoom = 32;
    /// The form's own rows, for the area.
    virtual void layOut(const rt::Rectangle& area) = 0;
    /// The rows, in a fixed order.
    virtual std::vector<NewMailField*> rows() const = 0;
    /// Whether there is anything to search for.
    virtual bool hasQuery() const { return true; }
    /// Called as the form is shown.
    virtual void onShown() {}
    /// A page of letters (InboxModel) arrived for `pageIndex`, of `itemCount` in all.
    void searchAnswered(const rt::Ref<rt::Vector>& mails, unsigned itemCount);
    /// A request of the form failed.
    void searchFailed(const WebServiceCaller& caller);
    void busy(bool on);

private:
    void unLoad();
};
