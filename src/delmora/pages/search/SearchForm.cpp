/*
 * Runs the request cycle that the search forms build on. A press on the search button returns to
 * page 0, puts the busy indicator in the button's place and calls the derived form's request; the
 * derived form reports back through searchAnswered or searchFailed, and both restore the button.
 * Hiding the form or taking it off the stage ends in cansel, which a derived form extends to stop
 * its own services.
 */
#include "SearchForm.h"

#include "Lang.h"
#include "Obj.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/newMail/NewMailField.h"
#include "delmora/pages/ServerRefusal.h"
#include "delmora/pages/search/SearchEvent.h"
#include "popForm/PopButton.h"
#include "runtime/display/MouseEvent.h"

SearchForm::SearchForm(const rt::Symbol* art) : rt::MovieClip(art) {
    searchButton = Obj::get<PopButton>(QStringLiteral("search_mc"), this);
    linesMC = Obj::get<rt::MovieClip>(QStringLiteral("lines_mc"), this);
    preLoaderMC = Obj::findThisClass<PreLoaderDM>(this, true);
    preLoaderMC->setVisible(false);
    searchButton->setUp(Lang::t(QStringLiteral("search")), rt::Value(0), 1);
    searchButton->addEventListener(rt::MouseEvent::CLICK, this, &SearchForm::search);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &SearchForm::unLoad);
}

SearchForm::~SearchForm() = default;

void SearchForm::setUp(const rt::Rectangle& area) {
    if (satUp) return;
    satUp = true;
    linesMC->setWidth(area.width);
    // The button and the busy indicator share the middle of the form's width.
    searchButton->setX(area.width / 2);
    preLoaderMC->setX(area.width / 2);
    layOut(area);
}

void SearchForm::search() {
    // Without a query the page index stays as it was, so a list already shown can still be
    // continued.
    if (!hasQuery()) return;
    pageIndex = 0;
    busy(true);
    searchWithCurrentParameters();
}

void SearchForm::getNextValues() {
    // Moves on before asking: after page 0 this requests page 1, letters 5 to 8 at four a page.
    pageIndex += 1;
    searchWithCurrentParameters();
}

void SearchForm::searchAnswered(const rt::Ref<rt::Vector>& mails, unsigned itemCount) {
    busy(false);
    dispatchEvent(rt::make<SearchEvent>(SearchEvent::NEW_LIST_RECEIVED, mails, itemCount, pageIndex));
}

void SearchForm::searchFailed(const WebServiceCaller& caller) {
    busy(false);
    ServerRefusal::show(caller);
}

void SearchForm::busy(bool on) {
    preLoaderMC->setVisible(on);
    searchButton->setVisible(!on);
}

void SearchForm::cansel() { busy(false); }

void SearchForm::setVisible(bool visible) {
    if (!visible) cansel();
    else onShown();
    rt::MovieClip::setVisible(visible);
}

QStringList SearchForm::values() const {
    QStringList out;
    for (const NewMailField* row : rows()) out << row->text();
    return out;
}

void SearchForm::setValues(const QStringList& values) {
    const std::vector<NewMailField*> all = rows();
    // The shorter side ends the loop: surplus values are dropped and rows without a value keep
    // their text.
    for (size_t i = 0; i < all.size() && i < size_t(values.size()); ++i) all[i]->setText(values[int(i)]);
}

void SearchForm::unLoad() { cansel(); }
