#pragma once
// Sends a letter by fax through the office server: the form in the large pop-up takes the fax
// numbers (several in one text, separated by commas) and whether the attachments go along. The
// form's state lives here, so a form shown again after a problem keeps what the user typed.
//
//   FaxManager::fax(selectedMail);
#include <QString>

#include "runtime/core/Ref.h"

class FaxPage;
class InboxModel;
class SendLetterReferAsFax;
namespace rt {
class Event;
}

class FaxManager {
public:
    /// Opens the form for the letter with these numbers and the attachments box as given.
    static void fax(const rt::Ref<InboxModel>& letter, bool sendAttachments = false, const QString& numbers = QStringLiteral(""));

    static rt::Ref<InboxModel> letterModel;
    static inline bool sendAttachment = false;
    static inline QString number;
    /// The caller of the last send; a new one for every send.
    static rt::Ref<SendLetterReferAsFax> service_sendFax;
    /// The form shown last.
    static rt::Ref<FaxPage> faxPage;

private:
    static void showFaxMenu(const QString& message = QStringLiteral(""));
    static void updateAndSendFax();
    static void sendThisFax();
    static void canselFax();
    static void faxSent();
    static void noConnection(rt::Event& event);
    static void closeForm();
};
