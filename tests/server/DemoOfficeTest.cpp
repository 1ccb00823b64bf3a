// The demo organisation as a user finds it: drafts and unread letters for everyone, counters
// that agree with the boxes, letters of several paragraphs numbered by their dates, attachments
// of the kinds people attach, and a letter body printed as an office letter.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QRegularExpression>

#include "OfficeFixture.h"
#include "runtime/display/DisplayTestSupport.h"

using namespace servertest;

namespace {

// The loops below visit each of these users, and the logo and news test signs in as the first, so
// the order matters there.
const QStringList kUsers{QStringLiteral("ali"), QStringLiteral("maryam"), QStringLiteral("sara"), QStringLiteral("reza")};

// One character from the Arabic block, U+0600 to U+06FF, is enough, so mixed text passes and an
// empty string does not. Persian digits lie in the block too.
bool persian(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
    return false;
}

class DemoOffice : public OfficeFixture {
protected:
    /// Renders a letter's body through the body job and answers the PDF.
    QByteArray body(const Session& s, const QString& code) {
        const QString job = ok(s, "RequestLetterBody", {V(code)}).toString();
        // The first status with a Url ends the loop and its PDF is downloaded. A failed download
        // gives empty bytes without recording a failure here.
        for (int poll = 0; poll < 10; ++poll) {
            const V status = ok(s, "GetLetterBodyRequestStatus", {V(job)});
            if (!status[QStringLiteral("Url")].isNull()) return fetch(server->url(status[QStringLiteral("Url")].toString())).value_or(QByteArray());
        }
        // Records the failure and carries on, so the caller still receives an empty array.
        ADD_FAILURE() << "no body for " << code.toStdString();
        return {};
    }
};

}  // namespace

TEST_F(DemoOffice, EveryPositionHasDraftsAndUnreadLettersAndItsCountersAgreeWithItsBoxes) {
    for (const QString& user : kUsers) {
        // Each position has its own session, and the counters are compared within that session,
        // not summed over the user.
        for (const Session& s : positions(user)) {
            const std::string who = user.toStdString() + "/" + s.position.toStdString();
            // The rows and the count come from the same call; the rows are counted by hand below
            // to check the server's own totals.
            const auto [inbox, inboxCount] = whole(s, "GetInboxByFolder", {V(nullptr)});
            int unread = 0, flagged = 0;
            for (const V& row : items(inbox)->items()) {
                // The comparison adds 0 or 1: a letter whose first view time is null is unread.
                unread += row[QStringLiteral("FirstViewDateTimeStandard")].isNull();
                flagged += row[QStringLiteral("IsFlagged")].toBoolean();
            }
            const int drafts = whole(s, "GetDraftInboxByFolder", {V(nullptr)}).second;
            EXPECT_GE(unread, 1) << who;
            EXPECT_GE(drafts, 1) << who;
            EXPECT_GE(inboxCount, unread) << who;

            const V dashboard = ok(s, "GetDashboard");
            EXPECT_EQ(int(dashboard[QStringLiteral("UnreadCount")].toNumber()), unread) << who;
            QList<int> values;
            for (const V& item : items(dashboard[QStringLiteral("Items")])->items()) values << int(item[QStringLiteral("Value")].toNumber());
            const int reminders = int(ok(s, "GetEmployeePositionReminder", {V(0), V(0), V(false)})[QStringLiteral("itemCount")].toNumber());
            // The dashboard items are compared by position: unread, drafts, reminders, flagged. A
            // reordered, missing or additional item fails, even when the numbers themselves are
            // right.
            EXPECT_EQ(values, (QList<int>{unread, drafts, reminders, flagged})) << who;
            const V counts = ok(s, "GetInboxEmployeePositionFolderItemCount", {V("Inbox")});
            EXPECT_EQ(int(items(counts)->at(0)[QStringLiteral("Count")].toNumber()), inboxCount) << who;
            EXPECT_EQ(int(items(counts)->at(0)[QStringLiteral("UnreadCount")].toNumber()), unread) << who;
        }
    }
}

