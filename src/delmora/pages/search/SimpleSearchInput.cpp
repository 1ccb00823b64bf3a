/*
 * Sends the text of a single row to the string search service, one page at a time. The base form
 * drives it: search checks hasQuery, then calls searchWithCurrentParameters, and the service's
 * COMPLETE and UNLOAD events lead back into searchAnswered and searchFailed.
 */
#include "SimpleSearchInput.h"

#include "Lang.h"
#include "Obj.h"
#include "delmora/pages/newMail/NewMailField.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/webCallers/AdvancedStringSearchInbox.h"

SimpleSearchInput::SimpleSearchInput() : SimpleSearchInput(rt::Symbol::of<SimpleSearchInput>()) {}

SimpleSearchInput::SimpleSearchInput(const rt::Symbol* art) : SearchForm(art) {
    f_subject = Obj::get<NewMailField>(QStringLiteral("f_subject_mc"), this);
    service_search = rt::make<AdvancedStringSearchInbox>();
    service_search->addEventListener(rt::Event::COMPLETE, this, &SimpleSearchInput::searchComplete, false, 0, true);
    service_search->addEventListener(rt::Event::UNLOAD, this, &SimpleSearchInput::noNet, false, 0, true);
}

SimpleSearchInput::~SimpleSearchInput() = default;

void SimpleSearchInput::layOut(const rt::Rectangle& area) {
    f_subject->deltaW = labelRoom;
    // The row reaches from its own x to the right edge of the area: at x 20 in an area 600 wide it
    // gets 580.
    f_subject->setUp(Lang::t(QStringLiteral("simple_search_input")), QStringLiteral(""), area.width - f_subject->x(), true);
}

bool SimpleSearchInput::hasQuery() const { return !f_subject->text().isEmpty(); }

void SimpleSearchInput::searchWithCurrentParameters() { service_search->load(pageIndex, pageSize, f_subject->text()); }

void SimpleSearchInput::searchComplete() { searchAnswered(service_search->data, service_search->itemCount); }

void SimpleSearchInput::noNet() { searchFailed(*service_search); }

void SimpleSearchInput::cansel() {
    // Stops the request before the base brings the button back, so a new search does not start
    // beside the old one.
    service_search->cansel();
    SearchForm::cansel();
}

void SimpleSearchInput::onShown() {
    // The form can be shown before its first layout; the row is not set up then, so the keyboard
    // is left alone.
    if (satUp) f_subject->activeKeyBoard();
}

RT_REGISTER_CLASS(SimpleSearchInput, "delmora.pages.search.SimpleSearchInput", "rt.display.MovieClip")
