// The letter row renderer: every part filled from the letter, nothing of the row before left
// behind, the first-view line of the sent box, widths narrower and wider than the art, and one
// exported row compared with a checked-in picture.
#include <gtest/gtest.h>

#include <functional>

#include "UnicodeStatic.h"
#include "delmora/pages/SingleMailInterFace.h"
#include "runtime/display/BitmapData.h"
#include "runtime/text/TextField.h"
#include "src/boxes/RowTestSupport.h"
#include "src/support/AppScreenTestSupport.h"
#include "support/Pictures.h"

using boxtest::letter;

namespace {

// One renderer, 768 wide, serves every setUp and export_ of a test, so each letter is drawn over
// the row before it. The member is built with the fixture object, before SetUp has loaded the
// language file, and gtest makes a new fixture for each test.
struct RowRenderer : boxtest::RowTest {
    void TearDown() override {
        // The flag is static, so it outlives the renderer: left true, it would carry over into
        // later tests and could change the row heights they measure.
        SingleMailInterFace::showFirstViewDate = false;
        RowTest::TearDown();
    }
    rt::Ref<SingleMailInterFace> renderer = rt::make<SingleMailInterFace>(768);
};

TEST_F(RowRenderer, LetterNumberIsTheNumberOrTheIdWithTheTrackingLabel) {
    struct Case {
        const char* name;
        // A null number falls back to the id with the label, while an empty but non-null one is
        // taken as it is. That is why the cases use both QString() and QStringLiteral("").
        QString number;
        unsigned id;
        QString text;   // as the referral pages take it
        QString shown;  // on the row, in Persian digits
    };
    const QString label = UnicodeStatic::convert(QString::fromUtf8("ره:"));
    const Case cases[] = {
        {"no number", QString(), 5021, QStringLiteral("5021") + label, QString::fromUtf8("۵۰۲۱") + label},
        {"a number", QStringLiteral("1405/11/37"), 5021, QStringLiteral("1405/11/37"), QString::fromUtf8("۱۴۰۵/۱۱/۳۷")},
        {"an empty number stays empty", QStringLiteral(""), 5021, QStringLiteral(""), QStringLiteral("")},
    };
    for (const Case& c : cases) {
        auto m = letter();
        m->LetterNumber = c.number;
        m->LetterId = c.id;
        // Two forms of the same number: the static letterNumber returns the text with its digits
        // unchanged, and setUp puts it on the row in Persian digits.
        EXPECT_EQ(SingleMailInterFace::letterNumber(*m), c.text) << c.name;
        renderer->setUp(m);
        EXPECT_EQ(renderer->letterNumTF->text(), c.shown) << c.name;
    }
}

// The text is cut at spaces, the first piece going to the date and the second to the time.
// "1405/10/02" has no second piece and leaves both fields empty, and a third piece such as "extra"
// is dropped. The date-only and null cases run after a full one on the same renderer, so a date
// left over from it would fail them. Qt compares null and empty strings as equal, so QString()
// here just means no text.
TEST_F(RowRenderer, ReceivedTimeSplitsIntoDateAndTimeAtSpaces) {
    struct Case {
        QString received;
        QString date, time;
    };
    const Case cases[] = {
        {QStringLiteral("1405/10/02 14:30"), QString::fromUtf8("۱۴۰۵/۱۰/۰۲"), QString::fromUtf8("۱۴:۳۰")},
        {QStringLiteral("1405/10/02"), QString(), QString()},
        {QString(), QString(), QString()},
        {QStringLiteral("1405/10/02 14:30 extra"), QString::fromUtf8("۱۴۰۵/۱۰/۰۲"), QString::fromUtf8("۱۴:۳۰")},
    };
    for (const Case& c : cases) {
        auto m = letter();
        m->ReceivedDateTimeStandard = c.received;
        renderer->setUp(m);
        EXPECT_EQ(renderer->dateTF->text(), c.date) << c.received.toStdString();
        EXPECT_EQ(renderer->timeTF->text(), c.time) << c.received.toStdString();
    }
}

TEST_F(RowRenderer, BottomIconsFollowTheLetter) {
    struct Case {
        const char* name;
        std::function<void(InboxModel&)> change;
        std::function<bool(const SingleMailInterFace&)> shown;
    };
    // Builds a new array on each call; notes(0) gives an array that exists but has no entries,
    // which must hide the note icon just as a null Response does.
    auto notes = [](int n) {
        auto a = rt::make<rt::Array>();
        for (int i = 0; i < n; ++i) a->push(rt::Value(QStringLiteral("note")));
        return a;
    };
    const Case cases[] = {
        {"no notes", [&](InboxModel& m) { m.Response = nullptr; }, [](auto& r) { return !r.noteMC->visible(); }},
        {"empty notes", [&](InboxModel& m) { m.Response = notes(0); }, [](auto& r) { return !r.noteMC->visible(); }},
        {"one note", [&](InboxModel& m) { m.Response = notes(1); }, [](auto& r) { return r.noteMC->visible(); }},
        {"flagged", [](InboxModel& m) { m.IsFlagged = true; }, [](auto& r) { return r.flagMC->visible(); }},
        {"urgent", [](InboxModel& m) { m.IsUrgent = true; }, [](auto& r) { return r.isUrjanMC->visible(); }},
        {"attachment", [](InboxModel& m) { m.HasAttachment = true; }, [](auto& r) { return r.hasAttachMC->visible(); }},
        {"confidential", [](InboxModel& m) { m.IsConfidential = true; }, [](auto& r) { return r.isSecretMC->visible(); }},
        {"plain", [](InboxModel&) {},
         [](auto& r) {
             // The full row drawn just before had all of these showing, so this also proves that
             // setUp switches parts off and not only on. The note icon is left to the first two
             // cases.
             return !r.flagMC->visible() && !r.isUrjanMC->visible() && !r.hasAttachMC->visible() && !r.isSecretMC->visible() &&
                    !r.deadLineMC->visible() && !r.typeMC->visible() && r.dateTF2->text().isEmpty();
         }},
        {"deadline shows the letter date", [](InboxModel& m) {
             // The deadline only decides whether the mark is shown; the text beside it comes from
             // LetterDateStandard. Here 2026-12-30 turns the mark on and the row reads 1405/10/09
             // in Persian digits.
             m.DeadlineDateTime = QStringLiteral("2026-12-30");
             m.LetterDateStandard = QStringLiteral("1405/10/09");
         },
         [](auto& r) { return r.deadLineMC->visible() && r.dateTF2->text() == QString::fromUtf8("۱۴۰۵/۱۰/۰۹"); }},
    };
    for (const Case& c : cases) {
        // Each case after a row that showed everything: nothing of that row may stay.
        auto full = letter();
        full->IsFlagged = full->IsUrgent = full->HasAttachment = full->IsConfidential = true;
        full->Response = notes(2);
        full->DeadlineDateTime = QStringLiteral("2026-01-01");
        // Differs from the 1405/10/09 of the deadline case, so a date that stayed from this row
        // cannot pass for the new one.
        full->LetterDateStandard = QStringLiteral("1404/10/11");
        renderer->setUp(full);
        auto m = letter();
        c.change(*m);
        renderer->setUp(m);
        EXPECT_TRUE(c.shown(*renderer)) << c.name;
    }
}

// isRed picks the field: true fills titleTF, false titleUnReadTF. The read letter goes first so
// that titleTF holds text which the unread one has to clear.
TEST_F(RowRenderer, SubjectGoesToTheReadOrUnreadTitleAndTheOtherStaysEmpty) {
    auto read = letter(QString::fromUtf8("گزارش ماهانه"));
    read->isRed = true;
    auto unread = letter(QString::fromUtf8("دعوت به جلسه"));
    renderer->setUp(read);
    EXPECT_FALSE(renderer->titleTF->text().isEmpty());
    EXPECT_TRUE(renderer->titleUnReadTF->text().isEmpty());
    renderer->setUp(unread);
    EXPECT_TRUE(renderer->titleTF->text().isEmpty()) << "the read title of the row before is cleared";
    EXPECT_EQ(renderer->titleUnReadTF->text(), UnicodeStatic::convert(unread->Subject));
}

TEST_F(RowRenderer, SentBoxNamesTheReceiverAndOthersTheSender) {
    auto m = letter();
    renderer->setUp(m);
    EXPECT_EQ(renderer->nameTF->text(), UnicodeStatic::convert(m->ReferContactNameSender));
    // Only this flag changes on the same letter, so the switch from sender to receiver can come
    // from nothing else.
    m->isLoadedFromSentBox = true;
    renderer->setUp(m);
    EXPECT_EQ(renderer->nameTF->text(), UnicodeStatic::convert(m->ReferContactNameReceiver));
}

TEST_F(RowRenderer, LongSubjectIsShortenedToItsField) {
    // Eight characters repeated 20 times give a subject of 160, meant to be far wider than the
    // title field.
    auto m = letter(QString::fromUtf8("درخواست ") .repeated(20));
    renderer->setUp(m);
    const auto& field = *renderer->titleUnReadTF;
    EXPECT_LT(field.text().size(), UnicodeStatic::convert(m->Subject).size());
    // The measured text width is multiplied by the field's scale before it is held against the
    // field's width, with one unit of slack for rounding.
    EXPECT_LE(field.textWidth() * field.scaleX(), field.width() + 1);
}

TEST_F(RowRenderer, FirstViewLineOnlyInTheSentBoxAndOnlyWhenSeen) {
    // The plain height has to be measured before the flag is turned on below, as both later
    // comparisons start from it.
    const double artHeight = renderer->export_(letter())->height();
    const double stripY = renderer->bottoIconY0;
    auto seen = letter();
    seen->setFirstViewDateTimeStandard(QStringLiteral("1405/10/03 09:12"));

    SingleMailInterFace::showFirstViewDate = true;
    auto tall = renderer->export_(seen);
    EXPECT_TRUE(renderer->firstViewMC->visible());
    EXPECT_EQ(renderer->firstViewTF->text(), QString::fromUtf8("۱۴۰۵/۱۰/۰۳ ۰۹:۱۲"));
    // The exported picture has a whole number of rows, so a fraction in the sum is dropped: 200
    // plus 30.6 would give 230. The icon strip checked next moves down by the full, unrounded
    // height of the line.
    EXPECT_DOUBLE_EQ(tall->height(), std::floor(artHeight + renderer->firstViewTF->height()));
    EXPECT_DOUBLE_EQ(renderer->bottomIconsMC->y(), stripY + renderer->firstViewTF->height());

    struct Case {
        const char* name;
        bool flag;
        bool seen;
    };
    // The line needs both the flag and a first-view time, so each case takes one of them away.
    // Both start from a tall row, which shows that the height and the strip's place return to
    // their starting values.
    for (const Case c : {Case{"not seen yet", true, false}, Case{"another box", false, true}}) {
        SingleMailInterFace::showFirstViewDate = true;
        renderer->setUp(seen);  // a tall row first
        SingleMailInterFace::showFirstViewDate = c.flag;
        auto m = letter();
        if (c.seen) m->setFirstViewDateTimeStandard(QStringLiteral("1405/10/03 09:12"));
        EXPECT_DOUBLE_EQ(renderer->export_(m)->height(), artHeight) << c.name;
        EXPECT_FALSE(renderer->firstViewMC->visible()) << c.name;
        EXPECT_DOUBLE_EQ(renderer->bottomIconsMC->y(), stripY) << c.name;
    }
}

TEST_F(RowRenderer, IconIndexPastTheLastFrameShowsTheLastFrame) {
    for (unsigned index : {0u, 2u, 40u}) {
        auto m = letter();
        // Indexes count from 0 and frames from 1: index 0 shows frame 1, index 2 frame 3, and
        // index 40 would be frame 41, held to totalFrames when the art has fewer.
        m->IconIndex = index;
        renderer->setUp(m);
        EXPECT_EQ(renderer->iconMC->currentFrame(), std::min<int>(int(index) + 1, renderer->iconMC->totalFrames())) << index;
    }
}

// Extra width over 768 goes into the layout: 1000 - 768 = 232, by which the icon moves right and
// the name field grows. Below 768 the layout keeps its 768 places and only the picture is
// narrower.
TEST_F(RowRenderer, WidthsStretchTheRowAndANarrowRowIsCut) {
    auto wide = rt::make<SingleMailInterFace>(1000);
    auto narrow = rt::make<SingleMailInterFace>(500);
    EXPECT_EQ(wide->export_(letter())->width(), 1000);
    EXPECT_EQ(narrow->export_(letter())->width(), 500);
    EXPECT_DOUBLE_EQ(wide->iconMC->x() - renderer->iconMC->x(), 232) << "the icon keeps to the right edge";
    EXPECT_DOUBLE_EQ(wide->nameTF->width() - renderer->nameTF->width(), 232);
    EXPECT_DOUBLE_EQ(narrow->iconMC->x(), renderer->iconMC->x()) << "nothing moves for a narrower row";
    EXPECT_DOUBLE_EQ(narrow->nameTF->width(), renderer->nameTF->width());
}

TEST_F(RowRenderer, ExportedRowLooksAsDrawn) {
    auto m = letter();
    m->IsFlagged = m->HasAttachment = m->IsUrgent = true;
    m->Response = rt::Array::of({rt::Value(QStringLiteral("note"))});
    m->DeadlineDateTime = QStringLiteral("2026-12-30");
    m->LetterDateStandard = QStringLiteral("1405/10/09");
    auto picture = renderer->export_(m);
    const QImage image = picture->image().convertToFormat(QImage::Format_ARGB32);
    // Written before the comparison, so the picture is there to look at when the comparison fails.
    image.save(QStringLiteral("/tmp/delmora-boxes-row.png"));
    pictures::expectLikeGolden(image, apptest::AppScreenTest::golden(QStringLiteral("boxes-row")), 2000);
    EXPECT_FALSE(renderer->visible()) << "the renderer is never shown";
}

}  // namespace
