// The pop-up windows over the home screen of the application, as a user meets them: a message, a
// question, a pick list with pictures and a form with text, date and time fields, in each window
// on both device profiles, compared with checked-in pictures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "DelmoraMain.h"
#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopFieldDate.h"
#include "popForm/PopFieldTime.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuFields.h"
#include "runtime/lang/Date.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/Paths.h"
#include "Capture.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Graphics.h"
#include "stageManager/StageManager.h"
#include "support/PopupTestSupport.h"
#include "src/support/AppScreenTestSupport.h"

namespace {

// Opens the application's two pop-up windows, PopMenu1 the large one and PopMenu2 the small one,
// and checks how they look, what they report and where they sit. A test picks a device profile
// where that matters, starts the application, opens a window directly or through Hints, runs some
// frames, and then compares a picture or reads the column of content inside the window. Both
// windows live in shared static references that a running application fills, so they are read only
// after start(). Tests that loop over profiles end each pass with closeAndUnload(), because the
// next pass starts the application again.
struct PopupScreensTest : apptest::AppScreenTest {
    void TearDown() override {
        PopMenu1::close();
        PopMenu2::close();
        roottest::tick(4);
        AppScreenTest::TearDown();
    }
    static QString t(const char* key) { return Lang::t(QLatin1String(key)); }
    /// Ends one device's application: its windows closed first, so that none of them, left open,
    /// takes the back key from what the next test starts.
    static void closeAndUnload() {
        // TearDown repeats this closing after a looping test, so close() also has to work on a
        // window that is already closed.
        PopMenu1::close();
        PopMenu2::close();
        roottest::tick(4);
        App::ME->unLoad();
    }
    // Read at the moment of the call, so a golden name built from it belongs to the profile set by
    // the last useProfile().
    static QString profileName() { return rt::DeviceProfile::current().name; }

    /// A form of the large window: a name, a date and a time.
    rt::Ref<PopMenuContent> form() {
        // The order of the three fields is the order of column.field, so the typing test finds the
        // name at 0, the date at 1 and the time at 2. The titles matter too: the event hands the
        // values back under them.
        auto fields = rt::make<PopMenuFields>();
        fields->addField(QStringLiteral("عنوان یادآوری"));
        // Months count from zero here, so this is 21 March 2023, which the Persian calendar calls
        // 1 Farvardin 1402.
        fields->addDateField(QStringLiteral("تاریخ"), rt::make<rt::Date>(2023, 2, 21));
        fields->addTimeField(QStringLiteral("ساعت"), rt::make<rt::Date>(2023, 2, 21, 9, 30));
        // The third argument is the id that the event reports as buttonID: 1 for yes, and an empty
        // value for back.
        const std::vector<rt::Value> buttons{
            rt::Value(rt::make<PopButtonData>(t("yes"), 1, rt::Value(1), true, true)),
            rt::Value(rt::make<PopButtonData>(t("back"), 3, rt::Value(), true, true))};
        return rt::make<PopMenuContent>(QStringLiteral("یادآوری تازه برای این نامه"), fields, buttons);
    }
    /// A pick list of positions, each with its holder's picture (files of the application folder).
    std::vector<rt::Value> positions() {
        // Names and colours are paired by index, and the loop bound of 5 has to match the length
        // of both arrays.
        const char* names[] = {"مدیر عامل", "معاون اداری و مالی", "رئیس دبیرخانه", "کارشناس بایگانی", "مسئول دفتر"};
        const QRgb colours[] = {0xffe0a526, 0xff2e8b57, 0xffd64541, 0xff1f5c7a, 0xff5c6b75};
        std::vector<rt::Value> out;
        for (int i = 0; i < 5; ++i) {
            const QString file = QStringLiteral("Data/person%1.png").arg(i);
            QImage picture(96, 96, QImage::Format_ARGB32);
            picture.fill(colours[i]);
            // The picture is saved under the application directory, while the button gets only the
            // relative path, for example Data/person0.png for the first row. A second call writes
            // the same files over, so the profile loops can call this once per pass.
            picture.save(rt::Paths::applicationDirectory() + u'/' + file);
            out.emplace_back(rt::make<PopButtonData>(QString::fromUtf8(names[i]), 2, rt::Value(i), true, false, true, file));
        }
        return out;
    }
};

}  // namespace


// ---- what the user sees ---------------------------------------------------------------------------

