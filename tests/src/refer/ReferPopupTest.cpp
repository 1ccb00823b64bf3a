// Referring without the full-screen page, against the stand-in office server: the compact form
// and the receiver picker in the large pop-up, the picker's options strip and its remembered
// input type.
#include <gtest/gtest.h>

#include <QMap>
#include <algorithm>
#include <functional>

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "dataManager/SavedDatas2.h"
#include "delmora/pages/erja/AddErjaPage.h"
#include "delmora/pages/erja/ErjaMenu.h"
#include "delmora/pages/erja/ErjaPage.h"
#include "delmora/pages/erja/ReceiverList.h"
#include "textPad/TextPad.h"
#include "textPad/TextPadTopMenu.h"
#include "runtime/text/StageText.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"
#include "runtime/system/ClassRegistry.h"
#include "src/refer/ReferTestSupport.h"
#include "webService/types/LetterPersonModel.h"
#include "webService/webCallers/GetReferReceiverContactReq.h"

namespace {

// history() returns an empty list when its request fails, so 0 stands both for a letter never
// referred and for a request that got no answer.
size_t historyLength(const QString& letterCode) { return refertest::history(letterCode).size(); }

// PopMenu1 is the large window and PopMenu2 the small one. Both are reached through statics, so
// these helpers look their contents up afresh on each call. The pointers they return own nothing
// and go stale once a window swaps its content: the picker replaces the form and a new form
// replaces the picker.
struct ReferPopupTest : refertest::ReferScreenTest {
    // Having the window object is not enough, it must also be open; otherwise the result is null.
    // The local reference ends on return, so the caller gets a bare pointer.
    template <class T>
    static T* inLargeWindow() {
        auto window = PopMenu1::ME1.lock();
        return window && PopMenu1::isOpen() ? Obj::findThisClass<T>(window.get(), true) : nullptr;
    }
    /// Refers the letter with these receivers without the full page and settles on the compact
    /// form; null when it never opened.
    static ErjaPage* openCompactForm(const rt::Ref<InboxModel>& letter, const rt::Ref<rt::Vector>& receivers = nullptr) {
        // This must come before erja(). openPage() of the base fixture makes the same erja() call
        // without it and waits for the full page instead.
        ErjaManager::changeErjaPage(nullptr);
        ErjaManager::erja(letter, receivers);
        ErjaPage* form = nullptr;
        // The wait's own result is dropped, since a form that never opened shows as null in the
        // lookup at the end.
        apptest::settleUntil([&] { return (form = inLargeWindow<ErjaPage>()); });
        apptest::settle(20);
        // Looked up again instead of returning the pointer found before the settling, so a window
        // that closed or changed meanwhile gives null and not a stale form.
        return inLargeWindow<ErjaPage>();
    }
    /// The large window's column, or null while it is closed.
    static PopMenuContenDisplay* largeColumn() {
        auto window = PopMenu1::ME1.lock();
        return window && PopMenu1::isOpen() ? Obj::findThisClass<PopMenuContenDisplay>(window.get(), true) : nullptr;
    }
    /// Slides the large window's column, as a finger does on an empty margin of it, until the
    /// point lies inside the window's visible part; then taps there. False when it never came
    /// into view.
    bool reachAndTapAt(const std::function<rt::Point()>& where) {
        // Fetched once and used for all attempts, so the slides must not make the window rebuild
        // its column.
        PopMenuContenDisplay* column = largeColumn();
        if (!column) return false;
        // The drag of the eighth attempt is followed by no further check, so the point has to come
        // into view within seven slides.
        for (int attempt = 0; attempt < 8; ++attempt) {
            // The column's x is its horizontal centre: with x 300 and width 400 its edges are at
            // 100 and 500.
            const double left = column->x() - column->columnWidth() / 2;
            // x and thisY are in the parent's coordinates, while taps and the target point are on
            // the stage, hence the conversion through the parent.
            const rt::Point top = column->parent()->localToGlobal(rt::Point(left, column->thisY));
            const rt::Point bottom =
                column->parent()->localToGlobal(rt::Point(left + column->columnWidth(), column->thisY + column->visibleHeight()));
            // Asked anew on each attempt, because the previous slide moved the target.
            const rt::Point p = where();
            // The 20 units at either end keep the tap off the window's edges: with the visible
            // part from 100 to 700, a point at 690 still causes another slide.
            if (p.y > top.y + 20 && p.y < bottom.y - 20) {
                stage->sendMouseDown(p.x, p.y);
                stage->sendMouseUp(p.x, p.y);
                apptest::settle(4);
                return true;
            }
            // The finger goes down 6 units inside the left edge, where it should meet no button,
            // and at half height, which leaves room to move either way.
            const double x = top.x + 6, middle = (top.y + bottom.y) / 2, reach = (bottom.y - top.y) / 3;
            // Limiting the slide to a third of the height keeps the finger inside the window. With
            // the visible part from 100 to 700 and the target at 900, the distance of 500 is cut
            // to 200 and the finger goes up from 400 to 200. A target above the middle gives a
            // negative value and a downward drag.
            const double by = std::clamp(p.y - middle, -reach, reach);
            roottest::drag(stage.get(), rt::Point(x, middle), rt::Point(x, middle - by), 10);
            // The column must come to rest before the next attempt measures the target, or the tap
            // would land where it used to be.
            apptest::settle(30);
        }
        return false;
    }
    // A null object gives false, so a missing button fails the caller's assertion instead of
    // crashing the run.
    bool reachAndTap(const rt::DisplayObject* object) {
        return object && reachAndTapAt([object] { return roottest::centreOf(object); });
    }
    /// A press inside the native editor's box, which takes the focus.
    bool reachAndTap(const rt::StageText* editor) {
        // The editor's viewPort is used as stage coordinates without conversion, unlike the
        // column's position. A box at x 10 with width 200 is pressed at 110.
        return editor && reachAndTapAt([editor] {
            const rt::Rectangle r = editor->viewPort();
            return rt::Point(r.x + r.width / 2, r.y + r.height / 2);
        });
    }
    /// The person rows the small window shows.
    static std::vector<PopButton*> people() {
        // Rows of people are told from the other buttons by an ID that is a string. The list is
        // empty while there is no small column, so callers can poll it until it fills.
        std::vector<PopButton*> out;
        if (PopMenuContenDisplay* column = smallColumn())
            for (PopButton* b : poptest::buttonsOf(*column))
                if (b->ID.isString()) out.push_back(b);
        return out;
    }
};

TEST_F(ReferPopupTest, TheCompactFormAndThePickerReferALetter) {
    startSignedIn();
    auto letter = aLetter(1);
    ASSERT_TRUE(letter);
    // Taken before anything is sent; the test ends by expecting exactly one entry more.
    const size_t before = historyLength(letter->LetterCode);
    ErjaPage* form = openCompactForm(letter);
    ASSERT_TRUE(form) << "the compact form opens";
    look(QStringLiteral("refer-popup-form"));

    // From here on the form pointer is not used until the wait after confirming assigns it again,
    // since the picker takes over the same window.
    roottest::tap(form->button_add_more.get());
    AddErjaPage* picker = nullptr;
    ASSERT_TRUE(apptest::settleUntil([&] { return (picker = inLargeWindow<AddErjaPage>()); })) << "the picker takes its place";
    apptest::settle(20);
    ASSERT_TRUE(picker->erjaOptions);
    EXPECT_FALSE(picker->erjaOptions->mahramaneMC->visible()) << "the picker of type 1 hides confidentiality";
    look(QStringLiteral("refer-picker"));

    // A person of the server's contact list, chosen as the search offers it.
    auto contacts = rt::make<GetReferReceiverContactReq>(false, false);
    ASSERT_TRUE(soaptest::run(*contacts, [&] { contacts->load(QString()); }));
    rt::Ref<LetterPersonModel> person;
    // Keeps the first contact that has a code; the test on person makes the loop pass over the
    // later ones.
    for (const rt::Value& v : contacts->data->items())
        if (auto* p = v.as<LetterPersonModel>(); p && !p->Code.isNull() && !person) person = rt::Ref<LetterPersonModel>(p);
    ASSERT_TRUE(person);
    int added = 0;
    // Registered before the first add, so that the count covers both calls below.
    picker->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++added; });
    picker->addThisReceiver(*person);
    picker->addThisReceiver(*person);
    EXPECT_EQ(added, 1) << "the same person twice is one receiver, told once";
    ASSERT_EQ(picker->receivers->length(), 1);
    EXPECT_EQ(picker->receiverNames(), person->ContactName);
    // Set directly, as choosing from the strip would. It has to precede addThis(), after which the
    // receiver is expected to carry this copy type.
    picker->erjaOptions->val_letterType = Constants::copy_type_copy_id;
    picker->addThis();  // the confirm button, under the window's fold

    // The form is searched for again on each poll, and its receivers are read only once it is
    // found.
    ASSERT_TRUE(apptest::settleUntil([&] { return (form = inLargeWindow<ErjaPage>()) && form->receivers->length() == 1; }))
        << "confirming brings back the form with the receiver";
    EXPECT_EQ(ErjaManager::refers->at(0).as<LetterReceiverModel>()->CopyTypeKind, Constants::copy_type_copy_id);
    apptest::settle(10);
    ErjaManager::onSendButton();
    // Both conditions matter: the history is read next, and while the sending still runs the new
    // entry might not be there.
    ASSERT_TRUE(apptest::settleUntil([] { return !PopMenu1::isOpen() && !ErjaManager::sending(); }));
    EXPECT_EQ(historyLength(letter->LetterCode), before + 1);
}

