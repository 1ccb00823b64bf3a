#pragma once
// The defaults of a new letter: the first sender, signature, secretariat format and case folder
// the server offers the position, fetched in parallel and written into the letter together. A
// list that cannot be had, from the server or the cache, leaves its fields empty: the callback
// still comes, after the no-connection hint.
//
//   NewMailManagerInstance::getDefaultSenderEmzaParvandeDabirkhane(letter, [form] { form->ready(); });
#include <functional>

#include "runtime/core/Object.h"

class GetAllSecretariatToSecretariatFormatReq;
class GetEmployeePositionSignatureReq;
class GetLetterFolderReq;
class GetLetterSenderContactReq;
class LetterDetailModel;
class WebServiceCaller;

class NewMailManagerInstance {
public:
    static constexpr uint32_t mySyncID = 248252;

    static void getDefaultSenderEmzaParvandeDabirkhane(const rt::Ref<LetterDetailModel>& letter, std::function<void()> onDone);
    /// One list arrived; after the fourth the defaults are written and the callback runs.
    static void updateLetterModel();
    /// Stops the four requests; the callback does not come.
    static void cansel();
    /// A list that failed with nothing cached counts as arrived, empty.
    static void listFailedForDefaults();

    static rt::Ref<GetEmployeePositionSignatureReq> loader_emza;
    static rt::Ref<GetAllSecretariatToSecretariatFormatReq> loader_dabirkhane;
    static rt::Ref<GetLetterFolderReq> loader_parvande;
    static rt::Ref<GetLetterSenderContactReq> loader_sender;
    static std::function<void()> onDone;
    static rt::Ref<LetterDetailModel> letter;

private:
    static inline bool someFailed_ = false;
};
