/*
 * Keeps the current attachment list with its letter code and adds files to it or to a saved
 * letter. Rows receive only an id and a first-row mark through their link, and come back here for
 * the model. In the composer a picked file becomes a local model with a negative id; for a saved
 * letter it is uploaded, one upload at a time, for as long as the wait window stays open. All of
 * this state is static, so a new list, callback or upload replaces the previous one.
 */
#include "delmora/pages/attaches/AttachManager.h"

#include <algorithm>

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "delmora/dialogs/FileManagerDM.h"
#include "delmora/dialogs/ZoomArea.h"
#include "delmora/displayElements/MovieClipDynamic.h"
#include "delmora/pages/attaches/AttachInfo.h"
#include "delmora/pages/attaches/MailAttaches.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/Log.h"
#include "runtime/time/Clock.h"
#include "webService/WebEvent.h"
#include "webService/types/FileModel.h"
#include "webService/types/LetterAttachmentModel.h"
#include "webService/webCallers/AddLetterAttach.h"
#include "webService/webCallers/RemoveLetterAttach.h"

rt::Ref<rt::Vector> AttachManager::attachList = rt::make<rt::Vector>(LetterAttachmentModel::staticClassName());
QString AttachManager::letterCode;
int AttachManager::myAttachId = 0;
std::function<void()> AttachManager::onDone;
rt::Ref<AddLetterAttach> AttachManager::service_addAttach;
rt::Ref<PopMenuContent> AttachManager::waitBox_;
unsigned AttachManager::retryId_ = 0;

namespace {

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

LetterAttachmentModel* modelAt(const rt::Vector& list, int i) { return list.at(i).as<LetterAttachmentModel>(); }

/// Index of the first attachment with the id; -1 when none has it.
int indexOf(const rt::Vector* list, int id) {
    if (!list) return -1;
    for (int i = 0; i < list->length(); ++i)
        if (const LetterAttachmentModel* m = modelAt(*list, i); m && m->LetterAttachmentId == id) return i;
    return -1;
}

bool endsWith(const QString& name, const QString& ending) { return name.endsWith(ending, Qt::CaseInsensitive); }

}  // namespace

// ---- the list -----------------------------------------------------------------------------------

void AttachManager::setNewAttachList(const rt::Ref<rt::Vector>& list, const QString& code) {
    letterCode = code;
    attachList = rt::make<rt::Vector>(LetterAttachmentModel::staticClassName());
    // The entries go into a fresh vector, so that a later deletion here does not shorten the
    // caller's list.
    if (list) attachList->items() = list->items();
}

rt::Ref<PageData> AttachManager::creatPageDataFromLastAttachList() {
    auto page = rt::make<PageData>();
    if (!attachList) return page;
    for (int i = 0; i < attachList->length(); ++i)
        if (const LetterAttachmentModel* m = modelAt(*attachList, i)) page->links1->push(rt::Value(createAttachLinkData(*m, i)));
    return page;
}

rt::Ref<LinkData> AttachManager::createAttachLinkData(const LetterAttachmentModel& model, int index) {
    auto link = rt::make<LinkData>();
    link->id = QString::number(model.LetterAttachmentId);
    // The name serves as a flag: getAttachInfo takes any non-empty name as the first row.
    link->name = index == 0 ? QStringLiteral("firstOne") : QStringLiteral("");
    return link;
}

rt::Ref<AttachInfo> AttachManager::getAttachInfo(const LinkData& link) {
    auto info = rt::make<AttachInfo>();
    // The id travels as text and keeps its sign, so a local id of -3 is written as "-3" and read
    // back as -3.
    info->LetterAttachmentId = rt::Value(link.id).toInt();
    info->isTheFirstOne = !link.name.isEmpty();
    return info;
}

rt::Ref<LetterAttachmentModel> AttachManager::getAttachModel(int id) {
    const int i = indexOf(attachList.get(), id);
    // A blank model stands in for an unknown id, which spares the rows a null check.
    if (i < 0) return rt::make<LetterAttachmentModel>();
    return attachList->at(i).ref<LetterAttachmentModel>();
}

void AttachManager::deleteAttach(int id) {
    const int i = indexOf(attachList.get(), id);
    // The entry leaves the list before any request is made, so the rows do not wait for the
    // server's answer.
    if (i >= 0) attachList->splice(i, 1);
    // A local attachment lives only in the composer's list until the letter is saved.
    if (id <= 0 || letterCode.isEmpty()) return;
    rt::make<RemoveLetterAttach>()->load(letterCode, id);
}

// ---- the composer's pop-up ----------------------------------------------------------------------