// The same path as a user takes it, by taps alone: the form's add button, the picker's add
// button and a person from the search, the copy type from the options strip, a typed text, the
// confirm button reached by sliding the window up, and send.
struct ReferPopupTapsTest : ReferPopupTest, ::testing::WithParamInterface<const char*> {};

TEST_P(ReferPopupTapsTest, TheCompactFormIsDrivenByTapsAlone) {
    // Stored before the picker is built, which takes its input type from here; with "2" it shows
    // the text pad used further down.
    SavedDatas2::save(QStringLiteral("last_input_interface"), rt::Value(QStringLiteral("2")));
    // Any parameter other than "ipad" runs on the iPhone profile.
    startSignedIn(QString::fromLatin1(GetParam()) == QLatin1String("ipad") ? rt::DeviceProfile::ipad() : rt::DeviceProfile::iphone());
    auto letter = aLetter(3);
    ASSERT_TRUE(letter);
    const size_t before = historyLength(letter->LetterCode);
    ErjaPage* form = openCompactForm(letter);
    ASSERT_TRUE(form) << "the compact form opens";

    ASSERT_TRUE(reachAndTap(form->button_add_more.get()));
    AddErjaPage* picker = nullptr;
    ASSERT_TRUE(apptest::settleUntil([&] { return (picker = inLargeWindow<AddErjaPage>()); })) << "the form's add button opens the picker";
    apptest::settle(20);

    ASSERT_TRUE(reachAndTap(picker->button_add_mc.get()));
    std::vector<PopButton*> found;
    ASSERT_TRUE(apptest::settleUntil([&] { return !(found = people()).empty(); })) << "the picker's add button searches";
    // The rows must have stopped moving before one is tapped, as the tap goes to the centre
    // computed at that moment.
    apptest::settle(15);
    look(QStringLiteral("refer-popup-selector"));
    // Copied before the tap, which may take the row away.
    const QString chosen = found.front()->title;
    roottest::tap(found.front());
    ASSERT_TRUE(apptest::settleUntil([&] { return picker->receivers->length() == 1; })) << "a tapped person joins the list";
    EXPECT_EQ(picker->receiverNames(), chosen);
    // Handles both outcomes, the search staying open after a choice or closing by itself. The next
    // button lies in the large window, so the small one has to be gone first.
    if (PopMenu2::isOpen()) {
        ASSERT_TRUE(tapChoice(Lang::t(QStringLiteral("back"))));
    }
    apptest::settleUntil([] { return !PopMenu2::isOpen(); });
    apptest::settle(10);

    ASSERT_TRUE(reachAndTap(picker->erjaOptions->button_letterType.get()));
    // The choice is found by its visible title, while the strip keeps the matching id, which is
    // what the check below compares.
    ASSERT_TRUE(tapChoice(Constants::copy_type_copy));
    apptest::settleUntil([] { return !PopMenu2::isOpen(); });
    EXPECT_EQ(picker->erjaOptions->val_letterType, Constants::copy_type_copy_id);

    ASSERT_TRUE(picker->textPadMC) << "the remembered typing shows the text pad";
    ASSERT_TRUE(reachAndTap(picker->textPadMC->textArea.get()));
    // Focus is checked first, so a tap that missed the editor fails here and not later as a wrong
    // referral text.
    ASSERT_TRUE(picker->textPadMC->textArea->hasFocus()) << "a tap in the text box starts typing";
    picker->textPadMC->textArea->inputMethodText(QStringLiteral("جهت اطلاع"));
    apptest::settle(2);
    look(QStringLiteral("refer-popup-picker"));

    ASSERT_TRUE(reachAndTap(picker->button_ok.get())) << "the confirm button is reached by sliding the window";
    ASSERT_TRUE(apptest::settleUntil([&] { return (form = inLargeWindow<ErjaPage>()) && form->receivers->length() == 1; }))
        << "confirming brings back the form with the receiver";
    // Owned by the form's list, so it is read before sending closes the window.
    auto* receiver = form->receivers->at(0).as<LetterReceiverModel>();
    EXPECT_EQ(receiver->CopyTypeKind, Constants::copy_type_copy_id);
    EXPECT_EQ(receiver->ReferText, QStringLiteral("جهت اطلاع"));
    apptest::settle(20);
    look(QStringLiteral("refer-popup-filled"));

    ASSERT_TRUE(reachAndTap(form->button_send.get()));
    ASSERT_TRUE(apptest::settleUntil([] { return !PopMenu1::isOpen() && !ErjaManager::sending(); }));
    EXPECT_EQ(historyLength(letter->LetterCode), before + 1);
}

