// What a composer finds to write on and what a letter carries: templates whose pictures are an
// office's printed stationery, and a letter with a scan, a report, a text and a table attached.
#include <gtest/gtest.h>

#include <QImage>

#include "OfficeFixture.h"

using namespace servertest;

namespace {

class DemoStationery : public OfficeFixture {};

// The share of the pixels in the rectangle that are ink (clearly darker than paper).
double inked(const QImage& page, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(page.pixel(x, y)) < 200) ++n;
    return double(n) / (r.width() * r.height());
}

}  // namespace

TEST_F(DemoStationery, TemplatePicturesArePrintedLetterheadsWithRoomToWrite) {
    const Session maryam = as(QStringLiteral("maryam"));
    const V list = ok(maryam, "GetLetterTemplate", {V("")});
    const QStringList ids = column(list, "LetterTemplateId");
    ASSERT_EQ(ids.size(), 2);
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        const V file = ok(maryam, "GetLetterTemplateFile", {V(id.toInt())});
        const QImage page = QImage::fromData(rt::net::bytesOf(file[QStringLiteral("Content")]).value_or(QByteArray()), "PNG");
        ASSERT_FALSE(page.isNull());
        EXPECT_NEAR(double(page.height()) / page.width(), 297.0 / 210, 0.01) << "an A4 page";
        EXPECT_EQ(page.width(), 595) << "a point to a pixel, as wide as a drawing pad";
        const int w = page.width(), h = page.height();
        EXPECT_GT(inked(page, QRect(w * 3 / 4, 0, w / 4, h / 10)), 0.05) << "the logo and name at the top right";
        EXPECT_GT(inked(page, QRect(0, h / 40, w / 3, h / 10)), 0.002) << "number and date lines at the top left";
        // The rule under the head runs across the page.
        int ruled = 0;
        for (int y = h / 10; y < h / 5 && !ruled; ++y)
            if (inked(page, QRect(w / 8, y, w * 3 / 4, 1)) > 0.95) ruled = y;
        EXPECT_GT(ruled, 0) << "a rule under the letterhead";
        EXPECT_GT(inked(page, QRect(0, h * 93 / 100, w, h * 6 / 100)), 0.002) << "the address in the footer";
    }
    // The plain letterhead leaves the page blank for the letter; the form has boxes to fill in.
    const auto body = [&](const QString& id) {
        const QImage page = QImage::fromData(
            rt::net::bytesOf(ok(maryam, "GetLetterTemplateFile", {V(id.toInt())})[QStringLiteral("Content")]).value_or(QByteArray()),
            "PNG");
        return inked(page, QRect(0, page.height() / 4, page.width(), page.height() / 2));
    };
    const double letterhead = body(ids[0]), form = body(ids[1]);
    EXPECT_LT(letterhead, 0.001);
    EXPECT_GT(form, letterhead * 10 + 0.005);
}

TEST_F(DemoStationery, ALetterCarriesAScanAReportATextAndATableUnderPersianNames) {
    bool found = false, fromThePhone = false;
    for (const QString& user : {QStringLiteral("ali"), QStringLiteral("maryam"), QStringLiteral("sara"), QStringLiteral("reza")}) {
        const Session s = as(user);
        for (const V& row : each(whole(s, "GetInboxByFolder", {V(nullptr)}).first)) {
            if (!row[QStringLiteral("HasAttachment")].toBoolean()) continue;
            QStringList kinds;
            for (const V& a : each(ok(s, "GetLetterAttach", {row[QStringLiteral("LetterCode")]})))
                kinds << a[QStringLiteral("FileExtension")].toString();
            kinds.sort();
            if (kinds == QStringList{".docx", ".jpg", ".pdf", ".xlsx"}) found = true;
            if (kinds == QStringList{".jpg", ".pdf", ".png", ".txt"}) fromThePhone = true;
        }
    }
    EXPECT_TRUE(found) << "one letter with attachments of every office kind";
    EXPECT_TRUE(fromThePhone) << "one letter with a photograph, a scanned form, a report and a text";
}
