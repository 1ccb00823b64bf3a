/*
 * Runs the sending of one letter by fax as a loop between a form and a server call. The form
 * reports back through static callbacks; its values are copied into the class, checked and sent,
 * and a failure opens a new form from those copies. All state is static, so there is one fax in
 * progress at a time and a later one takes its place.
 */
#include "delmora/fax/FaxManager.h"

#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "delmora/fax/FaxPage.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "webService/WebEvent.h"
#include "webService/types/InboxModel.h"
#include "webService/webCallers/SendLetterReferAsFax.h"

rt::Ref<InboxModel> FaxManager::letterModel;
rt::Ref<SendLetterReferAsFax> FaxManager::service_sendFax;
rt::Ref<FaxPage> FaxManager::faxPage;

void FaxManager::fax(const rt::Ref<InboxModel>& letter, bool sendAttachments, const QString& numbers) {
    letterModel = letter;
    sendAttachment = sendAttachments;
    number = numbers;
    showFaxMenu();
}

void FaxManager::showFaxMenu(const QString& message) {
    // A new page is made at every showing, filled from the stored values, so those must be up to
    // date before this call. A missing letter gives an empty title.
    faxPage = rt::make<FaxPage>(letterModel ? letterModel->letterTitle() : QStringLiteral(""), number, sendAttachment,
                                &FaxManager::updateAndSendFax, &FaxManager::closeForm);
    auto content = rt::make<PopMenuContent>(message, nullptr, std::vector<rt::Value>{}, faxPage, std::nullopt, true, false);
    // The form has its own buttons; the window reports none of its own.
    PopMenu1::popUp(Lang::t(QStringLiteral("fax")), nullptr, content, 0, [](PopMenuEvent&) {});
}

void FaxManager::updateAndSendFax() {
    // Both values are stored before the check, so that the form shown again for an empty number
    // still has the check box as the user left it.
    number = faxPage->number();
    sendAttachment = faxPage->sendAttachment();
    if (number.isEmpty()) showFaxMenu(Lang::t(QStringLiteral("fax_problem")));
    else sendThisFax();
}

void FaxManager::sendThisFax() {
    Hints::pleaseWait([](PopMenuEvent&) { canselFax(); });
    // A send still on its way from before must not report over this one.
    if (service_sendFax) service_sendFax->cansel();
    service_sendFax = rt::make<SendLetterReferAsFax>();
    // The listeners are attached before load, so no outcome can arrive unheard.
    service_sendFax->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { faxSent(); });
    service_sendFax->addEventListener(WebEvent::NO_CONNECTTION, &FaxManager::noConnection);
    service_sendFax->load(letterModel ? letterModel->letterGlobalCode() : QString(), sendAttachment, number);
}

void FaxManager::canselFax() {
    if (service_sendFax) service_sendFax->cansel();
}

void FaxManager::faxSent() { Hints::show(Lang::t(QStringLiteral("fax_sent")), true, -1); }

void FaxManager::noConnection(rt::Event& event) {
    // The waiting hint goes before the form returns. The stored number and check box are
    // untouched, so the user can simply send again.
    Hints::hide();
    // A server that refused the numbers says why; only a failure without a word is a lost
    // connection.
    auto* failure = dynamic_cast<WebEvent*>(&event);
    const QString why = failure && !failure->problemHint.isEmpty() ? failure->problemHint : Lang::t(QStringLiteral("no_internet"));
    showFaxMenu(why);
}

void FaxManager::closeForm() {
    PopMenu1::close();
    Hints::hide();
}