// Runs the whole path twice, with the usual numeric suffixes: 0 for iphone and 1 for ipad.
INSTANTIATE_TEST_SUITE_P(Profiles, ReferPopupTapsTest, ::testing::Values("iphone", "ipad"));

// What the letter composer borrows: the picker, never shown, which hands over the tapped person
// stamped with the composer's copy type; and the remover, which offers only the receivers of that
// copy type and hands back the others untouched with those left.
TEST_F(ReferPopupTest, TheComposersPickerAndRemoverWorkWithoutAForm) {
    startSignedIn();
    auto letter = aLetter(0);
    rt::Ref<rt::Vector> got;
    // The callback fills a local by reference, so got stays null until a person is tapped, and
    // that is what the wait below looks at.
    ErjaManager::addReceverForSendMail([&](const rt::Ref<rt::Vector>& r) { got = r; }, Constants::copy_type_copy_id, letter, 2);
    std::vector<PopButton*> found;
    ASSERT_TRUE(apptest::settleUntil([&] { return !(found = people()).empty(); })) << "the search opens in the small window";
    apptest::settle(15);
    const QString chosen = found.front()->title;
    roottest::tap(found.front());
    ASSERT_TRUE(apptest::settleUntil([&] { return bool(got); })) << "a tapped person reaches the composer";
    ASSERT_EQ(got->length(), 1);
    const auto* person = got->at(0).as<LetterReceiverModel>();
    EXPECT_EQ(person->ContactName, chosen);
    EXPECT_EQ(person->CopyTypeKind, Constants::copy_type_copy_id);
    EXPECT_EQ(person->PenTypeKind, Constants::pen_none);
    Hints::hide();
    apptest::settleUntil([] { return !PopMenu2::isOpen(); });

    // The title offered for a receiver is its ContactName, so code "C" gives the row that is later
    // tapped by that name.
    const auto receiver = [](const QString& code, const QString& copyType) {
        auto r = rt::make<LetterReceiverModel>(false);
        r->Code = code;
        r->ContactName = QStringLiteral("گیرنده ") + code;
        r->CopyTypeKind = copyType;
        return rt::Value(r);
    };
    // A and C are copies, B an original, so B must never be offered and must survive the removal.
    auto list = ErjaManager::newList();
    list->push(receiver(QStringLiteral("A"), Constants::copy_type_copy_id));
    list->push(receiver(QStringLiteral("B"), Constants::copy_type_orginal_id));
    list->push(receiver(QStringLiteral("C"), Constants::copy_type_copy_id));
    rt::Ref<rt::Vector> left;
    int changes = 0;
    // Both rounds pass the same list, so the second also shows that going back left C in it.
    const auto remover = [&] {
        ErjaManager::removeSomeErja([&](const rt::Ref<rt::Vector>& r) { left = r, ++changes; }, Constants::copy_type_copy_id,
                                    letter, list);
    };
    remover();
    QStringList offered;
    // The wait's result is not checked; if two names never appear, the comparison below fails and
    // prints those that did.
    apptest::settleUntil([&] {
        offered.clear();
        for (PopButton* b : people()) offered << b->title;
        return offered.size() == 2;
    });
    EXPECT_EQ(offered, (QStringList{QStringLiteral("گیرنده A"), QStringLiteral("گیرنده C")})) << "only the copies are offered";
    ASSERT_TRUE(tapChoice(Lang::t(QStringLiteral("back"))));
    // Gives a late callback time to arrive, so that the zero below means something.
    apptest::settle(10);
    EXPECT_EQ(changes, 0) << "going back removes nobody";

    remover();
    ASSERT_TRUE(tapChoice(QStringLiteral("گیرنده C")));
    ASSERT_TRUE(apptest::settleUntil([&] { return changes == 1; }));
    QStringList names;
    for (const rt::Value& v : left->items()) names << v.as<LetterReceiverModel>()->Code;
    // Traced from A, B, C with C removed: B comes first as the other copy type, then A as the copy
    // left.
    EXPECT_EQ(names, (QStringList{QStringLiteral("B"), QStringLiteral("A")})) << "the other copy types first, then the copies left";
}

