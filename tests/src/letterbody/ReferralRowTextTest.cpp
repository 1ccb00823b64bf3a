// What a referral row writes, apart from the server: HTML texts made plain with their line breaks
// kept, and dates, times and row numbers in Persian digits on both kinds of row.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "appManager/displayContentElemets/TitleText.h"
#include "contents/LinkData.h"
#include "delmora/pages/ReferralText.h"
#include "delmora/pages/RefersLinkItem2.h"
#include "delmora/pages/RefferText.h"
#include "runtime/display/BitmapData.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "support/RootTestSupport.h"
#include "webService/types/LetterReferDetailModel.h"

namespace {

// One digit anywhere is enough for either test. They are used as a pair: an empty text has no
// Latin digit, so only the second shows that a date was written at all.
bool hasLatinDigit(const QString& text) { return text.contains(QRegularExpression(QStringLiteral("[0-9]"))); }
// The range is the Persian digits U+06F0 to U+06F9. The Arabic ones at U+0660 to U+0669 look much
// alike but do not count.
bool hasPersianDigit(const QString& text) { return text.contains(QRegularExpression(QStringLiteral("[\u06F0-\u06F9]"))); }

// Date, row number and text are what the tests vary; the two names are fixed so that the rows have
// something to show.
rt::Ref<LetterReferDetailModel> referral(const QString& date, int row, const QString& text) {
    auto r = rt::make<LetterReferDetailModel>();
    r->ReceiveDateStandard = date;
    r->RowNumber = row;
    r->ReferText = text;
    r->ContactNameSender = QString::fromUtf16(u"رضا کریمی");
    r->ContactNameReceiver = QString::fromUtf16(u"علی رضایی");
    return r;
}

struct ReferralRowTextTest : roottest::RootTest {};

}  // namespace

TEST(ReferralTextTest, TagsGoButEveryEndedBlockOrLineBreakLeavesANewLine) {
    // Breaks come from ended blocks and br in any spelling, but they do not pile up: the line feed
    // between the two div blocks adds no empty line, nor does the end of a list after its last
    // item, and no break is left at the end. Inline tags such as b vanish without a gap.
    const struct {
        QString html;
        QString plain;
    } cases[] = {
        {QString::fromUtf16(u"<p>لطفاً مطرح شود.</p><p>با تشکر</p>"), QString::fromUtf16(u"لطفاً مطرح شود.\nبا تشکر")},
        {QString::fromUtf16(u"سلام<br>با احترام"), QString::fromUtf16(u"سلام\nبا احترام")},
        {QStringLiteral("one<BR />two<br/>three"), QStringLiteral("one\ntwo\nthree")},
        {QStringLiteral("<div>a</div>\n<div>b</div>"), QStringLiteral("a\nb")},
        {QStringLiteral("<ul><li>a</li><li>b</li></ul>"), QStringLiteral("a\nb")},
        {QString::fromUtf16(u"در <b>جلسه</b> مطرح شود"), QString::fromUtf16(u"در جلسه مطرح شود")},
        {QString::fromUtf16(u"جهت اقدام"), QString::fromUtf16(u"جهت اقدام")},
        {QString(), QStringLiteral("")},
    };
    for (const auto& c : cases) EXPECT_EQ(ReferralText::plain(c.html), c.plain) << c.html.toStdString();
}

TEST_F(ReferralRowTextTest, TheOlderPanelsRowWritesPersianDigitsAndKeepsAnHtmlTextsLines) {
    // The row is made by its class name through the registry, and the cast gives null if another
    // type comes back, hence the check before use.
    rt::Ref<RefferText> row = rt::ClassRegistry::create(QStringLiteral("delmora.pages.RefferText")).cast<RefferText>();
    ASSERT_TRUE(row);
    // A two-digit row number shows that every digit is converted: 12 becomes ۱۲.
    row->setUp(*referral(QStringLiteral("1403/09/10 10:15"), 12, QString::fromUtf16(u"<p>لطفاً مطرح شود.</p><p>با تشکر</p>")), 720);
    EXPECT_EQ(row->rowTF->text(), QString::fromUtf16(u"۱۲"));
    EXPECT_FALSE(hasLatinDigit(row->dateTF->text())) << row->dateTF->text().toStdString();
    EXPECT_TRUE(hasPersianDigit(row->dateTF->text()));
    EXPECT_EQ(row->dateTF->numLines(), 2) << "date and time on two lines";
    EXPECT_EQ(row->contentTF->numLines(), 2) << "the two paragraphs on their own lines";
}

TEST_F(ReferralRowTextTest, TheTabsRowWritesPersianDigitsAndKeepsAnHtmlTextsLines) {
    rt::Ref<RefersLinkItem2> row = rt::ClassRegistry::create(QStringLiteral("delmora.pages.RefersLinkItem2")).cast<RefersLinkItem2>();
    ASSERT_TRUE(row);
    auto plainRow = rt::ClassRegistry::create(QStringLiteral("delmora.pages.RefersLinkItem2")).cast<RefersLinkItem2>();
    // Both rows get the same size, date and number, so that their texts are the only difference.
    // The row reads its referral from the link's dynamicData.
    const auto fill = [](RefersLinkItem2& item, const QString& text) {
        item.setSize(720, 200);
        auto link = rt::make<LinkData>();
        link->dynamicData = rt::Value(referral(QStringLiteral("1403/09/10 10:15"), 7, text));
        item.setUp(link);
    };
    fill(*row, QString::fromUtf16(u"<p>لطفاً مطرح شود.</p><p>با تشکر</p>"));
    // The same words with a space where the paragraphs met. At equal width, any extra height of
    // the other row comes from its line break.
    fill(*plainRow, QString::fromUtf16(u"لطفاً مطرح شود. با تشکر"));
    EXPECT_FALSE(hasLatinDigit(row->dateMC->text())) << row->dateMC->text().toStdString();
    EXPECT_TRUE(hasPersianDigit(row->dateMC->text()));
    EXPECT_EQ(row->rowMC->text(), QString::fromUtf16(u"۷"));
    EXPECT_GT(row->referTextMC->height(), plainRow->referTextMC->height()) << "the second paragraph starts a line of its own";
}