TEST_F(DemoOffice, LettersReadLikeAnOfficesAndAreNumberedByTheirDates) {
    // Splits a number into year, series code and serial. "1403/12/57" gives 1403, 12 and 57; the
    // code must be 11, 12 or 13, and the anchors reject anything before or after.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})/(1[123])/(\\d+)$"));
    QMap<QString, QList<std::pair<QString, int>>> series;  // "year/code" -> (date, serial)
    // A letter can turn up in the sender's sent box and in a receiver's inbox. Its number enters
    // the series only the first time it is met.
    QSet<QString> seen;
    for (const QString& user : kUsers) {
        const Session s = as(user);
        for (const char* box : {"GetInboxByFolder", "GetSentInboxByFolder"}) {
            for (const V& row : each(whole(s, box, {V(nullptr)}).first)) {
                const QString number = row[QStringLiteral("LetterNumber")].toString();
                const auto m = form.match(number);
                // Asserted rather than expected, because the captures used below are empty without
                // a match.
                ASSERT_TRUE(m.hasMatch()) << number.toStdString();
                const QString date = row[QStringLiteral("LetterDateStandard")].toString();
                // The first four characters of the date are its year, which has to be the year in
                // the number.
                EXPECT_EQ(m.captured(1), date.left(4)) << number.toStdString() << " dated " << date.toStdString();
                if (!seen.contains(number)) series[m.captured(1) + QLatin1Char('/') + m.captured(2)].append({date, m.captured(3).toInt()});
                seen.insert(number);
                EXPECT_TRUE(persian(row[QStringLiteral("Subject")].toString()));
            }
        }
        // A letter's text is its own, in several paragraphs.
        const QString code = items(whole(s, "GetInboxByFolder", {V(nullptr)}).first)->at(0)[QStringLiteral("LetterCode")].toString();
        const V detail = ok(s, "GetLetterDetail", {V(code)});
        const QByteArray page = rt::net::bytesOf(items(detail[QStringLiteral("Bodies")])->at(0)[QStringLiteral("FileImage")]).value_or(QByteArray());
        // The first two bytes hold the length of the text and are skipped; the printing test
        // further down builds the same layout.
        const QString text = QString::fromUtf8(page.mid(2));
        // Two line breaks mean at least three paragraphs.
        EXPECT_GE(text.count(QLatin1Char('\n')), 2) << text.toStdString();
        EXPECT_GT(text.size(), 200);
        EXPECT_FALSE(text.contains(detail[QStringLiteral("Letter")][QStringLiteral("Subject")].toString())) << "the body is not the subject again";
    }
    EXPECT_GE(seen.size(), 12);
    for (auto it = series.begin(); it != series.end(); ++it) {
        auto list = it.value();
        // Sorted by serial as a number, since as text "10" would come before "9". The dates are
        // then compared as strings, and equal dates pass because several letters may be written on
        // one day.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        for (int i = 1; i < list.size(); ++i) EXPECT_LE(list[i - 1].first, list[i].first) << "numbers follow dates in " << it.key().toStdString();
    }
}

