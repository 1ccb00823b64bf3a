/*
 * Takes typed notes from a pop-up through a stored callback, then sends them with one request per
 * note. Requests on their way sit in one process-wide list, which holds a reference to each of
 * them. Completion and failure events find their entry there by the request's address, and an
 * entry leaves the list once it is sent or out of retries.
 */
#include "delmora/pages/YaddashtManager.h"

#include <vector>

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "popForm/PopMenuFields.h"
#include "webService/webCallers/AddLetterResponseReq.h"

namespace {

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

/// One note on its way, with the failures it has met.
struct NoteSending {
    rt::Ref<AddLetterResponseReq> request;
    unsigned failures = 0;
};
std::vector<NoteSending>& sending() {
    // Kept for the whole run and never destroyed: notes may still be on their way at exit.
    static auto* all = new std::vector<NoteSending>();
    return *all;
}

void forget(AddLetterResponseReq* request) {
    auto& all = sending();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->request.get() == request) {
            all.erase(it);
            return;
        }
}

void failed(AddLetterResponseReq* request) {
    for (NoteSending& s : sending())
        if (s.request.get() == request) {
            // The count goes up before the comparison: with retries at 5, failures one to five
            // each schedule a reload, and the sixth drops the note and shows the hint.
            if (++s.failures <= YaddashtManager::retries) {
                request->reLoad(YaddashtManager::retryDelay);
                return;
            }
            break;
        }
    forget(request);
    Hints::noInternet();
}

}  // namespace

void YaddashtManager::showMyYaddashts(const QStringList& notes, std::function<void(const QString&)> onCreated) {
    onYaddashtCreated = std::move(onCreated);
    auto fields = rt::make<PopMenuFields>();
    fields->addField(t("new_yaddasht_field"), QStringLiteral(""), QString(), false, true, true, Constants::yaddashtFieldsHeight, 1, 1, 0);
    std::vector<rt::Value> buttons = {rt::Value(t("new_yaddasht")), rt::Value(t("back")), rt::Value(QStringLiteral(""))};
    for (qsizetype i = 0; i < notes.size(); ++i)
        buttons.emplace_back(rt::make<PopButtonData>(notes[i], 11, rt::Value(int(i * 10)), true, false, true, QString()));
    auto content = rt::make<PopMenuContent>(t("yaddasht_ha"), fields, buttons, nullptr, std::nullopt, true, false);
    PopMenu1::popUp(QStringLiteral(""), nullptr, content, 0, &YaddashtManager::onYaddashtButtonsSelects);
}

void YaddashtManager::onYaddashtButtonsSelects(PopMenuEvent& event) {
    // Buttons are told apart by caption, so this key must match the one used in showMyYaddashts.
    if (event.buttonTitle != t("new_yaddasht")) return;
    const QString text = event.field ? event.field->get(t("new_yaddasht_field")).toString() : QString();
    if (!text.isEmpty() && text != QLatin1String("undefined")) {
        if (onYaddashtCreated) onYaddashtCreated(text);
        return;
    }
    Hints::show(t("no_yaddasht_entered"), true, -1);
    showMyYaddashts({}, onYaddashtCreated);
}

void YaddashtManager::sendTheseYaddashts(const QStringList& notes, const QString& letterCode) {
    for (const QString& note : notes) {
        auto request = rt::make<AddLetterResponseReq>(false, false);
        AddLetterResponseReq* raw = request.get();
        // The listeners capture the bare pointer because a counted reference held by the request's
        // own listener would keep it alive in a cycle; the list entry owns it instead.
        request->addEventListener(rt::Event::COMPLETE, [raw](rt::Event&) { forget(raw); });
        request->addEventListener(rt::Event::UNLOAD, [raw](rt::Event&) { failed(raw); });
        // The entry goes in before the load starts, so that an event raised during the load
        // already finds it.
        sending().push_back({request, 0});
        request->load(letterCode, note);
    }
}

int YaddashtManager::pending() { return int(sending().size()); }
