/*
 * Shows one attachment as a list row and handles its opening and deletion. setUp resolves the link
 * to a model through AttachManager, stretches the row, adds the title band if it is first, and
 * then fills the texts and the picture. The phase rad also serves as state: it is zero while the
 * row is live, and once it is above zero, taps and further deletion are ignored. During the
 * collapse height() follows myHeight, and an event on each frame asks the list to place its rows
 * again.
 */
#include "delmora/pages/attaches/AttachItem.h"

#include <cmath>

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "Layout/DynamicLinks.h"
#include "Obj.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "TextPutter.h"
#include "Tolvar/UnicodeStatic.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "contents/LinkData.h"
#include "darkBox/DarkBox.h"
#include "darkBox/ImageFile.h"
#include "delmora/dialogs/FileManagerDM.h"
#include "delmora/pages/attaches/AttachInfo.h"
#include "delmora/pages/attaches/AttachManager.h"
#include "delmora/pages/attaches/MailAttaches.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextField.h"
#include "webService/types/LetterAttachmentModel.h"

namespace {

/// The collapse ends once the phase reaches a quarter turn.
constexpr double kCollapsedPhase = 1.5705;

bool has(const QString& extension, const char* kind) { return extension.contains(QLatin1String(kind), Qt::CaseInsensitive); }

/// Files a picture element can show.
bool isPicture(const QString& extension) {
    // The whole extension has to match, dot included, so "jpg" without its dot is not taken for a
    // picture.
    for (const char* kind : {".jpg", ".jpeg", ".png", ".gif", ".bmp"})
        if (extension.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0) return true;
    return false;
}

void putText(rt::TextField* field, const QString& text) {
    if (field) TextPutter::OnButton(field, text, true, true, false, false, 0, false);
}

rt::TextField* fieldIn(rt::MovieClip* clip, const QString& name = QStringLiteral("text_txt")) {
    return clip ? Obj::get<rt::TextField>(name, clip) : nullptr;
}

}  // namespace

AttachItem::AttachItem() : AttachItem(rt::Symbol::of<AttachItem>()) {}

AttachItem::AttachItem(const rt::Symbol* art) : LinkItem(art, true, true) {
    findParts();
    // With its children deaf to the mouse, the delete clip itself is the target of each click.
    deleteMC->setMouseChildren(false);
    deleteMC->setButtonMode(true);
    deleteMC->addEventListener(rt::MouseEvent::CLICK, this, &AttachItem::deleteTapped);
    // Both heights start as the plain row without a title band; totalHeight keeps that value as
    // the part that a deletion collapses.
    myHeight = totalHeight = backMC->height();
    // Kept because putTitleBand moves all children down, the titles among them, and then has to
    // put the titles back.
    titleY0 = nameTitleMC->y();
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &AttachItem::unLoad);
}

AttachItem::~AttachItem() = default;

void AttachItem::findParts() {
    auto clip = [this](const char* name) { return rt::Ref<rt::MovieClip>(Obj::get<rt::MovieClip>(QLatin1String(name), this)); };
    ImageMC = Obj::get<LightImage>(QStringLiteral("image_mc"), this);
    backMC = clip("back_mc");
    titleBackMC = clip("title_back_mc");
    deleteMC = clip("delete_mc");
    fileIconMC = clip("file_icon_mc");
    nameTitleMC = clip("name_title_mc");
    nameMC = clip("name_mc");
    dateTitleMC = clip("date_title_mc");
    dateMC = clip("date_mc");
    creatorTitleMC = clip("creator_title_mc");
    creatorMC = clip("creator_mc");
    nameTitleTF = fieldIn(nameTitleMC.get());
    nameTF = fieldIn(nameMC.get());
    dateTitleTF = fieldIn(dateTitleMC.get());
    dateTF = fieldIn(dateMC.get());
    creatorTitleTF = fieldIn(creatorTitleMC.get());
    creatorTF = fieldIn(creatorMC.get());
    extensionTF = fieldIn(fileIconMC.get(), QStringLiteral("ext_txt"));
}

void AttachItem::stretchTo(double width) {
    // Only the first usable width counts. A NaN width returns before the flag is set, so a later
    // call can still stretch the row.
    if (stretched_ || std::isnan(width)) return;
    stretched_ = true;
    const double delta = width - backMC->width();
    backMC->setWidth(width);
    titleBackMC->setWidth(width);
    ImageMC->setX(ImageMC->x() + delta);
    if (fileIconMC) fileIconMC->setX(fileIconMC->x() + delta);
    // With a background of 600 and a list of 900, delta is 300: the picture and file mark move by
    // 300, each field grows by 100, the date column moves by 100 and the name column by 200. The
    // creator column keeps its place.
    for (rt::TextField* field : {nameTitleTF.get(), nameTF.get(), dateTitleTF.get(), dateTF.get(), creatorTitleTF.get(), creatorTF.get()})
        if (field) field->setWidth(field->width() + delta / 3);
    for (rt::MovieClip* column : {dateMC.get(), dateTitleMC.get()}) column->setX(column->x() + delta / 3);
    for (rt::MovieClip* column : {nameMC.get(), nameTitleMC.get()}) column->setX(column->x() + 2 * delta / 3);
}