TEST_F(DemoOffice, AttachmentsAreFilesOfTheKindsPeopleAttachUnderPersianNames) {
    QMap<QString, QByteArray> byName;  // each kind has a name of its own
    QStringList extensions;
    for (const QString& user : kUsers) {
        const Session s = as(user);
        for (const V& row : each(whole(s, "GetInboxByFolder", {V(nullptr)}).first)) {
            if (!row[QStringLiteral("HasAttachment")].toBoolean()) continue;
            for (const V& a : each(ok(s, "GetLetterAttach", {row[QStringLiteral("LetterCode")]}))) {
                const QString name = a[QStringLiteral("FileName")].toString();
                EXPECT_TRUE(persian(name)) << name.toStdString();
                const QString ext = a[QStringLiteral("FileExtension")].toString();
                if (!extensions.contains(ext)) extensions << ext;
                // A file is downloaded once for each name, however many letters carry it. A failed
                // download is stored as empty bytes and fails in the checks on content below.
                if (!byName.contains(name)) byName.insert(name, fetch(server->url(a[QStringLiteral("DownloadUrl")].toString())).value_or(QByteArray()));
            }
        }
    }
    // The order of discovery depends on users and letters, so the list is sorted before the
    // comparison. The expected list is exact: a kind too many fails as well as one too few.
    extensions.sort();
    ASSERT_EQ(extensions, (QStringList{".docx", ".jpg", ".pdf", ".png", ".txt", ".xlsx"}));
    // An unknown name gives an empty array. Decoding that gives a null image of height 0, so a
    // renamed attachment fails the checks below.
    auto file = [&](const char16_t* name) { return byName.value(QString::fromUtf16(name)); };

    // The format is named, so a file with another encoding behind its extension does not decode.
    const QImage scan = QImage::fromData(file(u"تصویر نامه امضاشده"), "JPEG");
    EXPECT_GE(scan.height(), 1500) << "a whole page, scanned";
    const QImage photo = QImage::fromData(file(u"عکس قفسه‌های انبار"), "JPEG");
    EXPECT_GT(photo.width(), photo.height()) << "a photograph, taken across";
    const QImage form = QImage::fromData(file(u"فرم تحویل اسکن‌شده"), "PNG");
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form.isGrayscale()) << "scanned in grey";
    const QString minutes = QString::fromUtf8(file(u"صورت‌جلسه بازدید"));
    EXPECT_TRUE(persian(minutes));
    EXPECT_GE(minutes.count(QLatin1Char('\n')), 4) << "a text of several lines";
    // A copy that can be changed, because QBuffer takes a pointer to its array. Array and buffer
    // are declared before the document, so they outlive it.
    QByteArray report = file(u"گزارش کامل");
    QBuffer pdfBytes(&report);
    pdfBytes.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&pdfBytes);
    EXPECT_GE(pdf.pageCount(), 2);
    for (const auto& [name, part, words] : {std::tuple{u"جدول ارقام", "xl/worksheets/sheet1.xml", u"بهای واحد"},
                                            std::tuple{u"متن پیشنهادی", "word/document.xml", u"ماده ۱"}}) {
        // Both office formats are ZIP archives. Their part names are stored as plain bytes, but
        // the words can be found by this search only while the part itself is stored uncompressed.
        const QByteArray zip = file(name);
        EXPECT_TRUE(zip.startsWith("PK\x03\x04")) << part;
        EXPECT_TRUE(zip.contains(part)) << part;
        EXPECT_TRUE(zip.contains(QString::fromUtf16(words).toUtf8())) << part;
    }
}

TEST_F(DemoOffice, TheWorkbenchShowsALogoWithTheCompanyNameAndNewsWithPhotographs) {
    const Session s = as(kUsers[0]);
    // The logo: the emblem and the name beside it, wider than tall, on a transparent ground.
    const QImage logo = QImage::fromData(fetch(server->url(ok(s, "GetClientConfiguration")[QStringLiteral("CompanyLogoUrl")].toString()))
                                             .value_or(QByteArray()));
    ASSERT_FALSE(logo.isNull());
    EXPECT_GE(logo.width(), 2 * logo.height());
    // A fully transparent corner pixel shows that the logo has no painted background.
    EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);

    const auto news = each(ok(s, "GetAnnouncement"));
    ASSERT_GE(news.size(), 3u);
    int withoutPicture = 0;
    for (const V& a : news) {
        EXPECT_TRUE(persian(a[QStringLiteral("Title")].toString()));
        const QString url = a[QStringLiteral("ImageUrl")].toString();
        if (url.isEmpty()) {
            // News without a picture is allowed but counted, and the check after the loop wants
            // exactly one such item.
            ++withoutPicture;
            continue;
        }
        // A photograph: landscape, and of many shades rather than a few flat colours.
        const QImage photo = QImage::fromData(fetch(server->url(url)).value_or(QByteArray()), "JPEG");
        ASSERT_FALSE(photo.isNull()) << url.toStdString();
        EXPECT_GT(photo.width(), photo.height());
        // Every seventh pixel in both directions is sampled. The mask drops alpha and the low
        // three bits of each channel, so levels 16 to 23 count as one and slight noise on a flat
        // colour does not pass for many shades.
        QSet<QRgb> shades;
        for (int y = 0; y < photo.height(); y += 7)
            for (int x = 0; x < photo.width(); x += 7) shades.insert(photo.pixel(x, y) & 0xF8F8F8);
        EXPECT_GT(shades.size(), 100) << url.toStdString();
    }
    EXPECT_EQ(withoutPicture, 1);
}

