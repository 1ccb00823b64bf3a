// The notes of a letter being composed: the pop-up that lists them and takes a new one, typed as a
// user types, and sending them once the letter is saved, a note that cannot reach the server being
// sent again every 20 seconds, five times, before the user is told.
#include <gtest/gtest.h>

#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "delmora/pages/YaddashtManager.h"
#include "popForm/PopField.h"
#include "src/letterbody/PanelScreenSupport.h"
#include "support/PopupTestSupport.h"
#include "webService/webCallers/GetInboxModel.h"

using lettertest::runFor;
using lettertest::runUntil;

namespace {

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

// Asks the server itself for the notes, running the call to its end. A failed call is reported but
// does not stop the test, and the list is then empty, as it is when the answer carries no data.
QStringList notesOf(const QString& code) {
    auto fetch = rt::make<GetInboxModel>(false, false);
    QString failure;
    EXPECT_TRUE(soaptest::run(*fetch, [&] { fetch->load(code); }, &failure)) << failure.toStdString() << " " << code.toStdString();
    QStringList out;
    if (fetch->data && fetch->data->Response)
        for (const rt::Value& n : fetch->data->Response->items()) out << n[QStringLiteral("Text")].toString();
    return out;
}

struct ComposerNotesTest : lettertest::PanelScreenTest {
    // The pop-up must exist when this is called, since the weak reference is used without a check.
    static PopMenuContenDisplay& window() { return *PopMenu1::ME1.lock()->myContent; }
    static QStringList captions() {
        QStringList out;
        for (PopButton* b : poptest::buttonsOf(window())) out << b->title;
        return out;
    }
    // Fields can be of several kinds, so the first text field is picked by its type. Null means
    // there is none, which a test has to check before typing.
    static PopField* field() {
        for (const auto& f : window().getFields())
            if (auto* p = dynamic_cast<PopField*>(f.get())) return p;
        return nullptr;
    }
};

}  // namespace

TEST_F(ComposerNotesTest, ThePopUpListsTheNotesAndHandsBackANewOneButNeverAnEmptyOne) {
    startSignedIn(rt::DeviceProfile::iphone());
    QStringList created;
    YaddashtManager::showMyYaddashts({QStringLiteral("first"), QStringLiteral("second")},
                                     [&](const QString& text) { created << text; });
    roottest::tick(10);
    ASSERT_TRUE(PopMenu1::isOpen());
    // The order matters too: the two fixed buttons come first and the notes follow as they were
    // given.
    EXPECT_EQ(captions(), (QStringList{t("new_yaddasht"), t("back"), QStringLiteral("first"), QStringLiteral("second")}))
        << "the gap entry shows no button";

    roottest::tap(poptest::buttonTitled(window(), QStringLiteral("first")));
    roottest::tick(10);
    EXPECT_TRUE(created.isEmpty()) << "a note cannot be edited here";

    // Opened afresh with a single note, so the empty entry is tried from a known window.
    YaddashtManager::showMyYaddashts({QStringLiteral("first")}, [&](const QString& text) { created << text; });
    roottest::tick(10);
    // The field has not been touched, so this asks for a note without text.
    roottest::tap(poptest::buttonTitled(window(), t("new_yaddasht")));
    roottest::tick(10);
    EXPECT_TRUE(created.isEmpty());
    EXPECT_TRUE(Hints::isOpen()) << "the empty note is refused with a hint";
    EXPECT_TRUE(PopMenu1::isOpen());
    // After the refusal the window holds only its two fixed buttons; the note listed a moment ago
    // is gone.
    EXPECT_EQ(captions(), (QStringList{t("new_yaddasht"), t("back")})) << "the new pop-up lists no notes";
    Hints::hide();
    roottest::tick(10);

    // The refusal opened a new pop-up, so the field is looked up again instead of being kept from
    // the earlier window.
    ASSERT_TRUE(field());
    poptest::typeInto(field()->textField(), QString::fromUtf16(u"پیگیری شود"));
    roottest::tap(poptest::buttonTitled(window(), t("new_yaddasht")));
    roottest::tick(10);
    EXPECT_EQ(created, QStringList{QString::fromUtf16(u"پیگیری شود")});
    roottest::tick(3);
    App::ME->unLoad();
}

TEST_F(ComposerNotesTest, SavedNotesAreSentInOrderAndAFailedOneIsTriedAgainFiveTimesBeforeTheHint) {
    startSignedIn(rt::DeviceProfile::iphone());
    const QString code = lettertest::inbox(5)[4]->letterGlobalCode();
    // The server may already hold notes for this letter, so only what comes after these is
    // compared.
    const QStringList before = notesOf(code);
    YaddashtManager::sendTheseYaddashts({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}, code);
    ASSERT_TRUE(runUntil([] { return YaddashtManager::pending() == 0; }));
    // Skipping the earlier notes leaves the three new ones, and comparing lists checks their order
    // as well.
    EXPECT_EQ(notesOf(code).mid(before.size()), (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));

    // The server cannot be reached for the first tries, then can: the note arrives late.
    soaptest::RefusingServer refusing;
    lettertest::switchServer(refusing.address());
    YaddashtManager::sendTheseYaddashts({QStringLiteral("late")}, code);
    runFor(30000, 200);
    // Thirty seconds cover the first try and the repeat at twenty; both met the refusing server,
    // and the note must still be waiting.
    EXPECT_EQ(YaddashtManager::pending(), 1);
    lettertest::switchServer(server->address);
    // The next repeat is due about forty seconds after the first try, ten seconds from here, and
    // it finds the working server.
    ASSERT_TRUE(runUntil([] { return YaddashtManager::pending() == 0; }, 200, 30000));
    // Asking for the last item this way gives an empty string when the list is empty, so the check
    // fails plainly instead of stopping the program.
    EXPECT_EQ(notesOf(code).value(notesOf(code).size() - 1), QStringLiteral("late"));
    EXPECT_FALSE(Hints::isOpen());

    // It never can: after the fifth repeat the user is told, and the note is given up.
    lettertest::switchServer(refusing.address());
    YaddashtManager::sendTheseYaddashts({QStringLiteral("lost")}, code);
    // Five repeats, twenty seconds apart, end at 100000 ms. Stopping at 98000 ms leaves the fifth
    // still to come, so neither the hint nor the giving up may have happened.
    runFor(5 * 20000 - 2000, 200);
    EXPECT_EQ(YaddashtManager::pending(), 1) << "still trying";
    EXPECT_FALSE(Hints::isOpen());
    ASSERT_TRUE(runUntil([] { return YaddashtManager::pending() == 0; }, 200, 30000));
    EXPECT_TRUE(Hints::isOpen()) << "the no-connection hint";
    lettertest::switchServer(server->address);
    // Needs the working server back first, because the notes are read from it.
    EXPECT_FALSE(notesOf(code).contains(QStringLiteral("lost")));
    App::ME->unLoad();
}
