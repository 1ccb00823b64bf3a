/*
 * Fills a row of art from a letter and draws it into a bitmap. The constructor looks up the parts
 * by name and stretches the row to the list's width, once. After that setUp writes a letter into
 * the parts and export_ draws them, calling setUp itself when it is given a model. One object
 * serves many letters in turn, so setUp has to reset whatever the letter before it changed.
 * Without a model, export_ draws the row as the last setUp left it.
 */
#include "delmora/pages/SingleMailInterFace.h"

#include <algorithm>
#include <cmath>

#include "Obj.h"
#include "TextPutter.h"
#include "UnicodeStatic.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/BitmapData.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "webService/types/InboxModel.h"

namespace {

rt::MovieClip* clip(const QString& name, const rt::DisplayObjectContainer* in) { return Obj::get<rt::MovieClip>(name, in); }

rt::TextField* field(const QString& name, const rt::DisplayObjectContainer* in) { return Obj::get<rt::TextField>(name, in); }

/// A field that sits alone in a clip of its own name.
rt::TextField* fieldInClip(const QString& name, const rt::DisplayObjectContainer* in) {
    // A missing holder gives null here rather than a search inside nothing.
    const rt::MovieClip* holder = clip(name, in);
    return holder ? field(name, holder) : nullptr;
}

void moveRight(rt::DisplayObject* o, double dx) { o->setX(o->x() + dx); }

void widen(rt::TextField* f, double dx) { f->setWidth(f->width() + dx); }

}  // namespace

SingleMailInterFace::SingleMailInterFace(double width) : SingleMailInterFace(rt::Symbol::of<SingleMailInterFace>(), width) {}

SingleMailInterFace::SingleMailInterFace(const rt::Symbol* art, double width) : rt::MovieClip(art) {
    backMC = clip(QStringLiteral("back_mc"), this);
    bottomIconsMC = clip(QStringLiteral("bottom_icons_mc"), this);
    firstViewMC = clip(QStringLiteral("first_view_mc"), this);
    firstViewTF = field(QStringLiteral("first_view_txt"), firstViewMC.get());
    iconMC = clip(QStringLiteral("icon_mc"), this);
    letterNumTF = field(QStringLiteral("letter_num_txt"), this);
    dateTF = field(QStringLiteral("date_txt"), this);
    timeTF = field(QStringLiteral("time_txt"), this);
    nameTF = field(QStringLiteral("name_txt"), this);
    titleTF = fieldInClip(QStringLiteral("title_txt"), this);
    titleUnReadTF = fieldInClip(QStringLiteral("title2_txt"), this);

    // Rows narrower than the art keep the art width; the bitmap is cut at the requested width.
    if (width < 0) width = this->width();
    // Taken once, before any part moves, so the parts shift and widen by the same amount. With art
    // 1000 wide, a request for 1200 gives 200; a request for 800 gives 0, and only the background
    // and W shrink. A negative width, the default, means the art's own width and also gives 0.
    const double dx = std::max(0.0, width - this->width());
    moveRight(bottomIconsMC.get(), dx);
    // The strip's resting place, from which setUp works out its position for each letter, so that
    // shifts do not add up.
    bottoIconY0 = bottomIconsMC->y();
    backMC->setWidth(width);
    backMC->stop();
    // Whole units, as this becomes the pixel width of the bitmap.
    W = std::floor(backMC->width());
    moveRight(firstViewMC.get(), dx);

    deadLineMC = clip(QStringLiteral("deadLine_mc"), bottomIconsMC.get());
    noteMC = clip(QStringLiteral("note_mc"), bottomIconsMC.get());
    typeMC = clip(QStringLiteral("type_mc"), bottomIconsMC.get());
    flagMC = clip(QStringLiteral("flag_mc"), bottomIconsMC.get());
    hasAttachMC = clip(QStringLiteral("has_attachment_mc"), bottomIconsMC.get());
    isUrjanMC = clip(QStringLiteral("is_urjan_mc"), bottomIconsMC.get());
    isSecretMC = clip(QStringLiteral("secret_mc"), bottomIconsMC.get());
    dateTF2 = fieldInClip(QStringLiteral("date2_txt"), bottomIconsMC.get());
    iconMC->stop();
    moveRight(iconMC.get(), dx);

    typeMC->setVisible(false);
    noteMC->setVisible(false);

    for (rt::TextField* f : {letterNumTF.get(), titleTF.get(), titleUnReadTF.get(), nameTF.get()}) widen(f, dx);
    setVisible(false);
}