void AttachItem::putTitleBand(bool first) {
    rt::MovieClip* titles[] = {nameTitleMC.get(), dateTitleMC.get(), creatorTitleMC.get()};
    if (!first) {
        for (rt::MovieClip* t : titles) t->setVisible(false);
        titleBackMC->setVisible(false);
        return;
    }
    const double band = titleBackMC->height();
    // Everything moves down first, then the band and the titles return to the top. With a band of
    // 40 and a row of 120, myHeight becomes 160 and baseHeight 40, the part that outlives a
    // deletion.
    for (int i = 0; i < numChildren(); ++i) {
        rt::DisplayObject* child = getChildAt(i);
        child->setY(child->y() + band);
    }
    titleBackMC->setY(0);
    for (rt::MovieClip* t : titles) t->setY(titleY0);
    // Filled once the columns have their widths.
    putText(nameTitleTF.get(), Lang::t(QStringLiteral("attach_title_name")));
    putText(dateTitleTF.get(), Lang::t(QStringLiteral("attach_title_date")));
    putText(creatorTitleTF.get(), Lang::t(QStringLiteral("attach_title_creator")));
    myHeight += band;
    baseHeight = band;
}

void AttachItem::setUp(const rt::Ref<LinkData>& link) {
    myLinkData = link;
    if (!link) return;
    setButtonMode(true);
    // A NaN parent width means that none was given, and the list's shared width is used.
    stretchTo(std::isnan(myParentWidth) ? MailAttaches::Width : myParentWidth);
    const rt::Ref<AttachInfo> info = AttachManager::getAttachInfo(*link);
    LetterAttachmentId = info->LetterAttachmentId;
    putTitleBand(info->isTheFirstOne);
    // An unknown id yields a blank model rather than null, so the dereference below holds.
    AttachModel = AttachManager::getAttachModel(LetterAttachmentId);
    const LetterAttachmentModel& m = *AttachModel;

    // A copy is edited, since remove changes the string in place and the media item below still
    // needs the full file name.
    QString name = m.FileName;
    putText(nameTF.get(), name.remove(Constants::letter_content_type_jpg));
    putText(dateTF.get(), UnicodeStatic::arabicNumber(m.CreateTimeStandard));
    // A name and a post run long: they wrap to two lines rather than shrink out of reading.
    if (creatorTF) TextPutter::onStaticArea(creatorTF.get(), m.EmployeePositionNameCreator, true, true, false, 0, false);
    deleteMC->setVisible(m.CanDelete);

    // A null media item is how action() knows that there is nothing to open.
    myImageFile = m.DownloadUrl.isEmpty()
                      ? nullptr
                      : rt::make<ImageFile>(Constants::serverRoot() + m.DownloadUrl, m.FileName, mediaType(m.FileExtension), true);
    showPicture(m);
}

void AttachItem::showPicture(const LetterAttachmentModel& m) {
    // A file that is not a picture shows its mark: tried as a picture it would be downloaded
    // whole again and again only to fail.
    bool shown = true;
    // The sources are tried in order: the server's thumbnail, bytes held in memory, then the full
    // download if it is a picture. The first that exists decides, so bytes that are not a picture
    // lead to the file mark.
    if (!m.ThumbnailDownloadUrl.isEmpty()) {
        ImageMC->setUp(Constants::serverRoot() + m.ThumbnailDownloadUrl);
    } else if (m.FileImage && m.FileImage->length() > 0) {
        // Bytes in memory mark a local attachment, so the media item is dropped and a tap opens
        // nothing.
        myImageFile = nullptr;
        if (isPicture(m.FileExtension)) ImageMC->setUpBytes(m.FileImage);
        else shown = false;
    } else if (!m.DownloadUrl.isEmpty() && isPicture(m.FileExtension)) {
        ImageMC->setUp(Constants::serverRoot() + m.DownloadUrl);
    } else {
        shown = false;
    }
    ImageMC->setVisible(shown);
    if (fileIconMC) fileIconMC->setVisible(!shown);
    // mid(1) skips the leading dot, so ".docx" is shown as "DOCX"; an empty extension leaves the
    // mark blank.
    if (extensionTF && !shown) extensionTF->setText(m.FileExtension.mid(1).toUpper());
}

// This is a search within the extension, not an equality test. A ".jpeg" does not contain ".jpg",
// so it is offered for saving although the row shows its picture.
bool AttachItem::opensInViewer(const QString& extension) { return has(extension, ".jpg") || has(extension, ".pdf"); }