TEST_F(DemoOffice, ALetterBodyIsPrintedAsAnOfficeLetter) {
    const Session ali = as(QStringLiteral("ali"));
    const Session maryam = as(QStringLiteral("maryam"));
    const Session sara = as(QStringLiteral("sara"));
    // A letter with a receiver, a copy, two paragraphs and an attachment.
    auto r = [](const QString& code, const char* copy) {
        auto o = rt::Object::create();
        o->set(QStringLiteral("Code"), V(code));
        o->set(QStringLiteral("CopyTypeKind"), V(copy));
        return V(o);
    };
    const QString first = QStringLiteral("پیرو جلسه هفته گذشته، برنامه نگهداری ۱۲ دستگاه سرور برای سال آینده تهیه شد.");
    const QString second = QStringLiteral("خواهشمند است نظر آن واحد را تا پایان هفته اعلام فرمایید.");
    auto letter = rt::Object::create();
    letter->set(QStringLiteral("Subject"), V(QStringLiteral("برنامه نگهداری سرورها")));
    // A null code goes in with the new letter; the code used from here on is read from the answer
    // to the save.
    letter->set(QStringLiteral("LetterCode"), V(nullptr));
    auto page = rt::Object::create();
    page->set(QStringLiteral("FileExtension"), V(".txt"));
    const QByteArray utf8 = (first + QLatin1Char('\n') + second).toUtf8();
    // The text is preceded by its length in bytes, high byte first: 300 bytes would give 0x01
    // 0x2C. The length is that of the UTF-8 bytes, not of the characters, and two bytes can
    // express at most 65535.
    page->set(QStringLiteral("FileImage"), rt::net::makeBytes(QByteArray(1, char(utf8.size() >> 8)) + char(utf8.size() & 0xff) + utf8));
    auto detail = rt::Object::create();
    detail->set(QStringLiteral("Letter"), V(letter));
    detail->set(QStringLiteral("FirstReceiver"), V(rt::Array::of({r(contact(maryam), "Original"), r(contact(sara), "Copy")})));
    detail->set(QStringLiteral("Bodies"), V(rt::Array::of({V(page)})));
    detail->set(QStringLiteral("Attachments"), V(rt::Array::of({})));
    // The flags are set for the two lists filled in above. The attachment list stays empty and has
    // none, since the file is added by a call of its own.
    for (const char* sync : {"SyncFirstReceiver", "SyncBodies"}) detail->set(QString::fromLatin1(sync), V(true));
    const QString code = ok(ali, "SaveLetter", {V(detail), V(false), V(false)})[QStringLiteral("Letter")][QStringLiteral("LetterCode")].toString();
    // Attaching needs the code given by the save, so it can't come earlier. The detail is then
    // loaded again for sending, so that what is sent is the server's present state of the letter.
    ok(ali, "AddLetterAttach", {V(code), file("barname", ".xlsx", "PK")});
    const V sent = ok(ali, "SendLetter", {ok(ali, "GetLetterDetail", {V(code)}), V(false), V(false)})[QStringLiteral("Letter")];

    // Printed after sending, because the number and date looked for below are taken from the sent
    // letter.
    QByteArray bytes = body(ali, code);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    ASSERT_EQ(pdf.pageCount(), 1);

    // Read back: Persian digits in number and date, receiver and copy apart, the paragraphs.
    const QString text = pdf.getAllText(0).text().normalized(QString::NormalizationForm_KC);
    // Changes only ASCII digits, so "7" becomes U+06F7 and digits that are already Persian stay as
    // they are.
    auto persianDigits = [](QString s) {
        for (QChar& c : s)
            if (c.isDigit() && c.unicode() < 128) c = QChar(0x06F0 + c.digitValue());
        return s;
    };
    // The extracted text was normalised to compatibility form, which folds the joined letter
    // shapes a PDF may contain into the plain letters searched for here.
    EXPECT_TRUE(text.contains(persianDigits(sent[QStringLiteral("LetterNumber")].toString()))) << text.toStdString();
    EXPECT_TRUE(text.contains(persianDigits(sent[QStringLiteral("LetterDateStandard")].toString()))) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[0-9]")))) << "no Latin digit anywhere: " << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("پیوست: دارد")));
    const qsizetype receiverAt = text.indexOf(QStringLiteral("مریم احمدی"));
    const qsizetype markAt = text.indexOf(QStringLiteral("رونوشت"));
    const qsizetype copyAt = text.indexOf(QStringLiteral("سارا محمدی"));
    const qsizetype firstAt = text.indexOf(persianDigits(first.left(20)));
    const qsizetype secondAt = text.indexOf(second.left(16));
    // indexOf gives -1 for a missing text, and -1 would satisfy the order checks below, so each
    // position is checked first.
    for (qsizetype at : {receiverAt, markAt, copyAt, firstAt, secondAt}) EXPECT_GE(at, 0) << text.toStdString();
    EXPECT_LT(receiverAt, firstAt) << "addressed before the text";
    EXPECT_LT(firstAt, secondAt) << "the paragraphs in their order";
    EXPECT_LT(secondAt, markAt) << "copies listed apart, after the text";
    EXPECT_LT(markAt, copyAt);

    // As a picture: the letterhead as drawn, and every line inside the page's margins.
    // On paper: the page is drawn over white.
    QImage shown(595, 842, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and whatever the render leaves transparent would show
    // them.
    shown.fill(Qt::white);
    QPainter paper(&shown);
    paper.drawImage(0, 0, pdf.render(0, shown.size()));
    // The painter has to finish before the image is copied and its pixels are read.
    paper.end();
    const QString goldenFile = QStringLiteral(SERVER_TEST_DATA "/letterhead.png");
    // The right half of the top 130 rows. With a width of 595 it starts at x = 297 and is 298
    // wide, so the odd column is kept.
    const QImage head = shown.copy(QRect(shown.width() / 2, 0, shown.width() - shown.width() / 2, 130));
    // SERVER_TEST_UPDATE_GOLDEN=1 writes the letterhead as drawn now, after a deliberate change.
    if (qEnvironmentVariableIsSet("SERVER_TEST_UPDATE_GOLDEN")) head.save(goldenFile);
    // Read after the optional save, so a run that updates the picture compares it with what it has
    // just written.
    const QImage golden = displaytest::readGolden(goldenFile);
    ASSERT_FALSE(golden.isNull());
    ASSERT_EQ(head.size(), golden.size());
    // The head is 298 by 130, or 38740 pixels, so fewer than 387 of them may differ.
    EXPECT_LT(displaytest::differingPixels(head, golden, 24), head.width() * head.height() / 100);
    // A pixel counts as ink when its grey value is below 160; paler traces of smoothing are
    // ignored.
    auto inked = [&](int x, int y) { return qGray(shown.pixel(x, y)) < 160; };
    // At 595 pixels for 210 mm, 20 mm comes to 56 after integer division, and less 4 this is 52.
    // The loop reads columns 51 and 543 over the full height, so a line running out past either
    // margin crosses one of them.
    const int side = 595 * 20 / 210 - 4;  // the 20 mm margins, less a little for antialiasing
    for (int y = 0; y < shown.height(); ++y)
        for (int x : {side - 1, shown.width() - side}) EXPECT_FALSE(inked(x, y)) << "ink in the margin at " << x << "," << y;
}

TEST_F(DemoOffice, TheFirstPositionHasMoreOpenRemindersThanAPageAndSomeAboutLetters) {
    const Session s = positions(QStringLiteral("ali")).front();
    // The last argument selects open reminders when false and finished ones when true.
    const V open = ok(s, "GetEmployeePositionReminder", {V(0), V(100), V(false)});
    const V done = ok(s, "GetEmployeePositionReminder", {V(0), V(100), V(true)});
    // itemCount is compared here, not the number of rows returned.
    EXPECT_GT(int(open[QStringLiteral("itemCount")].toNumber()), 20) << "more than one page of twenty";
    EXPECT_GE(int(done[QStringLiteral("itemCount")].toNumber()), 3);
    int aboutLetters = 0;
    for (const V& r : each(open[QStringLiteral("GetEmployeePositionReminderResult")])) {
        EXPECT_TRUE(persian(r[QStringLiteral("NotifyText")].toString()));
        // Adds one for each reminder that carries a letter code; the others stand on their own.
        aboutLetters += !r[QStringLiteral("LetterCode")].isNull();
    }
    EXPECT_GE(aboutLetters, 3);
}
