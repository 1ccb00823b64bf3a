// What the composer gets of the server: the demo user's drafts of every kind with their bodies,
// a draft written in a word processor saved back with its document, and letters whose body is a
// drawing or a picture printed as that page.
#include "OfficeFixture.h"

using namespace servertest;

namespace {

class ComposeOperations : public OfficeFixture {
protected:
    /// The drafts of the session by subject: their detail.
    std::map<QString, V> drafts(const Session& s) {
        // Keyed by subject, so of two drafts with the same subject the later row replaces the
        // earlier one.
        std::map<QString, V> out;
        for (const V& row : each(whole(s, "GetDraftInboxByFolder", {V(nullptr)}).first))
            out[row[QStringLiteral("Subject")].toString()] = ok(s, "GetLetterDetail", {row[QStringLiteral("LetterCode")]});
        return out;
    }
    // Reads the first entry without checking the length, so the detail must hold at least one
    // body.
    static V firstBody(const V& detail) { return items(detail[QStringLiteral("Bodies")])->at(0); }
    /// The letter's body printed: the PDF's bytes.
    QByteArray printed(const Session& s, const QString& code) {
        // Printing is a job: the request answers an id, and the status is asked with that id until
        // it carries a Url. Ten polls without one, or a failed download, give empty bytes, which
        // the caller has to check.
        const QString job = ok(s, "RequestLetterBody", {V(code)}).toString();
        QString url;
        for (int poll = 0; poll < 10 && url.isEmpty(); ++poll) {
            const V status = ok(s, "GetLetterBodyRequestStatus", {V(job)});
            if (!status[QStringLiteral("Url")].isNull()) url = status[QStringLiteral("Url")].toString();
        }
        return url.isEmpty() ? QByteArray() : fetch(server->url(url)).value_or(QByteArray());
    }
};

}  // namespace

TEST_F(ComposeOperations, TheDemoUserKeepsADraftOfEveryKindWithItsBody) {
    const Session ali = as(QStringLiteral("ali"));
    const auto all = drafts(ali);
    struct Case {
        const char* subject;
        const char* kind;
        const char* extension;
        bool template_;
    };
    const Case cases[] = {
        {"پیش‌نویس درخواست تمدید قرارداد نگهداری", "WebEditor", ".txt", false},
        {"یادداشت دست‌نویس دربارهٔ جلسهٔ هماهنگی", "Doodle", ".png", true},
        {"تصویر نامهٔ امضاشدهٔ پیمانکار", "FileEditor", ".jpg", false},
        {"پیش‌نویس گزارش سالانه (ویرایشگر متن)", "Word", ".docx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        // The map is searched with find and asserted, so a missing draft ends the test here
        // instead of being dereferenced below.
        const auto found = all.find(QString::fromUtf8(c.subject));
        ASSERT_NE(found, all.end());
        const V letter = found->second[QStringLiteral("Letter")];
        EXPECT_EQ(letter[QStringLiteral("LetterDraftTypeKind")].toString(), QString::fromLatin1(c.kind));
        EXPECT_EQ(!letter[QStringLiteral("LetterTemplateId")].isNullish(), c.template_);
        const V body = firstBody(found->second);
        EXPECT_EQ(body[QStringLiteral("FileExtension")].toString(), QString::fromLatin1(c.extension));
        // Bytes that can't be read become an empty array through value_or, so this one check
        // covers both an unreadable and an empty body.
        EXPECT_FALSE(rt::net::bytesOf(body[QStringLiteral("FileImage")]).value_or(QByteArray()).isEmpty());
        EXPECT_EQ(items(found->second[QStringLiteral("FirstReceiver")])->length(), 1) << "addressed to another user";
    }
}

TEST_F(ComposeOperations, AWordDraftSavesBackWithItsDocumentAndOnlyAWordDraftMay) {
    const Session ali = as(QStringLiteral("ali"));
    V word = drafts(ali)[QString::fromUtf8("پیش‌نویس گزارش سالانه (ویرایشگر متن)")];
    // Taken before the save, so that the comparison below is with what the server first gave out.
    const QByteArray document = rt::net::bytesOf(firstBody(word)[QStringLiteral("FileImage")]).value_or(QByteArray());
    // The flag is set on the detail object itself, and the same object is then sent back with its
    // bodies as they were loaded.
    word.as<rt::Object>()->set(QStringLiteral("SyncBodies"), V(true));
    const V saved = ok(ali, "SaveLetter", {word, V(false), V(false)});
    EXPECT_EQ(rt::net::bytesOf(firstBody(saved)[QStringLiteral("FileImage")]).value_or(QByteArray()), document);
    EXPECT_EQ(firstBody(saved)[QStringLiteral("FileExtension")].toString(), QStringLiteral(".docx"));

    // Only the kind changes; the body in the detail is still the .docx one. The mismatch between
    // the two is what the server has to refuse, so the call goes through op, whose fault can be
    // inspected.
    word[QStringLiteral("Letter")].as<rt::Object>()->set(QStringLiteral("LetterDraftTypeKind"), V("WebEditor"));
    EXPECT_TRUE(op(ali, "SaveLetter", {word, V(false), V(false)}).fault) << "a text letter's page is not a document";
}

TEST_F(ComposeOperations, ADrawingPrintsOverItsTemplateAndAPictureAsThePage) {
    const Session ali = as(QStringLiteral("ali"));
    const auto all = drafts(ali);
    // Counts the image dictionaries in the raw bytes of the PDF, so a mask counts as an image too.
    auto images = [](const QByteArray& pdf) { return pdf.count("/Subtype /Image"); };
    // The map is const, so at() is used; it throws when the subject is missing, where operator[]
    // would not compile.
    const QByteArray text = printed(ali, all.at(QString::fromUtf8("پیش‌نویس درخواست تمدید قرارداد نگهداری"))[QStringLiteral("Letter")][QStringLiteral("LetterCode")].toString());
    const QByteArray drawing = printed(ali, all.at(QString::fromUtf8("یادداشت دست‌نویس دربارهٔ جلسهٔ هماهنگی"))[QStringLiteral("Letter")][QStringLiteral("LetterCode")].toString());
    const QByteArray picture = printed(ali, all.at(QString::fromUtf8("تصویر نامهٔ امضاشدهٔ پیمانکار"))[QStringLiteral("Letter")][QStringLiteral("LetterCode")].toString());
    // A failed print is an empty array and stops the test here, before the image counts are
    // compared.
    ASSERT_TRUE(text.startsWith("%PDF") && drawing.startsWith("%PDF") && picture.startsWith("%PDF"));
    // A transparent picture travels with its mask, itself an image of the PDF.
    EXPECT_EQ(images(drawing), 3) << "the template, and the drawing over it with its transparency";
    EXPECT_GE(images(picture), 1) << "the picture as the page";
    // The drawing has three images: template, drawing and mask. The picture must have fewer, so it
    // can't be carrying both a template and a mask of its own.
    EXPECT_LT(images(picture), images(drawing));
}
