/*
 * Builds the text, buttons and fields of each dialog and hands them to PopMenu2, the one window
 * they share. Answers are told apart by the button's translated title, so a handler must compare
 * with the same Lang key that made the button. The callbacks of ask and selector wait in static
 * members until an answer comes, and the next question or list overwrites them.
 */
#include "Hints.h"

#include "Lang.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "PopMenu2.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "popForm/PopMenuFields.h"
#include "runtime/system/Log.h"

namespace {
QString t(const char* key) { return Lang::t(QLatin1String(key)); }
}  // namespace

void Hints::show(const QString& text, bool withBack, int closeAfterMs) {
    // Only -1 selects showTimer. Other negative values are raised to 0 at the popUp call, because
    // a plain conversion of -5 to uint32_t would give a delay of 4294967291 ms.
    const int ms = closeAfterMs == -1 ? int(showTimer) : closeAfterMs;
    rt::Log::write(QStringLiteral("Hint: ") + text);
    std::vector<rt::Value> buttons;
    if (withBack) buttons.emplace_back(t("back"));
    PopMenu2::popUp(QStringLiteral(""), nullptr, rt::make<PopMenuContent>(text, nullptr, buttons), uint32_t(std::max(ms, 0)));
}

void Hints::noInternet() { show(t("no_internet"), true, -1); }

void Hints::logAgain() { show(t("please_login_again"), true, -1); }

void Hints::pleaseWait(std::function<void(PopMenuEvent&)> onCancel) {
    std::vector<rt::Value> buttons;
    // Decided before the empty callback is replaced below; after that, a box without a cancel
    // callback could no longer be told from one with it. The missing button then also selects the
    // closing time.
    if (onCancel) buttons.emplace_back(t("back"));
    auto content = rt::make<PopMenuContent>(t("please_wait"), nullptr, buttons, rt::make<PreLoaderDM>());
    if (!onCancel) onCancel = [](PopMenuEvent&) {};  // nothing to tell: the box only closes
    PopMenu2::popUp(QStringLiteral(""), nullptr, content, buttons.empty() ? waitTimer : 0, std::move(onCancel));
}

void Hints::hide() { PopMenu2::close(); }

bool Hints::isOpen() { return PopMenu2::isOpen(); }

void Hints::ask(const QString& title, const QString& text, std::function<void()> onYes) {
    onQuestionAccepted = std::move(onYes);
    const std::vector<rt::Value> buttons{
        rt::Value(rt::make<PopButtonData>(t("yes"), 1, rt::Value(), true, true, true)),
        rt::Value(rt::make<PopButtonData>(t("no"), 1, rt::Value(), true, true, true))};
    PopMenu2::popUp(title, nullptr, rt::make<PopMenuContent>(text, nullptr, buttons), 0, [](PopMenuEvent& e) {
        // Every answer other than yes ends here, and the caller is not told.
        if (e.buttonTitle != t("yes")) return;
        // A copy: the answer may ask the next question, which replaces the callback.
        if (const auto yes = onQuestionAccepted) yes();
    });
}

void Hints::selector(const QString& title, const QString& text, const std::vector<rt::Value>& items,
                     std::function<void(PopMenuEvent&)> selected, std::function<void(const QString&)> searched,
                     bool withBack, const QString& searchedFor) {
    onSearched = std::move(searched);
    onSelected = std::move(selected);
    std::vector<rt::Value> buttons;
    if (onSearched) buttons.emplace_back(rt::make<PopButtonData>(t("search"), 19));
    if (withBack) buttons.emplace_back(rt::make<PopButtonData>(t("back"), 16));
    buttons.insert(buttons.end(), items.begin(), items.end());
    auto fields = rt::make<PopMenuFields>();
    QString shownText = text;
    if (onSearched) {
        // The field's name is also the key under which the handler reads the typed text, so both
        // must use the same Lang key.
        fields->addField(t("search"), searchedFor);
        // An empty list under the search field would read as a list still loading.
        if (items.empty()) shownText = text.isEmpty() ? t("no_matches_found") : t("no_matches_found") + QStringLiteral("\n") + text;
    }
    auto content = rt::make<PopMenuContent>(shownText, fields, buttons, nullptr, std::vector<uint32_t>{1, 1, 2});
    PopMenu2::popUp(title, nullptr, content, 0, [](PopMenuEvent& e) {
        // The captions of back and search are reserved: an item with one of these titles would not
        // reach onSelected.
        if (e.buttonTitle == t("back")) return;
        if (e.buttonTitle == t("search")) {
            // The search may call selector again to show its results, which replaces onSearched
            // while it runs; hence the copy.
            if (const auto search = onSearched) search(e.field->get(t("search")).toString());
            return;
        }
        if (const auto select = onSelected) select(e);
    });
}

rt::Ref<PopButtonData> Hints::backButtonInvisible() {
    return rt::make<PopButtonData>(t("back"), 16, rt::Value(), false, false, true);
}
