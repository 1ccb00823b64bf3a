/*
 * Fills a letter's header with the first entry of each of four lists. One call starts four
 * requests, and each answer or failure counts as one job under mySyncID. Only the last one gets
 * past the check in updateLetterModel, which then writes whatever lists arrived and runs onDone.
 * All state is static, so a new call stops the run before it and takes its place.
 */
#include "NewMailManagerInstance.h"

#include "Hints.h"
#include "runtime/events/Parts.h"
#include "Tolvar/com/quorvapp/Syncer.h"
#include "webService/types/EmployeePositionSignatureModel.h"
#include "webService/types/LetterDetailModel.h"
#include "webService/types/LetterFolderModel.h"
#include "webService/types/LetterPersonModel.h"
#include "webService/types/SecretariatToSecretariatFormatModel.h"
#include "webService/webCallers/GetAllSecretariatToSecretariatFormatReq.h"
#include "webService/webCallers/GetEmployeePositionSignatureReq.h"
#include "webService/webCallers/GetLetterFolderReq.h"
#include "webService/webCallers/GetLetterSenderContactReq.h"

rt::Ref<GetEmployeePositionSignatureReq> NewMailManagerInstance::loader_emza;
rt::Ref<GetAllSecretariatToSecretariatFormatReq> NewMailManagerInstance::loader_dabirkhane;
rt::Ref<GetLetterFolderReq> NewMailManagerInstance::loader_parvande;
rt::Ref<GetLetterSenderContactReq> NewMailManagerInstance::loader_sender;
std::function<void()> NewMailManagerInstance::onDone;
rt::Ref<LetterDetailModel> NewMailManagerInstance::letter;

namespace {

/// A new request that counts one job of the defaults when it answers or fails.
template <class Req>
rt::Ref<Req> defaultsRequest() {
    // Requests are made anew for each run, with listeners of their own, so nothing of an earlier
    // run's list can be mistaken for an answer to this one.
    auto req = rt::makeLasting<Req>(true, true);
    req->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { NewMailManagerInstance::updateLetterModel(); });
    req->addEventListener(rt::Event::UNLOAD, [](rt::Event&) { NewMailManagerInstance::listFailedForDefaults(); });
    // The job is registered here, while the request is still unsent;
    // getDefaultSenderEmzaParvandeDabirkhane makes all four before it loads the first.
    Syncer::wait(NewMailManagerInstance::mySyncID, 1);
    return req;
}

/// The first entry of a list, or null.
template <class Model>
Model* first(const rt::Ref<rt::Vector>& list) {
    // A request that failed may have no list at all; its header fields are then left as they are.
    if (!list)
        return nullptr;
    for (const rt::Value& v : list->items())
        if (auto* m = v.as<Model>()) return m;
    return nullptr;
}

}  // namespace

void NewMailManagerInstance::getDefaultSenderEmzaParvandeDabirkhane(const rt::Ref<LetterDetailModel>& l, std::function<void()> cb) {
    // Old requests are stopped before letter and onDone change, so that a late reply is not
    // counted towards the new letter.
    cansel();
    letter = l;
    onDone = std::move(cb);
    someFailed_ = false;
    Syncer::reset(mySyncID);
    loader_emza = defaultsRequest<GetEmployeePositionSignatureReq>();
    loader_dabirkhane = defaultsRequest<GetAllSecretariatToSecretariatFormatReq>();
    loader_parvande = defaultsRequest<GetLetterFolderReq>();
    loader_sender = defaultsRequest<GetLetterSenderContactReq>();
    // Loading starts only after four jobs are waiting. Were each request loaded as soon as it was
    // made, one that answered at once could bring the count to zero and end the run with a single
    // list.
    loader_emza->load(QString());
    loader_dabirkhane->load(QString());
    loader_parvande->load(QString());
    loader_sender->load(QString());
}

void NewMailManagerInstance::listFailedForDefaults() {
    // A list neither the server nor the cache can give leaves its fields empty; the form still
    // shows, so the user can pick the value or try again later.
    someFailed_ = true;
    updateLetterModel();
}

void NewMailManagerInstance::updateLetterModel() {
    // Each call reports one job, so this must run exactly once per answer: the first three calls
    // return here and the fourth goes on.
    if (!Syncer::isFinished(mySyncID)) return;
    if (letter && letter->Letter) {
        LetterModel& header = *letter->Letter;
        if (auto* sender = first<LetterPersonModel>(loader_sender ? loader_sender->data : nullptr)) {
            header.LetterSenderCode = sender->Code;
            header.ContactNameSender = sender->ContactName;
        }
        if (auto* folder = first<LetterFolderModel>(loader_parvande ? loader_parvande->data : nullptr)) {
            header.LetterFolderId = rt::Value(double(folder->LetterFolderId));
            header.LetterFolderName = folder->Name;
        }
        if (auto* format = first<SecretariatToSecretariatFormatModel>(loader_dabirkhane ? loader_dabirkhane->data : nullptr)) {
            header.SecretariatToSecretariatFormatId = unsigned(format->SecretariatToSecretariatFormatId);
            header.SecretariatToSecretariatFormatName = format->Name;
        }
        if (auto* signature = first<EmployeePositionSignatureModel>(loader_emza ? loader_emza->data : nullptr)) {
            header.EmployeePositionSignatureId = rt::Value(double(signature->EmployeePositionSignatureId));
            header.EmployeePositionSignerName = signature->EmployeePositionIdOwnerName;
        }
    }
    // One hint covers the whole run, whether one list failed or all four.
    if (someFailed_) Hints::noInternet();
    // Called through a copy, since the callback may start another run and replace onDone.
    if (auto callback = onDone) callback();
}

// Leaves letter and onDone set. The compose page compares letter with its own to tell whether the
// running defaults belong to it.
void NewMailManagerInstance::cansel() {
    if (loader_emza) loader_emza->cansel();
    if (loader_dabirkhane) loader_dabirkhane->cansel();
    if (loader_parvande) loader_parvande->cansel();
    if (loader_sender) loader_sender->cansel();
}