// The compact form's text: the label of each referral text green, the text itself (or the word
// saying it is drawn) blue, the names in the field's own colour.
TEST_F(ReferPopupTest, TheCompactFormColoursTheReferralTexts) {
    startSignedIn();
    const auto receiver = [](const QString& name, const QString& penKind, const QString& text) {
        auto r = rt::make<LetterReceiverModel>(false);
        r->Code = name;
        r->ContactName = name;
        r->PenTypeKind = penKind;
        r->ReferText = text;
        return rt::Value(r);
    };
    auto list = ErjaManager::newList();
    list->push(receiver(QStringLiteral("مریم احمدی"), Constants::pen_none, QStringLiteral("جهت اقدام فوری")));
    // The drawn referral has no text of its own, so a word has to stand in its place.
    list->push(receiver(QStringLiteral("رضا کریمی"), Constants::pen_slpen, QString()));
    // Mark-up characters in a name or a text are shown as they are, not read as colours or tags.
    list->push(receiver(QStringLiteral("سارا <مدیر> [[دفتر]] & co"), Constants::pen_none,
                        QStringLiteral("الف < ب [[FONT COLOR=\"#FF0000\"]]ج]] &amp;")));
    ErjaPage* form = openCompactForm(aLetter(1), list);
    ASSERT_TRUE(form && form->erjaList && form->erjaList->myText);
    look(QStringLiteral("refer-popup-colours"));

    const rt::TextField& field = *form->erjaList->myText;
    // The checks below expect the characters in the order they are drawn, which is why
    // right-to-left pieces are searched for turned around.
    const QString shown = field.text();
    // Only letters are counted, so the colour of spaces and punctuation adds no entry to the map.
    QMap<unsigned, int> letters;  // colour -> letters drawn in it
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i].isLetter()) ++letters[field.getTextFormat(i, i + 1)->color.toUint()];
    EXPECT_GT(letters.value(Constants::color_burned_green), 0) << "the labels are green";
    EXPECT_GT(letters.value(Constants::color_burned_blue), 0) << "the texts are blue";
    // Exactly three also proves that the "#FF0000" inside the third text was not obeyed, for it
    // would have added a fourth colour.
    EXPECT_EQ(letters.size(), 3) << "and the names keep the field's colour";

    const auto count = [&](const char* characters) {
        int n = 0;
        for (QChar c : shown) n += QString::fromLatin1(characters).contains(c) ? 1 : 0;
        return n;
    };
    // Two from the angle brackets in the third name and one from the "<" in its text.
    EXPECT_EQ(count("<>"), 3) << shown.toStdString();
    // Four square brackets in the third name and six in its text: the opening pair, the pair after
    // the colour and the pair after the letter.
    EXPECT_EQ(count("[]"), 10) << shown.toStdString();
    // In the right-to-left line the "&" of "&amp;" stands right of "amp" and the ";" left of it.
    EXPECT_TRUE(shown.contains(QStringLiteral("FONT COLOR")) && shown.contains(QStringLiteral(";amp&")) &&
                shown.contains(QStringLiteral(":co")) && shown.count(QLatin1Char('&')) == 2)
        << shown.toStdString();
}