TEST_F(PopupScreensTest, AQuestionInTheSmallWindow) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        // The profile is set before start(), so that the application is built for that device from
        // its first frame.
        useProfile(profile);
        start();
        Hints::ask(QStringLiteral("حذف نامه"), QStringLiteral("این نامه از کارتابل شما حذف شود؟"), [] {});
        // The window gets twelve frames before the picture is taken, so the golden shows it after
        // opening and not at the moment of the call.
        roottest::tick(12);
        compareWithGolden(QStringLiteral("popup-question-") + profileName());
        closeAndUnload();
    }
}

TEST_F(PopupScreensTest, AWaitBoxInTheSmallWindow) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        useProfile(profile);
        start();
        // The callback ignores its event, since nothing is tapped here and only the look of the
        // box is checked.
        Hints::pleaseWait([](PopMenuEvent&) {});
        roottest::tick(12);
        compareWithGolden(QStringLiteral("popup-wait-") + profileName());
        closeAndUnload();
    }
}

TEST_F(PopupScreensTest, APickListWithPicturesInTheSmallWindow) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        useProfile(profile);
        start();
        // The first callback hears the chosen row and the second the text typed into the list's
        // search field; this test triggers neither.
        Hints::selector(QStringLiteral("انتخاب سمت"), QStringLiteral("سمتی را که با آن کار می‌کنید انتخاب کنید"),
                        positions(), [](PopMenuEvent&) {}, [](const QString&) {});
        roottest::tickWithFiles(60);  // the pictures are read from their files, then fade in
        compareWithGolden(QStringLiteral("popup-list-") + profileName());
        closeAndUnload();
    }
}

TEST_F(PopupScreensTest, AFormInTheLargeWindow) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        useProfile(profile);
        start();
        // Hints opens the small window, so a test of the large one calls PopMenu1 directly with
        // content it has built itself.
        PopMenu1::popUp(QStringLiteral("یادآوری"), nullptr, form());
        roottest::tick(12);
        compareWithGolden(QStringLiteral("popup-form-") + profileName());
        closeAndUnload();
    }
}

TEST_F(PopupScreensTest, AQuestionAndAPickListInTheLargeWindowAndAFormInTheSmallOne) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        useProfile(profile);
        start();
        // The two answers differ by id, 1 for yes and 0 for no. With no fields given, the content
        // is just the text and these buttons.
        const std::vector<rt::Value> yesNo{rt::Value(rt::make<PopButtonData>(t("yes"), 1, rt::Value(1), true, true)),
                                           rt::Value(rt::make<PopButtonData>(t("no"), 1, rt::Value(0), true, true))};
        PopMenu1::popUp(QStringLiteral("بایگانی نامه"), nullptr,
                        rt::make<PopMenuContent>(QStringLiteral("این نامه در پرونده قراردادها بایگانی شود؟"), nullptr, yesNo));
        roottest::tick(12);
        compareWithGolden(QStringLiteral("popup-large-question-") + profileName());

        // Opened over the question without closing it first: a second popUp() replaces the content
        // of the window that is already open.
        PopMenu1::popUp(QStringLiteral("انتخاب سمت"), nullptr,
                        rt::make<PopMenuContent>(QStringLiteral("گیرنده را انتخاب کنید"), nullptr, positions()));
        roottest::tickWithFiles(60);  // the pictures are read from their files, then fade in
        compareWithGolden(QStringLiteral("popup-large-list-") + profileName());
        // The large window has to be gone before the small one opens, or it would show in the
        // small form's picture.
        PopMenu1::close();
        roottest::tick(4);

        PopMenu2::popUp(QStringLiteral("یادآوری"), nullptr, form());
        roottest::tick(12);
        compareWithGolden(QStringLiteral("popup-small-form-") + profileName());
        closeAndUnload();
    }
}

