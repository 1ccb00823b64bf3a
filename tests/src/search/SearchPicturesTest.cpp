// The search page drawn at both device profiles against the stand-in server: the simple form
// with a page of results, and the advanced form with a sender and a letter type picked and its
// results, then finding nothing. Written to /tmp/delmora-search-*.png to look at; checked here
// for what a picture shows wrongly when the layout breaks: the rows inside the page, the list and
// the nothing-found notice under the form.
#include <gtest/gtest.h>

#include "Lang.h"
#include "runtime/system/DeviceProfile.h"
#include "src/support/SearchTestSupport.h"

namespace {

using namespace searchtest;

struct SearchPicturesTest : SearchScreenTest {
    /// A row's label, drawn at the right of its field, keeps off the row's right edge and off the
    /// text typed or picked at its left.
    static void expectRoomAroundTheLabel(NewMailField& row) {
        const rt::Rectangle field = row.titleTF->getBounds(&row);
        const double labelLeft = field.x + field.width - 2 - row.titleTF->textWidth();  // 2: the field's gutter
        const rt::Rectangle text = row.contentTF->getBounds(&row);
        EXPECT_GE(labelLeft - (text.x + text.width), 12) << "room between the label and the text";
        double rightEdge = row.devider->width();
        for (int i = 0; i < row.numChildren(); ++i)  // a list arrow at the right edge comes first
            if (rt::DisplayObject* child = row.getChildAt(i); child->name() == QStringLiteral("drop_mc")) rightEdge = child->x();
        EXPECT_GE(rightEdge - (field.x + field.width), 12) << "room between the label and the row's right edge";
    }

    /// Both forms drawn with results at that profile.
    void drawBothForms(const rt::DeviceProfile& profile) {
        useProfile(profile);
        SimpleSearchInput* simple = openSimpleSearch();
        ASSERT_TRUE(simple);
        poptest::typeInto(simple->f_subject->contentTF.get(), QString::fromUtf16(u"گزارش"));
        searchAndWait(*simple);
        ASSERT_GE(resultRows().size(), 4u);
        apptest::settle(30);
        screenshot(QStringLiteral("/tmp/delmora-search-simple-") + profile.name + QStringLiteral(".png"));
        expectRoomAroundTheLabel(*simple->f_subject);

        SearchPage* page = searchPage();
        roottest::tap(page->advancedButtonMC.get());
        apptest::settle(10);
        FullSearchInput* full = page->searchFieldFull.get();
        poptest::typeInto(full->f_subject->contentTF.get(), QString::fromUtf16(u"گزارش"));
        roottest::tap(full->f_letterType.get());
        apptest::settle(4);
        roottest::tap(full->f_letterType.get());
        ASSERT_TRUE(tapChoice(Lang::t(QStringLiteral("lettertype_internal"))));
        searchAndWait(*full);
        apptest::settle(30);
        screenshot(QStringLiteral("/tmp/delmora-search-advanced-") + profile.name + QStringLiteral(".png"));

        const rt::Rectangle area = Constants::pagesSize();
        for (NewMailField* row : {full->f_subject.get(), full->f_sender.get(), full->f_receiver.get(), full->f_letterNumber.get(),
                                  full->f_letterId.get(), full->f_dateFrom.get(), full->f_dateTo.get(), full->f_letterType.get(),
                                  full->f_secretary.get()}) {
            SCOPED_TRACE(row->name().toStdString());
            EXPECT_GE(row->x(), 0);
            EXPECT_LE(row->x() + row->contentTF->x() + row->contentTF->width(), area.width + 1) << "the content inside the page";
            EXPECT_GT(row->contentTF->width(), 80) << "room for a value";
            expectRoomAroundTheLabel(*row);
        }
        EXPECT_GE(page->mailList->y(), full->y() + full->height() - 1);

        // A search that finds nothing says so under the form.
        poptest::typeInto(full->f_subject->contentTF.get(), QString::fromUtf16(u"زرافه"));
        searchAndWait(*full);
        ASSERT_TRUE(page->hintMC->visible());
        apptest::settle(30);
        screenshot(QStringLiteral("/tmp/delmora-search-nothing-found-") + profile.name + QStringLiteral(".png"));
        const rt::Rectangle hint = page->hintMC->getBounds(page);
        EXPECT_GE(hint.y, full->y() + full->height());
        EXPECT_GE(hint.x, 0);
        EXPECT_LE(hint.x + hint.width, area.width + 1);
        EXPECT_LE(hint.y + hint.height, area.height) << "inside the page";
    }
};

TEST_F(SearchPicturesTest, BothFormsWithResultsOnAPhone) { drawBothForms(rt::DeviceProfile::iphone()); }
TEST_F(SearchPicturesTest, BothFormsWithResultsOnATablet) { drawBothForms(rt::DeviceProfile::ipad()); }

}  // namespace