void AttachManager::showAttaches(const rt::Ref<rt::Vector>& list, bool resetIds, const QString& code) {
    letterCode = code;
    // The caller's own vector is used here, not a copy as in setNewAttachList, so files added or
    // deleted in the pop-up change the caller's list directly.
    attachList = list ? list : rt::make<rt::Vector>(LetterAttachmentModel::staticClassName());
    // An attachment the export sent with id 0 (a save that failed) takes its local id back.
    int smallest = 0;
    // An entry with id 0 and localId -2 becomes -2 again. If that is the smallest, the counter is
    // set to -2 and the next file gets -3. Without a reset, a counter already at -5 stays there,
    // so the ids of deleted files are not used again.
    for (int i = 0; i < attachList->length(); ++i) {
        LetterAttachmentModel* m = modelAt(*attachList, i);
        if (!m) continue;
        if (m->localId != 0) m->LetterAttachmentId = m->localId;
        smallest = std::min(smallest, m->LetterAttachmentId);
    }
    // New local ids start below every id in the vector, so that none is given twice however
    // often the pop-up opens.
    if (resetIds) myAttachId = smallest;
    else myAttachId = std::min(myAttachId, smallest);

    // As wide as the window's column shows, so that the pictures at the right are not cut.
    const double width = ZoomArea::fitWidth(Constants::popContentWidth);
    auto tab = rt::make<MailAttaches>(false);
    tab->setUp(rt::Rectangle(0, 0, width, Constants::popContentHeight - 170));
    auto holder = rt::make<MovieClipDynamic>(0, tab->height());
    // Shifted left by half its width, so that the list is centred on the holder's origin: a width
    // of 600 gives x -300.
    tab->setX(-width / 2);
    holder->addChild(tab.get());
    tab->refresh();

    const std::vector<rt::Value> buttons{
        rt::Value(rt::make<PopButtonData>(t("new_attach"), 1, rt::Value::null(), true, true, true)),
        rt::Value(rt::make<PopButtonData>(t("back"), 1, rt::Value::null(), true, true, true))};
    auto content = rt::make<PopMenuContent>(QStringLiteral(""), nullptr, buttons, holder, std::nullopt, true, false);
    PopMenu1::popUp(t("attaches"), nullptr, content, 0, &AttachManager::onAttachButton);
}

void AttachManager::onAttachButton(PopMenuEvent& event) {
    if (event.buttonTitle == t("new_attach")) AttachNewFile(&AttachManager::onNewAttachCreated);
}

// The same vector goes back in and the ids are not reset, so numbering continues below those
// already given.
void AttachManager::onNewAttachCreated() { showAttaches(attachList, false, letterCode); }

void AttachManager::AttachNewFile(std::function<void()> done) {
    // Stored before the picker opens, because its callback reads it when the choice is made.
    onDone = std::move(done);
    FileManagerDM::loadFile(&AttachManager::onImageLoadedWorkDone, true);
}

void AttachManager::onImageLoadedWorkDone() {
    // The callback below is copied before it is called, since it reopens the list and a new pick
    // may replace onDone while the old one is still running.
    if (FileManagerDM::loadedFile) createAttachFile();
    // Back in the list either way: with the new file, or as it was when the user backed out.
    if (const auto done = onDone) done();
}

void AttachManager::createAttachFile() {
    if (!attachList) attachList = rt::make<rt::Vector>(LetterAttachmentModel::staticClassName());
    auto model = rt::make<LetterAttachmentModel>();
    // Decreasing first makes the first local id -1. Ids at or below zero are how deleteAttach
    // knows that the server has nothing to remove.
    model->LetterAttachmentId = --myAttachId;
    QString name = FileManagerDM::loadedFileName, extension = FileManagerDM::loadedFileExtention;
    nameTheFile(name, extension, FileManagerDM::fileIsImage);
    model->FileName = name;
    model->FileExtension = extension;
    FileManagerDM::loadedFile->setPosition(0);
    // The model gets a byte array of its own, apart from the one the file manager holds for its
    // current file.
    model->FileImage = rt::make<rt::ByteArray>(FileManagerDM::loadedFile->data());
    model->LetterAttachmentTypeId = rt::Value::null();
    attachList->push(rt::Value(model));
}

// Works on both strings in place. A picture "scan" with extension "." gets the jpg ending on both,
// while "report.PDF" with ".pdf" keeps its name because case is ignored. A file without an
// extension that is not a picture stays without one.
void AttachManager::nameTheFile(QString& name, QString& extension, bool isImage) {
    // The file source reports a file without an extension as ".".
    if (extension == QLatin1String(".")) extension.clear();
    if (extension.isEmpty() && isImage) extension = Constants::letter_content_type_jpg;
    if (!extension.isEmpty() && !endsWith(name, extension)) name += extension;
}

