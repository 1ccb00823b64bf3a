#pragma once
// One attachment in the attachments list: its picture (or, for a file that is not a picture, a
// file mark with its extension), name, date and creator in three columns, and a delete button
// when the attachment may be deleted. The first row carries the column titles on a band above
// it. The row stretches to its list's width: the picture follows the right edge and the three
// columns share the extra width equally.
//
// A tap opens the attachment: a ".jpg" or ".pdf" in the media viewer (not while a pop-up is open,
// as in the composer's), any other file is downloaded and offered for saving. A local attachment
// of the composer opens nothing. Delete asks first, takes the attachment off the list and
// collapses the row over 16 frames; the first row keeps its title band and lists the tab again.
#include "Layout/LinkItem.h"

namespace rt {
class MouseEvent;
class TextField;
}  // namespace rt
class ImageFile;
class LetterAttachmentModel;
class LightImage;

class AttachItem : public LinkItem {
    RT_OBJECT("delmora.pages.attaches::AttachItem")
public:
    AttachItem();
    explicit AttachItem(const rt::Symbol* art);
    ~AttachItem() override;

    void setUp(const rt::Ref<LinkData>& link) override;
    /// A tap on the row: opens the attachment.
    void imSelected() override;
    double height() const override { return myHeight; }

    /// Whether a file of that extension is opened in the media viewer.
    static bool opensInViewer(const QString& extension);
    /// The media item's kind for a file of that extension.
    static int mediaType(const QString& extension);

    int LetterAttachmentId = 0;
    rt::Ref<LetterAttachmentModel> AttachModel;
    rt::Ref<ImageFile> myImageFile;
    rt::Ref<LightImage> ImageMC;
    rt::Ref<rt::MovieClip> backMC, titleBackMC, deleteMC, fileIconMC;
    rt::Ref<rt::MovieClip> nameTitleMC, nameMC, dateTitleMC, dateMC, creatorTitleMC, creatorMC;
    rt::Ref<rt::TextField> nameTitleTF, nameTF, dateTitleTF, dateTF, creatorTitleTF, creatorTF, extensionTF;
    double myHeight = 0;
    double totalHeight = 0;
    double baseHeight = 0;
    double titleY0 = 0;
    double rad = 0;
    double radSpeed = 0.1;

private:
    void findParts();
    void stretchTo(double width);
    void putTitleBand(bool first);
    void showPicture(const LetterAttachmentModel& model);
    void action();
    void deleteTapped(rt::MouseEvent& event);
    void areYouSureToDelete();
    void DeleteForSure();
    void deletMe();
    void unLoad();

    bool stretched_ = false;
};
