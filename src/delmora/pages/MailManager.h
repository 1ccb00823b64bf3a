#pragma once
// The letter actions that change a letter on the server, each behind its dialogs: delete (after a
// question), archive into an organisational or personal archive folder with or without moving it
// out of the box, fast archive and fast signature with the position's predefined commands; and
// the link that opens a letter on the single-letter page, remembering the letter for that page.
//
//   MailManager::deleteMail(folder, letter, [] { box refreshes });
//   if (auto link = MailManager::getMailPage(letter)) dispatchEvent(rt::make<AppEventContent>(link));
#include <functional>

#include "runtime/core/Ref.h"

class ArchiveLetterReferReq;
class ArchiveModel;
class DeleteLetterReferReq;
class EmployeePositionFastArchive;
class EmployeePositionFastSignatures;
class Folder;
class GetArchiveListReq;
class GetEmployeePositionFastArchive;
class GetEmployeePositionFastSignature;
class GetPersonalArchive;
class InboxModel;
class LinkData;
class PersonalArchiveLetterRefer;
class PopMenuEvent;

class MailManager {
public:
    using Done = std::function<void()>;

    /// Asks, then deletes the letter's referral from the folder; onDone once the server confirms.
    /// Each confirmed delete calls its own onDone, however the answers overlap.
    static void deleteMail(const rt::Ref<Folder>& folder, const rt::Ref<InboxModel>& mail, Done onDone);
    /// The archive dialogs; onDone after an archiving that moves the letter out of the box.
    static void Archive(const rt::Ref<InboxModel>& mail, Done onDone);
    static void fastArchive(const rt::Ref<InboxModel>& mail, Done onDone);
    static void fastSign(const rt::Ref<InboxModel>& mail);
    /// The link to the single-letter page for the letter, or null for a letter without a code or
    /// a page table without that page.
    static rt::Ref<LinkData> getMailPage(const rt::Ref<InboxModel>& mail);
    /// The letter last handed to getMailPage; with a code, only when it is that letter.
    static rt::Ref<InboxModel> getLastSelectedMail(const QString& letterCode = QString());

    static inline Done onDone;
    static rt::Ref<InboxModel> myMail;
    static rt::Ref<Folder> myFolder;
    static rt::Ref<DeleteLetterReferReq> mailDeleter;
    static inline bool archIsPersonal = false;
    static rt::Ref<ArchiveModel> selectedArchive;
    static inline bool moveFlag = false;
    static rt::Ref<InboxModel> currentMailForFastArchive;
    static rt::Ref<GetEmployeePositionFastArchive> service_GetEmployeePositionFastArchive;
    static rt::Ref<EmployeePositionFastArchive> service_EmployeePositionFastArchive;
    static rt::Ref<InboxModel> currentMailForFastSign;
    static rt::Ref<GetEmployeePositionFastSignature> srvice_GetEmployeePositionFastSignature;
    static rt::Ref<EmployeePositionFastSignatures> service_EmployeePositionFastSignatures;
    static rt::Ref<InboxModel> lastSelectedMail;

    static GetArchiveListReq& arlist_all();
    static GetPersonalArchive& arlist_personal();
    static ArchiveLetterReferReq& arch_all();
    static PersonalArchiveLetterRefer& arch_personal();

    /// Forgets every flow (tests).
    static void reset();

private:
    static void deleteOrNot(PopMenuEvent& event);
    static void onArchiveTypeSelects(PopMenuEvent& event);
    static void archiveLoaded();
    static void onArchiveSelects(PopMenuEvent& event);
    static void archiveSelects(const rt::Ref<ArchiveModel>& archive);
    static void onArchiveSendTypeSelects(PopMenuEvent& event);
    static void sendCurrentErja();
    static void archSent();
    static void noNet();
    static void fastArchiveServicesLoaded();
    static void onFastArchiveModeSelected(PopMenuEvent& event);
    static void mailArchived();
    static void retryArchiveMail();
    static void fastSignListLoaded();
    static void onFastSifnSelected(PopMenuEvent& event);
    static void mailSigned();
    static void cantSign(const QString& hint);
    static void cantSignMail();
};