TEST_F(PopupScreensTest, TwoOutlinedButtonsInARowShowTheirWholeOutlineAtTheColumnEdges) {
    // Outlined buttons of 280 in a row of two touch both edges of the column: their outline, drawn
    // half outside it, used to be cut off at the edge.
    const QColor outline(0x1f, 0x5c, 0x7a);
    // Adds up the differences of the three channels, so slightly blended edge pixels still count.
    // A pixel 16 off in each channel gives 48 and passes; white gives 224 + 163 + 133 = 520 and
    // fails.
    auto isOutline = [&](QRgb p) {
        return std::abs(qRed(p) - outline.red()) + std::abs(qGreen(p) - outline.green()) + std::abs(qBlue(p) - outline.blue()) < 90;
    };
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profileName().toStdString());
        useProfile(profile);
        start();
        const std::vector<rt::Value> twoOutlined{rt::Value(rt::make<PopButtonData>(t("yes"), 3, rt::Value(1), true, true)),
                                                 rt::Value(rt::make<PopButtonData>(t("back"), 3, rt::Value(0), true, true))};
        PopMenu2::popUp(QStringLiteral("حذف نامه"), nullptr,
                        rt::make<PopMenuContent>(QStringLiteral("این نامه حذف شود؟"), nullptr, twoOutlined));
        roottest::tick(12);
        const QImage screen = screenshot(QStringLiteral("/tmp/delmora-popup-outlined-row-") + profileName() + QStringLiteral(".png"));
        const auto buttons = poptest::buttonsOf(*PopMenu2::ME2.lock()->myContent);
        // Both buttons are indexed below, so a wrong count has to stop the test here.
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_LT(buttons[0]->x(), buttons[1]->x()) << "the first button stays at the left";
        // Button bounds are in stage coordinates while the picture is in screen pixels; this
        // matrix converts one to the other.
        const rt::Matrix toScreen = stage->screenMatrix();
        for (PopButton* button : buttons) {
            const rt::Rectangle r = button->getBounds(stage.get());
            // The edges are probed at half the button's height, where the outline runs straight
            // and the corners play no part.
            const rt::Point left = toScreen.transformPoint(rt::Point(r.x, r.y + r.height / 2));
            const rt::Point right = toScreen.transformPoint(rt::Point(r.x + r.width, r.y + r.height / 2));
            // Looks at seven pixels around the edge, since scaling and rounding can shift the line
            // a little: an edge at 120.6 is searched from 117 to 123. The height of the left point
            // serves both ends, because both lie at the same stage height.
            auto outlineNear = [&](double x) {
                for (int dx = -3; dx <= 3; ++dx)
                    if (isOutline(screen.pixel(int(x) + dx, int(left.y)))) return true;
                return false;
            };
            EXPECT_TRUE(outlineNear(left.x)) << "left outline of " << button->title.toStdString();
            EXPECT_TRUE(outlineNear(right.x)) << "right outline of " << button->title.toStdString();
        }
        closeAndUnload();
    }
}

// ---- what the user does ---------------------------------------------------------------------------

TEST_F(PopupScreensTest, TheFormReportsTypedTextAPickedDateAndATimeByFieldTitle) {
    start();
    // Keeps a reference to the event beyond the callback, so that its contents can be checked
    // after the tap has returned.
    rt::Ref<PopMenuEvent> got;
    PopMenu1::popUp(QStringLiteral("یادآوری"), nullptr, form(), 0, [&](PopMenuEvent& e) { got = rt::Ref<PopMenuEvent>(&e); });
    roottest::tick(12);
    PopMenuContenDisplay& column = *PopMenu1::ME1.lock()->myContent;
    ASSERT_EQ(column.field.size(), 3u);
    poptest::typeInto(dynamic_cast<PopField*>(column.field[0].get())->textField(), QStringLiteral("پیگیری قرارداد"));
    auto* date = dynamic_cast<PopFieldDate*>(column.field[1].get());
    // Only month and day are typed, so the year stays 1402 from the initial date. Farvardin has 31
    // days, so 15 Ordibehesht is 45 days after 21 March, which is 5 May 2023.
    poptest::typeInto(date->monthTF.get(), QStringLiteral("2"));
    poptest::typeInto(date->dayTF.get(), QStringLiteral("15"));
    auto* time = dynamic_cast<PopFieldTime*>(column.field[2].get());
    // Only the hour is typed; the 30 minutes checked below come from the form's initial 9:30.
    poptest::typeInto(time->houreTF.get(), QStringLiteral("14"));
    PopButton* yes = poptest::buttonTitled(column, t("yes"));
    ASSERT_TRUE(yes) << "the form is still open";
    roottest::tap(yes);
    // No frame runs between the tap and this check, so the callback has to be called during the
    // tap itself.
    ASSERT_TRUE(got);
    EXPECT_EQ(got->buttonID.toNumber(), 1);
    EXPECT_EQ(got->field->get(QStringLiteral("عنوان یادآوری")).toString(), QStringLiteral("پیگیری قرارداد"));
    auto* picked = got->field->get(QStringLiteral("تاریخ")).as<rt::Date>();
    ASSERT_TRUE(picked);
    // The month is raised by one because rt::Date counts months from zero.
    EXPECT_EQ(QStringLiteral("%1-%2-%3").arg(picked->fullYear()).arg(picked->month() + 1).arg(picked->date()),
              QStringLiteral("2023-5-5")) << "15 Ordibehesht 1402";
    auto* at = got->field->get(QStringLiteral("ساعت")).as<rt::Date>();
    ASSERT_TRUE(at);
    EXPECT_EQ(at->hours(), 14);
    EXPECT_EQ(at->minutes(), 30);
    EXPECT_FALSE(PopMenu1::isOpen());
}

