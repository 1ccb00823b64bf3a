#pragma once
// The attachments of the one letter whose attachments are on screen, shared by the two places
// that show them:
//
// - the attachments tab of an opened letter, which hands over the server's list, uploads a new
//   file to the saved letter and deletes attachments through here;
// - the composer's attachments pop-up, which works on the letter's own Attachments vector: files
//   added there stay local, with negative ids, and reach the server with the letter when it is
//   saved or sent.
//
//   AttachManager::setNewAttachList(loader->data, letterCode);     // the tab, after its request
//   list->setUp(AttachManager::creatPageDataFromLastAttachList());
//   AttachManager::showAttaches(letter->Attachments, true, code);   // the composer's button
//
// Local ids stay unique within a letter: every new one lies below the smallest id in its vector,
// and an id the composer's export cleared to 0 comes back from `localId`.
#include <QString>
#include <functional>

#include "runtime/core/Ref.h"

namespace rt {
class ByteArray;
class Vector;
}  // namespace rt
class AddLetterAttach;
class AttachInfo;
class LetterAttachmentModel;
class LinkData;
class PageData;
class PopMenuContent;
class PopMenuEvent;

class AttachManager {
public:
    /// The list shown now (of LetterAttachmentModel).
    static rt::Ref<rt::Vector> attachList;
    /// The letter uploads and deletions go to: the one whose list is shown now.
    static QString letterCode;
    /// The last id given to a local attachment.
    static int myAttachId;
    static std::function<void()> onDone;
    /// The upload in progress; null when none is.
    static rt::Ref<AddLetterAttach> service_addAttach;

    /// A copy of the server's list for the letter.
    static void setNewAttachList(const rt::Ref<rt::Vector>& list, const QString& code);
    /// One link per attachment of the list, in order.
    static rt::Ref<PageData> creatPageDataFromLastAttachList();
    /// The link of one row: the id as text, "firstOne" as the name of the row at index 0.
    static rt::Ref<LinkData> createAttachLinkData(const LetterAttachmentModel& model, int index);
    static rt::Ref<AttachInfo> getAttachInfo(const LinkData& link);
    /// The first attachment of the list with the id; an empty one when none has it.
    static rt::Ref<LetterAttachmentModel> getAttachModel(int id);
    /// Takes the attachment off the list and asks the server to remove it from `letterCode`,
    /// without waiting. A local attachment (a negative id), or one of a letter the server does not
    /// have yet (no code), is only taken off the list.
    static void deleteAttach(int id);
    /// The composer's pop-up over the letter's own vector: entries added there land in it, and
    /// deletions go to the composed letter, `code` (empty for a letter not saved yet).
    static void showAttaches(const rt::Ref<rt::Vector>& list, bool resetIds = true, const QString& code = QString());
    /// Lets the user pick a file and uploads it to a saved letter; onDone runs once the server
    /// has it.
    static void uploadLocalAttaches(std::function<void()> done, const QString& code);

    /// The name and extension a file is stored under: a picture without an extension is a
    /// ".jpg", and the name ends in the extension ("x.pdf" stays "x.pdf", "x" becomes "x.pdf").
    static void nameTheFile(QString& name, QString& extension, bool isImage);
    /// Whether the upload's wait box is still the one the small pop-up shows.
    static bool uploadWaiting();

private:
    static void onAttachButton(PopMenuEvent& event);
    static void onNewAttachCreated();
    static void AttachNewFile(std::function<void()> done);
    static void onImageLoadedWorkDone();
    static void createAttachFile();
    static void onFileSelected();
    static void createAttachFile2(QString name, const rt::Ref<rt::ByteArray>& bytes, bool isImage = true,
                                  QString extension = QString());
    static void canselUpload(PopMenuEvent& event);
    static void attachSent();
    static void noNetToSendAttach();
    static void retryUpload();
    static void stopUpload();

    static rt::Ref<PopMenuContent> waitBox_;
    static unsigned retryId_;
};