// Each chooser the picker opens in the small window starts with its back button and an empty
// gap under it, not a button reading "null".
TEST_F(ReferPopupTest, ThePickersChoosersOpenWithBackAndAGap) {
    SavedDatas2::save(QStringLiteral("last_input_interface"), rt::Value(QStringLiteral("2")));
    startSignedIn();
    ErjaPage* form = openCompactForm(aLetter(1));
    ASSERT_TRUE(form);
    ErjaManager::onAddButton();
    AddErjaPage* picker = nullptr;
    ASSERT_TRUE(apptest::settleUntil([&] { return (picker = inLargeWindow<AddErjaPage>()); }));
    apptest::settle(20);
    ASSERT_TRUE(picker->erjaOptions && picker->textPadMC);
    auto person = rt::make<LetterPersonModel>();
    person->Code = QStringLiteral("P-2");
    person->ContactName = QStringLiteral("مریم احمدی");
    // With one receiver in the list the remove chooser has something to offer, giving the back
    // button and one name, the minimum of two titles checked below.
    picker->addThisReceiver(*person);

    // These pointers belong to the one picker, which stays in the large window throughout the
    // loop; only the small window opens and closes.
    const struct {
        const char* chooser;
        rt::DisplayObject* button;
    } cases[] = {
        {"copy type", picker->erjaOptions->button_letterType.get()},
        {"send type", picker->erjaOptions->button_foriatType.get()},
        {"referral type", picker->erjaOptions->button_referType.get()},
        {"receiver to remove", picker->button_remove_mc.get()},
        {"reserved texts", picker->textPadMC->topMenu->button_user_optionMC.get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chooser);
        ASSERT_TRUE(reachAndTap(c.button));
        const QStringList titles = choices(1);
        ASSERT_GE(titles.size(), 2) << "back and at least one choice; the gap is no button";
        EXPECT_EQ(titles[0], Lang::t(QStringLiteral("back")));
        EXPECT_FALSE(titles.contains(QStringLiteral("null"))) << titles.join(u'|').toStdString();
        // Compared as a std::string, because comparing two char pointers would compare addresses
        // and not the text.
        if (std::string(c.chooser) == "send type") look(QStringLiteral("refer-send-types"));
        ASSERT_TRUE(tapChoice(Lang::t(QStringLiteral("back"))));
        // Without this wait the next pass could read the titles of the chooser that is still
        // closing.
        ASSERT_TRUE(apptest::settleUntil([] { return !PopMenu2::isOpen(); }));
        apptest::settle(10);
    }
}