TEST_F(PopupScreensTest, EscapeChoosesTheBackButtonOrIsSwallowedAndNeverStepsBackInTheHistory) {
    start();
    // Taken before any window opens, so that the last check covers both Escape presses together.
    const unsigned before = History::length();
    Hints::show(QStringLiteral("پیام"));
    roottest::tick(12);
    // key() answers false when something has taken the key and true when it passed through, as the
    // MENU key does in the next test.
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK)) << "the window takes Escape";
    EXPECT_FALSE(PopMenu2::isOpen()) << "it chose its back button";
    Hints::ask(QStringLiteral("سؤال"), QStringLiteral("ادامه می‌دهید؟"), [] {});
    roottest::tick(12);
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK));
    // The question is still open when the test ends; TearDown closes it.
    EXPECT_TRUE(PopMenu2::isOpen()) << "a question without a back button stays";
    EXPECT_EQ(History::length(), before);
}

TEST_F(PopupScreensTest, ClosedWindowsStayHiddenAndLeaveTheScreenToTheUser) {
    start();
    // Both windows exist as soon as the application has started, and stay hidden until something
    // opens them.
    EXPECT_FALSE(PopMenu1::ME1.lock()->visible());
    EXPECT_FALSE(PopMenu2::ME2.lock()->visible());
    Hints::show(QStringLiteral("پیام"));
    roottest::tick(12);
    Hints::hide();
    roottest::tick(4);
    EXPECT_FALSE(PopMenu2::ME2.lock()->visible());
    EXPECT_TRUE(roottest::key(rt::Keyboard::MENU)) << "other keys pass the windows";
}

TEST_F(PopupScreensTest, TheBackgroundPictureShowsTheScreenWithoutEitherWindow) {
    start();
    // The reference picture, taken before any window has opened.
    const QImage plain = Capture::captueStage()->image();
    PopMenu1::popUp(QStringLiteral("یادآوری"), nullptr, form());
    roottest::tick(12);
    const QImage underWindow = Capture::captueStage()->image();
    ASSERT_EQ(plain.size(), underWindow.size());
    // Fewer than one pixel in a thousand may differ: a picture of 1000 by 800 allows up to 799. A
    // window left in the capture would cover far more than that.
    EXPECT_LT(pictures::differingPixels(plain, underWindow, 2), plain.width() * plain.height() / 1000);
    EXPECT_EQ(PopMenu1::ME1.lock()->alpha(), 1) << "the window shows again after the picture";
}

namespace {
// Where an object's area ends, in stage coordinates.
double bottomOf(const rt::DisplayObject* object) {
    // The object must be on the stage, since its own stage is the frame the bounds are measured
    // in.
    const rt::Rectangle r = object->getBounds(object->stage());
    return r.y + r.height;
}
// The bottom of what the column shows, in stage coordinates.
double visibleBottomOf(const PopMenuContenDisplay& column) {
    // Measured from thisY in the parent's space and not from the column's y(), which changes when
    // the user scrolls.
    return column.parent()->localToGlobal(rt::Point(0, column.thisY + column.visibleHeight())).y;
}
}  // namespace

