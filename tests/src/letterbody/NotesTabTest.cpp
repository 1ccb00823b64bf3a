// The notes tab of an opened letter against the stand-in office server: the notes drawn a few at a
// time as the list scrolls, their Solar Hijri dates, sending a note (and failing to), the letter
// fetched again when the tab is shown, a failed fetch repeated every 20 seconds; compared with a
// checked-in picture at both profiles.
#include <gtest/gtest.h>

#include "Hints.h"
#include "Lang.h"
#include "PopMenu2.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/MailYaddasht.h"
#include "delmora/pages/YaddashtSend.h"
#include "delmora/pages/YaddashtText.h"
#include "popForm/PopButton.h"
#include "runtime/display/BitmapData.h"
#include "runtime/lang/Date.h"
#include "runtime/text/TextField.h"
#include "src/letterbody/PanelScreenSupport.h"
#include "support/PopupTestSupport.h"
#include "webService/webCallers/GetInboxModel.h"

using lettertest::runFor;
using lettertest::runUntil;

namespace {

// Checks what the notes panel draws against what the server keeps. A test on the fixture calls
// open() first, which starts the application, signs in and adds the panel. setUp2 then hands over
// either a ready list or null with a letter's code, and setVisible(true) starts the fetch for that
// code. Progress is read from drawn(), while notesOnServer asks the server separately, so both
// sides can be compared. note() leaves a key out altogether for a null writer or an undefined
// date, which is how notes with missing fields are made.
rt::Ref<rt::Object> note(const QString& writer, const QString& text, const rt::Value& date) {
    auto n = rt::Object::create();
    if (!writer.isNull()) n->set(QStringLiteral("CreaterName"), rt::Value(writer));
    n->set(QStringLiteral("Text"), rt::Value(text));
    if (!date.isUndefined()) n->set(QStringLiteral("CreateDateTime"), date);
    return n;
}

/// The notes the server keeps for the letter now.
rt::Ref<rt::Array> notesOnServer(const QString& code) {
    auto fetch = rt::make<GetInboxModel>(false, false);
    EXPECT_TRUE(soaptest::run(*fetch, [&] { fetch->load(code); }));
    // Null when the reply brought no letter.
    return fetch->data ? fetch->data->Response : nullptr;
}

struct NotesTabTest : lettertest::PanelScreenTest {
    void TearDown() override {
        // Released before the base teardown, which drops the panel, its ground and the
        // application's root in turn.
        notes = nullptr;
        PanelScreenTest::TearDown();
    }
    // The area is known only once startSignedIn has run, so the panel is made and sized after it.
    void open(const rt::DeviceProfile& profile) {
        startSignedIn(profile);
        notes = addPanel<MailYaddasht>(QStringLiteral("delmora.pages.MailYaddasht"));
        // The origin is zero because addPanel's holder already stands at area.x and area.y; giving
        // them here too would shift the panel twice.
        notes->setUp(rt::Rectangle(0, 0, area.width, area.height));
        roottest::tick();
    }
    /// A letter of the inbox with `count` notes or more on the server.
    QString letterWithNotes(int count) {
        // The inbox rows already carry their notes in Response, which may be null, so no fetch per
        // letter is needed.
        for (const auto& m : lettertest::inbox(50))
            if (m->Response && m->Response->length() >= count) return m->letterGlobalCode();
        // Marks the test failed but does not stop it; the caller goes on with a null code.
        ADD_FAILURE() << "no demo letter has " << count << " notes";
        return QString();
    }
    /// Notes drawn into the list so far (the end marker not counted).
    int drawn() const { return notes->listMC->numChildren() - 1; }

    rt::Ref<MailYaddasht> notes;
};

}  // namespace

// Months count from zero in rt::Date: (2024, 2, 20) is 20 March 2024, the first day of 1403. That
// year is a leap year of 366 days, so 1404 begins on 21 March, the second case. Minutes are not
// padded either: 9:05 reads ۹:۵. A null and an undefined date both give an empty text.
TEST(NoteCardTest, WritesTheSolarHijriDateInPersianDigitsWithoutLeadingZeros) {
    const struct {
        rt::Value date;
        QString shown;
    } cases[] = {
        {rt::Value(rt::make<rt::Date>(2024, 2, 20, 9, 5)), QStringLiteral("۱۴۰۳/۱/۱ ۹:۵")},
        {rt::Value(rt::make<rt::Date>(2025, 2, 21, 14, 30)), QStringLiteral("۱۴۰۴/۱/۱ ۱۴:۳۰")},
        {rt::Value(rt::make<rt::Date>(2024, 11, 17, 0, 0)), QStringLiteral("۱۴۰۳/۹/۲۷ ۰:۰")},
        {rt::Value::null(), QStringLiteral("")},
        {rt::Value(), QStringLiteral("")},
    };
    for (const auto& c : cases) EXPECT_EQ(YaddashtText::dateText(c.date), c.shown) << c.shown.toStdString();
}