int AttachItem::mediaType(const QString& extension) {
    if (extension.compare(Constants::letter_content_type_jpg, Qt::CaseInsensitive) == 0
        || extension.compare(Constants::letter_content_type_png, Qt::CaseInsensitive) == 0)
        return ImageFile::TYPE_FLAT;
    if (extension.compare(Constants::letter_content_type_pdf, Qt::CaseInsensitive) == 0) return ImageFile::TYPE_PDF;
    return ImageFile::TYPE_BINARY;
}

void AttachItem::imSelected() {
    // A release that ended a scroll never reaches here; the delete button answers for itself.
    if (rad > 0 || !atHome()) return;
    action();
}

void AttachItem::action() {
    if (!AttachModel || !myImageFile) return;  // a local attachment opens nothing
    if (opensInViewer(AttachModel->FileExtension)) {
        // Inside the composer's pop-up the viewer would open under the window.
        if (PopMenu1::isOpen() || PopMenu2::isOpen()) return;
        DarkBox::show({myImageFile}, 0);
        return;
    }
    FileManagerDM::saveFile(myImageFile);
}

void AttachItem::deleteTapped(rt::MouseEvent& event) {
    // Stops the click from travelling up to the row, where it could count as a tap that opens the
    // attachment.
    event.stopPropagation();
    if (rad > 0) return;
    areYouSureToDelete();
}

void AttachItem::areYouSureToDelete() {
    // The row can disappear while the question is open. The weak reference then locks to null and
    // the answer does nothing.
    rt::WeakRef<AttachItem> self(this);
    Hints::ask(Lang::t(QStringLiteral("attaches")), Lang::t(QStringLiteral("are_you_sure_delete_attach")), [self] {
        if (auto row = self.lock()) row->DeleteForSure();
    });
}

void AttachItem::DeleteForSure() {
    if (rad > 0) return;
    AttachManager::deleteAttach(LetterAttachmentId);
    // The phase stays at zero until the first frame runs, so the button is disabled here to stop
    // another tap in between.
    deleteMC->setMouseEnabled(false);
    addEventListener(rt::Event::ENTER_FRAME, this, &AttachItem::deletMe);
}

void AttachItem::deletMe() {
    // Refreshing the list can release its reference to this row, so one is held until the method
    // returns.
    rt::Ref<AttachItem> keep(this);
    // The height uses the phase before it advances, so the first frame still has the full height.
    // At phase 0.5 a row of 120 has about 62 left, plus any title band.
    myHeight = baseHeight + totalHeight - std::sin(rad) * totalHeight;
    rad += radSpeed;
    // What collapses fades with it; the title band stays.
    const double shown = 1 - std::sin(std::min(rad, kCollapsedPhase));
    for (rt::DisplayObject* part : {static_cast<rt::DisplayObject*>(backMC.get()), static_cast<rt::DisplayObject*>(ImageMC.get()),
                                    static_cast<rt::DisplayObject*>(fileIconMC.get()), static_cast<rt::DisplayObject*>(deleteMC.get()),
                                    static_cast<rt::DisplayObject*>(nameMC.get()), static_cast<rt::DisplayObject*>(dateMC.get()),
                                    static_cast<rt::DisplayObject*>(creatorMC.get())})
        if (part) part->setAlpha(shown);
    // With steps of 0.1 the phase is about 1.5 after fifteen frames and 1.6 after sixteen, which
    // ends the collapse. The clamp above matters here, because the sine falls again past the
    // quarter turn.
    if (rad >= kCollapsedPhase) {
        myHeight = baseHeight;
        removeEventListener(rt::Event::ENTER_FRAME, this, &AttachItem::deletMe);
        // The exact comparison works because myHeight was just assigned from baseHeight, which is
        // zero unless the row carries the title band.
        if (myHeight == 0) {
            setVisible(false);
        } else {
            // The first row: the list is drawn again, its next row taking the titles.
            MailAttaches* tab = nullptr;
            for (rt::DisplayObjectContainer* p = parent(); p && !tab; p = p->parent()) tab = dynamic_cast<MailAttaches*>(p);
            if (tab) tab->refresh();
            else MailAttaches::refreshLast();
            // The refresh may have taken this row off the stage, and then no position update is
            // sent from it.
            if (!stage()) return;
        }
    }
    dispatchEvent(rt::make<rt::Event>(DynamicLinks::UPDATE_LINKS_POSITION, true));
}

// Leaving the stage halfway through a collapse stops only the animation; the attachment left the
// list before it began.
void AttachItem::unLoad() { removeEventListener(rt::Event::ENTER_FRAME, this, &AttachItem::deletMe); }

RT_REGISTER_CLASS(AttachItem, "delmora.pages.attaches.AttachItem", "Layout.LinkItem")