// ---- uploading to a saved letter ----------------------------------------------------------------

void AttachManager::uploadLocalAttaches(std::function<void()> done, const QString& code) {
    letterCode = code;
    onDone = std::move(done);
    FileManagerDM::loadFile(&AttachManager::onFileSelected, true);
}

void AttachManager::onFileSelected() {
    // Backing out of the picker ends here and does not call onDone, unlike in the composer, where
    // the list has to be shown again.
    if (!FileManagerDM::loadedFile) return;
    createAttachFile2(FileManagerDM::loadedFileName, FileManagerDM::loadedFile, FileManagerDM::fileIsImage,
                      FileManagerDM::loadedFileExtention);
}

void AttachManager::createAttachFile2(QString name, const rt::Ref<rt::ByteArray>& bytes, bool isImage, QString extension) {
    // An earlier upload and its retry timer are ended first, so that the shared fields describe
    // only the new one.
    stopUpload();
    Hints::pleaseWait(&AttachManager::canselUpload);
    const auto window = PopMenu2::ME2.lock();
    // The contents of the wait window are remembered right after it opens; uploadWaiting compares
    // against them to tell this wait from another pop-up in the same window.
    waitBox_ = window ? window->cashedContents : nullptr;
    nameTheFile(name, extension, isImage);
    service_addAttach = rt::make<AddLetterAttach>();
    service_addAttach->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { attachSent(); });
    service_addAttach->addEventListener(rt::Event::UNLOAD, [](rt::Event&) { noNetToSendAttach(); });
    auto file = rt::make<FileModel>();
    file->Content = bytes;
    file->Name = name;
    file->Extension = extension;
    service_addAttach->load(rt::Value(letterCode), file);
}

bool AttachManager::uploadWaiting() {
    const auto window = PopMenu2::ME2.lock();
    return waitBox_ && window && PopMenu2::isOpen() && window->cashedContents == waitBox_;
}

void AttachManager::canselUpload(PopMenuEvent&) { stopUpload(); }

void AttachManager::stopUpload() {
    // A pending retry is cancelled along with the request; an id of zero means that no timer is
    // set.
    if (retryId_) rt::clearTimeout(retryId_);
    retryId_ = 0;
    if (service_addAttach) service_addAttach->cansel();
    service_addAttach = nullptr;
    waitBox_ = nullptr;
}

void AttachManager::attachSent() {
    stopUpload();
    Hints::show(t("attach_sent"), true, -1);
    if (const auto done = onDone) done();
}

void AttachManager::noNetToSendAttach() {
    // The failure is read before any stopUpload call, which releases the request that carries it.
    const rt::Ref<WebEvent> failure = service_addAttach ? service_addAttach->connectinError : nullptr;
    // A failure without details counts as a lost connection and leads to a retry. A connection
    // code that comes with a hint does not, because the hint is an answer to show.
    const unsigned code = failure ? failure->connectionProblemCode : WebEvent::error_connection_problem;
    const QString hint = failure ? failure->problemHint : QString();
    const bool connectionLost = code == WebEvent::error_connection_problem && hint.isEmpty();
    if (connectionLost) {
        // The file goes again while the user waits for it; backing out of the wait ends it.
        if (!uploadWaiting()) {
            stopUpload();
            return;
        }
        // No attempts are counted: the upload repeats every 20 seconds until it gets an answer or
        // the wait window goes.
        retryId_ = rt::setTimeout(&AttachManager::retryUpload, 20000);
        return;
    }
    // The server turned the file down: its reason is shown and nothing is sent again. A login
    // problem without a reason is the login manager's, which signs the user out.
    const bool waited = uploadWaiting();
    stopUpload();
    if (!hint.isEmpty()) Hints::show(hint, true, -1);
    else if (code == WebEvent::error_not_done) Hints::show(t("server_activity_problem"), true, -1);
    else if (waited) Hints::hide();
}

void AttachManager::retryUpload() {
    // This timer has fired, so its id is cleared before stopUpload could try to cancel it.
    retryId_ = 0;
    // The window may have closed during the delay, and then the upload is dropped instead of sent.
    if (!service_addAttach || !uploadWaiting()) {
        stopUpload();
        return;
    }
    rt::trace(QStringLiteral("Attachment upload sent again"));
    // The same request object is loaded again, so the listeners attached in createAttachFile2
    // still serve it.
    service_addAttach->reLoad(0);
}