TEST_F(NotesTabTest, ShowsTheLettersNotesAndIsLikeItsPictureAtBothProfiles) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        open(profile);
        const QString code = letterWithNotes(3);
        rt::Ref<rt::Array> stored = notesOnServer(code);
        // With null in place of a list the panel has only the code, so what it draws must come
        // from the fetch that showing it starts.
        notes->setUp2(nullptr, code);
        notes->setVisible(true);
        // Rows are drawn only as far as they reach into the list, so this count is met without
        // scrolling only when all the letter's notes fit.
        ASSERT_TRUE(runUntil([&] { return drawn() == stored->length(); }));
        EXPECT_EQ(int(notes->lastLinkI), stored->length());
        roottest::tick(3);
        // A picture of fixed notes: the server's dates move with the day the demo is made.
        rt::Ref<rt::Array> fixed = rt::make<rt::Array>();
        fixed->push(rt::Value(note(QString::fromUtf16(u"علی رضایی - مدیر مالی"), QString::fromUtf16(u"با واحد خرید هماهنگ شد؛ پیش‌فاکتور تا فردا می‌رسد."),
                                   rt::Value(rt::make<rt::Date>(2024, 11, 16, 10, 20)))));
        fixed->push(rt::Value(note(QString::fromUtf16(u"رضا کریمی - کارشناس حقوقی"),
                                   QString::fromUtf16(u"از نظر حقوقی مانعی ندارد، به شرط درج بند فسخ در قرارداد و تأیید نهایی مدیر عامل."),
                                   rt::Value(rt::make<rt::Date>(2024, 11, 16, 14, 5)))));
        fixed->push(rt::Value(note(QString(), QString::fromUtf16(u"یادداشتی بی‌نام و بی‌تاریخ"), rt::Value())));
        // A list given to a tab in view replaces the fetched rows: three notes, the last with
        // neither writer nor date.
        notes->setUp2(fixed);
        roottest::tick(3);
        EXPECT_EQ(drawn(), 3);
        look(QStringLiteral("notes"));
        compareWithGolden(QStringLiteral("notes-") + profileName());
        // The loop starts the application again for the next profile, so this one has to be
        // unloaded first.
        App::ME->unLoad();
    }
}

// A letter opens on its contents: the notes it gives a hidden tab are drawn when the tab shows,
// and nothing of the letter before stays meanwhile.
TEST_F(NotesTabTest, NotesGivenToAHiddenTabAreDrawnWhenItShows) {
    open(rt::DeviceProfile::iphone());
    const auto notesOf = [](int count) {
        auto list = rt::make<rt::Array>();
        for (int i = 0; i < count; ++i)
            list->push(rt::Value(note(QStringLiteral("writer"), QString::fromUtf16(u"یادداشت ") + QString::number(i + 1), rt::Value())));
        return list;
    };
    // open() never calls setVisible, so this also shows that a new panel counts as being in view.
    notes->setUp2(notesOf(3), QStringLiteral("L"));
    roottest::tick(2);
    ASSERT_EQ(drawn(), 3) << "a tab in view draws its notes at once";

    notes->setVisible(false);
    // A real letter's code this time, since showing the tab will fetch it; the two notes given are
    // told apart from the three before by their number.
    notes->setUp2(notesOf(2), letterWithNotes(1));
    roottest::tick(2);
    // Counts the children themselves: the end marker is gone too, and drawn() would give -1 here.
    EXPECT_EQ(notes->listMC->numChildren(), 0) << "nothing drawn while hidden, and the letter before's notes gone";
    notes->setVisible(true);
    // No tick or pump stands between showing and counting, so the rows must be drawn inside
    // setVisible itself.
    EXPECT_EQ(drawn(), 2) << "drawn as the tab shows, before the fetch it starts comes back";
}

TEST_F(NotesTabTest, DrawsOnlyTheNotesThatReachTheListAndMoreAsItScrolls) {
    open(rt::DeviceProfile::iphone());
    auto many = rt::make<rt::Array>();
    // Sixty notes are far more than one screen holds, and i serves as the minute, 0 to 59, so each
    // date is valid.
    for (int i = 0; i < 60; ++i)
        many->push(rt::Value(note(QStringLiteral("writer"), QString::fromUtf16(u"یادداشت شماره ") + QString::number(i + 1),
                                  rt::Value(rt::make<rt::Date>(2024, 5, 1, 8, i)))));
    notes->setUp2(many, QStringLiteral("L"));
    roottest::tick(2);
    const int first = drawn();
    EXPECT_GT(first, 3);
    EXPECT_LT(first, 30) << "only what fills the list";
    const rt::Point middle = roottest::centreOf(notes->listMC.get());
    for (int i = 0; i < 3; ++i) roottest::drag(stage.get(), middle, rt::Point(middle.x, middle.y - 600), 6);
    // Rows are added by a check that runs on frames, so the list needs some after the drags before
    // it is counted.
    roottest::tick(30);
    EXPECT_GT(drawn(), first) << "scrolling draws more";

    notes->setUp2(rt::make<rt::Array>());
    roottest::tick();
    // Zero, not -1: an empty list in a visible tab still has its end marker.
    EXPECT_EQ(drawn(), 0);
    EXPECT_FALSE(notes->hasEventListener(rt::Event::ENTER_FRAME)) << "nothing to draw: the check stops at once";
}