void SingleMailInterFace::setUp(const rt::Ref<InboxModel>& model, bool alternateBackground, bool) {
    const InboxModel& m = *model;
    // Undoes the stretch a first-view line gave the background for the letter before. With a
    // background of 100 and a line of 20, a second such letter would otherwise start from 120 and
    // end at 140.
    backMC->setScaleY(1);
    backMC->gotoAndStop(alternateBackground ? 2 : 1);

    const QString firstView = m.FirstViewDateTimeStandard();
    // The test is for null, not empty: an empty first-view text still opens the line when the
    // static switch is on.
    if (!firstView.isNull() && showFirstViewDate) {
        firstViewMC->setVisible(true);
        firstViewTF->setText(UnicodeStatic::arabicNumber(firstView));
        bottomIconsMC->setY(bottoIconY0 + firstViewTF->height());
        backMC->setHeight(backMC->height() + firstViewTF->height());
    } else {
        firstViewMC->setVisible(false);
        bottomIconsMC->setY(bottoIconY0);
    }

    iconMC->gotoAndStop(iconMC->totalFrames());
    // IconIndex counts from 0 and frames from 1, so index 3 shows frame 4.
    iconMC->gotoAndStop(double(m.IconIndex) + 1);

    for (rt::TextField* f : {titleTF.get(), titleUnReadTF.get()}) {
        f->setText(QString());
        // The scroll offset belongs to the field, not to its text, so it is put back before the
        // next subject is written.
        f->setScrollH(0);
    }
    // isRed means the letter has been read. The two title fields differ in style, and the one not
    // used is emptied so that the subject shows once.
    rt::TextField* shown = m.isRed ? titleTF.get() : titleUnReadTF.get();
    rt::TextField* empty = m.isRed ? titleUnReadTF.get() : titleTF.get();
    TextPutter::OnButton(empty, QString());
    TextPutter::OnButton(shown, m.Subject, true, false, false, false, 0, true);

    nameTF->setText(QString());
    nameTF->setScrollH(0);
    nameTF->setText(UnicodeStatic::convert(m.isLoadedFromSentBox ? m.ReferContactNameReceiver : m.ReferContactNameSender));
    // A right-to-left name that does not fit keeps its start, at the right, in view.
    nameTF->setScrollH(nameTF->maxScrollH());

    flagMC->setVisible(m.IsFlagged);
    // Response may be null, so it is tested before its length; an empty one shows no note either.
    noteMC->setVisible(m.Response && m.Response->length() > 0);
    // Numbers, dates and times read in Persian digits; the text is the server's otherwise.
    letterNumTF->setText(UnicodeStatic::arabicNumber(letterNumber(m)));

    // Starts as two blanks, which remain when the received time is null or holds no space. A text
    // of the form "A B" gives A as the date and B as the time, and pieces after the second are
    // ignored.
    QStringList parts{QString(), QString()};
    if (!m.ReceivedDateTimeStandard.isNull()) {
        const QStringList split = m.ReceivedDateTimeStandard.split(QLatin1Char(' '));
        if (split.size() > 1) parts = split;
    }
    dateTF->setText(UnicodeStatic::arabicNumber(parts.value(0)));
    timeTF->setText(UnicodeStatic::arabicNumber(parts.value(1)));

    const bool deadline = !m.DeadlineDateTime.isNull();
    TextPutter::OnButton(dateTF2.get(), deadline ? UnicodeStatic::arabicNumber(m.LetterDateStandard) : QString());
    deadLineMC->setVisible(deadline);

    isUrjanMC->setVisible(m.IsUrgent);
    hasAttachMC->setVisible(m.HasAttachment);
    isSecretMC->setVisible(m.IsConfidential);
}

rt::Ref<rt::BitmapData> SingleMailInterFace::export_(const rt::Ref<InboxModel>& model, bool alternateBackground) {
    if (model) setUp(model, alternateBackground, false);
    // The height is read after setUp because a first-view line makes the row taller. The picture
    // is opaque, so spots the art leaves bare come out black.
    auto picture = rt::make<rt::BitmapData>(int(W), int(height()), false, 0x000000);
    picture->draw(this);
    return picture;
}

QString SingleMailInterFace::letterNumber(const InboxModel& model) {
    // Only a null number falls back to the id, so letter 57 without a number shows 57 followed by
    // the label. An empty number is returned as it is.
    if (model.LetterNumber.isNull()) return QString::number(model.LetterId) + UnicodeStatic::convert(QString::fromUtf16(u"ره:"));
    return model.LetterNumber;
}

RT_REGISTER_CLASS(SingleMailInterFace, "delmora.pages.SingleMailInterFace", "rt.display.MovieClip")