TEST_F(ReferPopupTest, TheOptionsStripRemembersThePenOrTyping) {
    startSignedIn();
    struct Case {
        rt::Value stored;
        unsigned type;
        int frame;
    };
    // Of these stored values only "2" gives type 2, with the button on frame 1. Nothing stored, a
    // word, zero and a negative number all fall back to type 1 on frame 2.
    const Case cases[] = {{rt::Value::null(), 1, 2}, {rt::Value(QStringLiteral("2")), 2, 1}, {rt::Value(QStringLiteral("x")), 1, 2},
                          {rt::Value(QStringLiteral("0")), 1, 2}, {rt::Value(QStringLiteral("-3")), 1, 2}};
    for (const Case& c : cases) {
        SavedDatas2::save(QStringLiteral("last_input_interface"), c.stored);
        // Built by its class name, with no picker or window around it. The value must be stored
        // before this, since the strip takes its type from it.
        auto menu = rt::ClassRegistry::create(QStringLiteral("delmora.pages.erja.ErjaMenu")).cast<ErjaMenu>();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->val_input_area_type, c.type) << c.stored.toString().toStdString();
        EXPECT_EQ(menu->button_pen_text->currentFrame(), c.frame);
        // The type settled on is also written back: after "x" was stored, "1" is read here.
        EXPECT_EQ(SavedDatas2::load(QStringLiteral("last_input_interface")).toString(), QString::number(c.type));
        menu->changeInputType();
        EXPECT_EQ(menu->val_input_area_type, c.type == 1 ? 2u : 1u) << "each press turns the pen into typing and back";
        // A press is remembered at once: starting from "2", the strip turns to 1 and "1" is
        // stored.
        EXPECT_EQ(SavedDatas2::load(QStringLiteral("last_input_interface")).toString(), QString::number(menu->val_input_area_type));
    }
}

}  // namespace