TEST_F(PopupScreensTest, TheSmallWindowShowsAWholeFormWithItsButtonsAndScrollsOnlyWhatTheScreenCannotHold) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        useProfile(profile);
        start();
        // The window and its column are fetched once per pass and used for both popUp() calls
        // below, which refill the same objects. The next pass needs new ones, because the
        // application is started again.
        auto window = PopMenu2::ME2.lock();
        PopMenuContenDisplay& column = *window->myContent;
        const double screenBottom = StageManager::stageVisibleArea().bottom();

        PopMenu2::popUp(QStringLiteral("یادآوری"), nullptr, form());
        roottest::tick(12);
        const auto buttons = poptest::buttonsOf(column);
        ASSERT_EQ(buttons.size(), 2u);
        const double buttonsBottom = bottomOf(buttons[1]);
        EXPECT_LE(buttonsBottom, visibleBottomOf(column)) << "the buttons show whole";
        EXPECT_LE(bottomOf(window->backMC.get()), screenBottom);
        EXPECT_GT(bottomOf(window->backMC.get()), buttonsBottom) << "on the panel";
        // Remembered before the drag; it is also the starting point against which the long list's
        // scrolling is measured further down.
        const double top = column.y();
        const rt::Point middle = roottest::centreOf(window->backMC.get());
        roottest::drag(stage.get(), middle, rt::Point(middle.x, middle.y - 300));
        // Thirty frames let any movement left over from the drag run out before the position is
        // read.
        roottest::tick(30);
        EXPECT_EQ(column.y(), top) << "a content that shows whole does not scroll";

        // Forty rows cannot show whole: the column reaches down to the screen's margin and scrolls.
        std::vector<rt::Value> rows;
        // Plain strings serve as rows here, so the content takes them as well as PopButtonData.
        for (int i = 0; i < 40; ++i) rows.emplace_back(QStringLiteral("ردیف %1").arg(i));
        PopMenu2::popUp(QStringLiteral("فهرست"), nullptr, rt::make<PopMenuContent>(QString(), nullptr, rows));
        roottest::tick(12);
        EXPECT_LE(bottomOf(window->backMC.get()), screenBottom);
        // The first check keeps the panel on the screen, and this one keeps the list from stopping
        // short: its visible end must lie within 100 units of the screen's bottom.
        EXPECT_GT(visibleBottomOf(column), screenBottom - 100) << "the list uses the height the screen has";
        const rt::Point listMiddle = roottest::centreOf(window->backMC.get());
        roottest::drag(stage.get(), listMiddle, rt::Point(listMiddle.x, listMiddle.y - 300));
        roottest::tick(30);
        // The finger moves 300 up, and the column has to follow by more than 100 of that.
        EXPECT_LT(column.y(), top - 100) << "and scrolls";
        closeAndUnload();
    }
}

TEST_F(PopupScreensTest, AQuestionCardEndsUnderItsButtons) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        useProfile(profile);
        start();
        Hints::ask(QStringLiteral("حذف نامه"), QStringLiteral("این نامه از کارتابل شما حذف شود؟"), [] {});
        roottest::tick(12);
        auto window = PopMenu2::ME2.lock();
        const auto buttons = poptest::buttonsOf(*window->myContent);
        ASSERT_EQ(buttons.size(), 2u);
        // The distance from the button's lower edge to the panel's. It must lie between 16 and 64
        // stage units, so the buttons neither touch the edge nor float above an empty band.
        const double gap = bottomOf(window->backMC.get()) - bottomOf(buttons[0]);
        EXPECT_GT(gap, 16);
        EXPECT_LT(gap, 64) << "no empty band under the buttons";
        closeAndUnload();
    }
}

TEST_F(PopupScreensTest, TheSmallWindowMovesUpByHalfOfWhatItsContentAddsAtMost265) {
    start();
    auto window = PopMenu2::ME2.lock();
    PopMenuContenDisplay& column = *window->myContent;
    // A display object that makes the column `extra` taller than designed.
    auto tall = [&](double extra) {
        // The box is height0 / 2 + extra - 10 high; the column has to supply the other height0 / 2
        // + 10 around it for the content to come out at height0 + extra. With a height0 of 600 and
        // an extra of 400 the box would be 690 high.
        auto box = rt::make<rt::Sprite>();
        box->graphics()->beginFill(0xe3eef4);
        box->graphics()->drawRect(-200, 0, 400, column.height0 + extra - 10 - column.height0 / 2);
        box->graphics()->endFill();
        return rt::make<PopMenuContent>(QString(), nullptr, std::nullopt, box);
    };
    PopMenu2::popUp(QString(), nullptr, tall(400));  // laid out in the designed column, 400 taller
    // Half of the 400 added. No frame runs after popUp(), so the window has to be in its place
    // when the call returns.
    EXPECT_NEAR(window->y(), -200, 1);
    // The picture moves down by as much as the window moves up, -200 + 200 = 0, so it does not
    // shift on the screen.
    EXPECT_NEAR(PopMenu2::fadeAreaMC.lock()->y(), 200, 1) << "the picture of the screen stays in place";
    EXPECT_NEAR(column.visibleHeight(), column.contentHeight(), 1) << "and the column shows all of the content";
    PopMenu2::popUp(QString(), nullptr, tall(700));
    // Half of 700 would be 350, so the limit of 265 applies.
    EXPECT_NEAR(window->y(), -265, 1);
    // Short content after tall content: the earlier shift of 265 must not carry over, and the
    // added height must return to zero.
    PopMenu2::popUp(QString(), nullptr, rt::make<PopMenuContent>(QStringLiteral("کوتاه")));
    EXPECT_EQ(window->y(), 0);
    EXPECT_EQ(column.myHieghtPlus, 0);
}