TEST_F(NotesTabTest, ANoteWithoutWriterOrDateShowsThemEmpty) {
    open(rt::DeviceProfile::iphone());
    // Feeds the row drawer directly, without list or fetch. The note has neither key, and a
    // missing value must not turn into a word in the text fields.
    notes->yaddashtCreator->setUp(rt::Value(note(QString(), QStringLiteral("text"), rt::Value())));
    EXPECT_EQ(notes->yaddashtCreator->senderTF->text(), QStringLiteral(""));
    EXPECT_EQ(notes->yaddashtCreator->dateTF->text(), QStringLiteral(""));
}

TEST_F(NotesTabTest, SendingANoteAddsItAndEmptiesTheBoxOfflineTheTextStays) {
    open(rt::DeviceProfile::iphone());
    const QString code = lettertest::inbox(3)[2]->letterGlobalCode();
    notes->setUp2(nullptr, code);
    notes->setVisible(true);
    // Taken from the server before sending. With 2 notes before, the wait below is for 3 rows, and
    // the new note is read at index 2, as the server adds it last.
    const int before = notesOnServer(code)->length();
    ASSERT_TRUE(runUntil([&] { return drawn() == before; }));

    const QString text = QString::fromUtf16(u"پیش‌نویس پاسخ آماده است");
    poptest::typeInto(notes->yaddashtSender->inputTF.get(), text);
    roottest::tap(notes->yaddashtSender->sendBTN.get());
    // Checked straight after the tap, before virtual time moves or a reply can arrive.
    EXPECT_FALSE(notes->yaddashtSender->sendBTN->visible()) << "busy while the note travels";
    EXPECT_TRUE(notes->yaddashtSender->preLoaderMC->visible());
    EXPECT_TRUE(notes->yaddashtSender->preLoaderMC->isPlaying());
    roottest::tick(6);
    look(QStringLiteral("notes-sending"));
    ASSERT_TRUE(runUntil([&] { return drawn() == before + 1; }));
    EXPECT_TRUE(notes->yaddashtSender->sendBTN->visible());
    EXPECT_FALSE(notes->yaddashtSender->preLoaderMC->visible());
    EXPECT_FALSE(notes->yaddashtSender->preLoaderMC->isPlaying());
    EXPECT_EQ(notes->yaddashtSender->text(), QStringLiteral(""));
    rt::Ref<rt::Array> after = notesOnServer(code);
    ASSERT_EQ(after->length(), before + 1);
    EXPECT_EQ(after->at(before)[QStringLiteral("Text")].toString(), text);

    // An empty box sends nothing.
    roottest::tap(notes->yaddashtSender->sendBTN.get());
    // The button hides while a note is being sent, so its staying visible shows that no sending
    // began.
    EXPECT_TRUE(notes->yaddashtSender->sendBTN->visible());

    soaptest::RefusingServer refusing;
    // Only the address changes; the session's ticket is kept, so the failure comes from the
    // connection and not from being signed out.
    lettertest::switchServer(refusing.address());
    poptest::typeInto(notes->yaddashtSender->inputTF.get(), QStringLiteral("offline"));
    roottest::tap(notes->yaddashtSender->sendBTN.get());
    // The button's return marks the end of the failed attempt. Larger steps and a longer limit
    // than the defaults leave room for it.
    ASSERT_TRUE(runUntil([&] { return notes->yaddashtSender->sendBTN->visible(); }, 200, 30000));
    EXPECT_EQ(notes->yaddashtSender->text(), QStringLiteral("offline")) << "the typed text stays";
    EXPECT_TRUE(Hints::isOpen()) << "the no-connection hint";
    // Put back before the refusing server goes out of scope, so teardown does not run with the
    // client pointed at it.
    lettertest::switchServer(server->address);
}

TEST_F(NotesTabTest, AFailedFetchIsRepeatedEveryTwentySeconds) {
    open(rt::DeviceProfile::iphone());
    const QString code = letterWithNotes(2);
    notes->setUp2(nullptr, code);
    soaptest::RefusingServer refusing;
    // Switched before the tab shows, because showing it starts the first fetch.
    lettertest::switchServer(refusing.address());
    notes->setVisible(true);
    runFor(8000, 100);
    EXPECT_EQ(drawn(), 0);
    // The server answers again after 8 virtual seconds. At 8 + 5 = 13 seconds the list must still
    // be empty, so the delay is the panel's own wait and not the server's silence.
    lettertest::switchServer(server->address);
    runFor(5000, 100);
    EXPECT_EQ(drawn(), 0) << "not before the 20 seconds";
    // The 20000 here limits real time; the virtual clock moves 100 ms a step and passes the
    // 20-second mark long before that.
    ASSERT_TRUE(runUntil([&] { return drawn() >= 2; }, 100, 20000)) << "the repeat fetched the notes";
}
