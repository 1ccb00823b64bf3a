// The office's rules on the wire: who may change a letter's attachments, how letters are
// numbered, which referral type a copy takes, where fast referrals go and which department each
// position sits in.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "OfficeFixture.h"

using namespace servertest;

namespace {

// Gathers the helpers the tests share: receiver() builds one entry of a receiver list, send()
// posts a letter through SendLetter, and history() reads back the referrals that sending or
// referring produced. Sessions, contacts and the calls themselves come from OfficeFixture.
class OfficeRules : public OfficeFixture {
protected:
    // The entry names a contact code and "Original" or "Copy", and no referral type. The type is
    // therefore left to the server, which is what the test on copies depends on.
    static V receiver(const QString& code, const char* copyType) {
        auto r = rt::Object::create();
        r->set(QStringLiteral("Code"), V(code));
        r->set(QStringLiteral("CopyTypeKind"), V(copyType));
        return V(r);
    }
    /// Sends a new letter of `s` to the receivers through a secretariat (nil: none named);
    /// answers the sent letter's record.
    V send(const Session& s, const QString& subject, std::vector<V> receivers, const V& secretariat = V(nullptr)) {
        // A nil LetterCode goes with a letter that has no draft behind it; the tests take codes
        // and numbers from what the server answers, never from what was sent.
        auto letter = rt::Object::create();
        letter->set(QStringLiteral("Subject"), V(subject));
        letter->set(QStringLiteral("LetterCode"), V(nullptr));
        letter->set(QStringLiteral("SecretariatToSecretariatFormatId"), secretariat);
        auto detail = rt::Object::create();
        detail->set(QStringLiteral("Letter"), V(letter));
        detail->set(QStringLiteral("FirstReceiver"), V(rt::Array::of(receivers)));
        detail->set(QStringLiteral("SyncFirstReceiver"), V(true));
        return ok(s, "SendLetter", {V(detail), V(false), V(false)})[QStringLiteral("Letter")];
    }
    /// The referral history of a letter, oldest first.
    V history(const Session& s, const QString& code) { return ok(s, "GetLetterRefer", {V(code), V(0), V(0)})[QStringLiteral("GetLetterReferResult")]; }
    // The ASSERT leaves only this helper, so a call that wrongly succeeds is reported and the test
    // goes on to its next check. Two wordings count as a refusal, because a letter the caller
    // cannot reach may be answered as not found rather than as not allowed.
    static void expectRefused(const Outcome& o, const char* what) {
        ASSERT_TRUE(o.fault) << what;
        EXPECT_TRUE(o.faultText().contains(QStringLiteral("Not allowed")) || o.faultText().contains(QStringLiteral("Not found")))
            << what << ": " << o.faultText().toStdString();
    }
};

}  // namespace

// Follows one letter through both of its states. While it is a draft there is one code; after
// sending, the receiver reaches the letter under a code of her own, so the later checks use a
// different code for each session.
TEST_F(OfficeRules, OnlyTheWriterChangesTheAttachmentsOfADraftAndNobodyThoseOfASentLetter) {
    const Session ali = as(QStringLiteral("ali"));
    const Session maryam = as(QStringLiteral("maryam"));
    const QString code = draft(ali, QStringLiteral("ارسال مدارک مناقصه"), contact(maryam));

    // The draft: its writer adds and removes; nobody else reaches it.
    ok(ali, "AddLetterAttach", {V(code), file("fehrest", ".pdf", "%PDF-1.4 list")});
    // The space after the last \xff ends the hex escape. A hex digit directly behind it would be
    // read as part of the same escape.
    ok(ali, "AddLetterAttach", {V(code), file("tasvir", ".jpg", "\xff\xd8\xff picture")});
    V list = ok(ali, "GetLetterAttach", {V(code)});
    ASSERT_EQ(items(list)->length(), 2);
    EXPECT_TRUE(items(list)->at(0)[QStringLiteral("CanDelete")].toBoolean());
    ok(ali, "RemoveLetterAttach", {V(code), items(list)->at(1)[QStringLiteral("LetterAttachmentId")]});
    expectRefused(op(maryam, "AddLetterAttach", {V(code), file("x", ".txt", "not hers")}), "another position on a draft");
    // Read after the removal, so this is the one attachment left. Its id and its download address
    // are used again once the letter is sent.
    const V kept = items(ok(ali, "GetLetterAttach", {V(code)}))->at(0);

    // Sent: the letter keeps what it was sent with, for its sender and its receiver alike.
    auto detail = ok(ali, "GetLetterDetail", {V(code)});
    // The detail goes back just as the server gave it, so this sends the existing draft and not a
    // second letter.
    ok(ali, "SendLetter", {detail, V(false), V(false)});
    // The receiver's code is found by subject in her inbox, since the sender's code is not the one
    // she uses.
    QString received;
    for (const V& row : each(whole(maryam, "GetInboxByFolder", {V(nullptr)}).first))
        if (row[QStringLiteral("Subject")].toString() == QStringLiteral("ارسال مدارک مناقصه")) received = row[QStringLiteral("LetterCode")].toString();
    // Needed before the refusals below: expectRefused also accepts "Not found", so a code that was
    // never filled in could make them pass for the wrong reason.
    ASSERT_FALSE(received.isEmpty());
    expectRefused(op(ali, "RemoveLetterAttach", {V(code), kept[QStringLiteral("LetterAttachmentId")]}), "the sender on a sent letter");
    expectRefused(op(ali, "AddLetterAttach", {V(code), file("late", ".txt", "after sending")}), "the sender adding");
    expectRefused(op(maryam, "AddLetterAttach", {V(received), file("x", ".txt", "a receiver's")}), "a receiver adding");
    expectRefused(op(maryam, "RemoveLetterAttach", {V(received), kept[QStringLiteral("LetterAttachmentId")]}), "a receiver removing");
    // Two files were added and one removed, so exactly one must remain on either side. This also
    // shows that the four refused calls changed nothing before they were turned down.
    for (const Session& s : {ali, maryam}) {
        const V now = ok(s, "GetLetterAttach", {V(s.position == ali.position ? code : received)});
        ASSERT_EQ(items(now)->length(), 1);
        EXPECT_FALSE(items(now)->at(0)[QStringLiteral("CanDelete")].toBoolean());
    }
    // The record alone would not show that the file survived; the refused removals must have left
    // its content downloadable too.
    EXPECT_TRUE(fetch(server->url(kept[QStringLiteral("DownloadUrl")].toString())).has_value());
}

// A letter number reads year/code/serial. The code belongs to the secretariat, and each
// secretariat counts its own serials.
TEST_F(OfficeRules, EachSecretariatNumbersItsLettersInASeriesOfTheYear) {
    const Session ali = as(QStringLiteral("ali"));
    const Session reza = as(QStringLiteral("reza"));
    QMap<QString, V> secretariat;  // by name
    for (const V& f : each(ok(ali, "GetAllSecretariatToSecretariatFormat", {V("")})))
        secretariat.insert(f[QStringLiteral("Name")].toString(), f[QStringLiteral("SecretariatToSecretariatFormatId")]);
    const V internal = secretariat.value(QStringLiteral("دبیرخانه مرکزی - داخلی"));
    const V outgoing = secretariat.value(QStringLiteral("دبیرخانه مرکزی - صادره"));
    // A nil secretariat means that none was named, and such a letter is numbered by the first one.
    // Without these two checks a renamed secretariat would show up only as a puzzling number
    // further down.
    ASSERT_FALSE(internal.isNull());
    ASSERT_FALSE(outgoing.isNull());

    // For example, "1400/11/7" splits into the year 1400, the code 11 and the serial 7.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})/(\\d+)/(\\d+)$"));
    struct Number {
        QString year, code;
        int serial;
    };
    // Uses EXPECT because an ASSERT cannot stand in a lambda that returns a value. A number of
    // another form gives empty strings and the serial 0, and the comparisons below then fail as
    // well.
    auto numberOf = [&](const V& letter) {
        const auto m = form.match(letter[QStringLiteral("LetterNumber")].toString());
        EXPECT_TRUE(m.hasMatch()) << letter[QStringLiteral("LetterNumber")].toString().toStdString();
        EXPECT_EQ(m.captured(1), letter[QStringLiteral("LetterDateStandard")].toString().left(4)) << "the year of the letter's date";
        return Number{m.captured(1), m.captured(2), m.captured(3).toInt()};
    };
    // The order of the four sends matters. If the first internal letter gets serial 7, the
    // outgoing one counts in its own series, the next internal one must get 8 and the one without
    // a secretariat 9.
    const Number a = numberOf(send(ali, QStringLiteral("نخست"), {receiver(contact(reza), "Original")}, internal));
    const Number b = numberOf(send(ali, QStringLiteral("دوم"), {receiver(contact(reza), "Original")}, outgoing));
    const Number c = numberOf(send(ali, QStringLiteral("سوم"), {receiver(contact(reza), "Original")}, internal));
    const Number d = numberOf(send(ali, QStringLiteral("چهارم"), {receiver(contact(reza), "Original")}));
    EXPECT_EQ(a.code, QStringLiteral("11"));
    EXPECT_EQ(b.code, QStringLiteral("12"));
    EXPECT_EQ(c.serial, a.serial + 1) << "the outgoing letter between them took nothing from the internal series";
    EXPECT_EQ(d.code, a.code) << "a letter naming no secretariat is numbered by the first";
    EXPECT_EQ(d.serial, c.serial + 1);
}

// Checks the default type twice: when a letter is first sent, and when one of its receivers refers
// it onward.
TEST_F(OfficeRules, ACopyIsReferredForInformationAndTheMainReceiverForAction) {
    const Session ali = as(QStringLiteral("ali"));
    const Session maryam = as(QStringLiteral("maryam"));
    const Session reza = as(QStringLiteral("reza"));
    send(ali, QStringLiteral("اطلاع‌رسانی جلسه"), {receiver(contact(maryam), "Original"), receiver(contact(reza), "Copy")});
    QString rezaCode;
    for (const V& row : each(whole(reza, "GetInboxByFolder", {V(nullptr)}).first))
        if (row[QStringLiteral("Subject")].toString() == QStringLiteral("اطلاع‌رسانی جلسه")) {
            rezaCode = row[QStringLiteral("LetterCode")].toString();
            EXPECT_EQ(row[QStringLiteral("CopyTypeKind")].toString(), QStringLiteral("Copy"));
            EXPECT_EQ(row[QStringLiteral("CopyTypeKindName")].toString(), QStringLiteral("رونوشت"));
        }
    ASSERT_FALSE(rezaCode.isEmpty());
    // Keyed by the receiver's shown name, so a later referral to the same person would replace an
    // earlier one.
    QMap<QString, QString> typeOf;  // receiver -> referral type
    for (const V& r : each(history(reza, rezaCode)))
        typeOf.insert(r[QStringLiteral("ContactNameReceiver")].toString(), r[QStringLiteral("LetterReferTypeName")].toString());
    EXPECT_EQ(typeOf.value(QStringLiteral("مریم احمدی - مدیر فناوری اطلاعات")), QStringLiteral("جهت اقدام"));
    EXPECT_EQ(typeOf.value(QStringLiteral("رضا کریمی - کارشناس حقوقی")), QStringLiteral("جهت اطلاع"));

    // A referral onward: a copy without a chosen type takes the same.
    const Session sara = as(QStringLiteral("sara"));
    ok(reza, "SendLetterRefer", {codes({rezaCode}), V(rt::Array::of({receiver(contact(sara), "Copy")})), V(true), V(false)});
    // The history runs from oldest to newest, so the referral just made is its last row.
    const V onward = items(history(reza, rezaCode))->items().back();
    EXPECT_EQ(onward[QStringLiteral("CopyTypeKind")].toString(), QStringLiteral("Copy"));
    EXPECT_EQ(onward[QStringLiteral("LetterReferTypeName")].toString(), QStringLiteral("جهت اطلاع"));
}

TEST_F(OfficeRules, FastReferralsGoWhereTheirTitlesSay) {
    // Department and title of every position, from the receiver picker.
    QMap<QString, QString> placeOf;  // "name - title" -> "title department"
    const Session any = as(QStringLiteral("ali"));
    QString department;
    for (const V& c : each(ok(any, "GetReferReceiverContact", {V("")}))) {
        // The picker is a flat list in which a row without a code is a department heading for the
        // rows after it. A contact "N - T" under the heading D is stored as "N - T" -> "T D".
        if (c[QStringLiteral("Code")].isNull()) department = c[QStringLiteral("ContactName")].toString();
        else placeOf.insert(c[QStringLiteral("ContactName")].toString(), c[QStringLiteral("ContactName")].toString().section(QStringLiteral(" - "), 1) + QLatin1Char(' ') + department);
    }
    int checked = 0;
    for (const QString& user : {QStringLiteral("ali"), QStringLiteral("maryam"), QStringLiteral("sara"), QStringLiteral("reza")}) {
        const Session s = as(user);
        // Finds the session's own position and keeps the part of "name-title" before the hyphen.
        // If no position matches, the result is empty, and since every string starts with an empty
        // one, the check against self-referral fails instead of passing unnoticed.
        const QString name = [&] {
            for (const V& p : each(call(*ws, QStringLiteral("GetUserEmployeePosition"), {V(s.ticket), V(user)}).result))
                if (p[QStringLiteral("EmployeePositionId")].toString() == s.position) return p[QStringLiteral("FullName")].toString().section(QLatin1Char('-'), 0, 0);
            return QString();
        }();
        const V commands = ok(s, "GetEmployeePositionFastRefers");
        ASSERT_GE(items(commands)->length(), 2) << user.toStdString();
        for (const V& command : items(commands)->items()) {
            const QString title = command[QStringLiteral("Title")].toString();
            ASSERT_TRUE(title.startsWith(QStringLiteral("ارجاع به "))) << title.toStdString();
            // The inbox is read again for each command, and its first letter is the one referred.
            const QString letter = items(whole(s, "GetInboxByFolder", {V(nullptr)}).first)->at(0)[QStringLiteral("LetterCode")].toString();
            ok(s, "SendEmployeePositionFastRefers", {command[QStringLiteral("Id")], codes({letter})});
            const V last = items(history(s, letter))->items().back();
            const QString to = last[QStringLiteral("ContactNameReceiver")].toString();
            // The prefix checked above is nine characters long, so mid(9) leaves just the target.
            // It may name a title or a department, which is why placeOf holds both in one string.
            EXPECT_TRUE(placeOf.value(to).contains(title.mid(9))) << title.toStdString() << " went to " << to.toStdString();
            EXPECT_FALSE(to.startsWith(name)) << title.toStdString() << ": not to the user's own other position";
            ++checked;
        }
    }
    // Four users with at least two commands each make eight.
    EXPECT_GE(checked, 8);
}

// Reads the same kind of flat list as the fast referral test, but keeps only the title, so two
// positions with one title would fall together.
TEST_F(OfficeRules, EveryPositionSitsUnderItsOwnDepartment) {
    const Session ali = as(QStringLiteral("ali"));
    QMap<QString, QString> departmentOf;
    QString heading;
    for (const V& c : each(ok(ali, "GetLetterReceiverContact", {V("")}))) {
        if (c[QStringLiteral("Code")].isNull()) heading = c[QStringLiteral("ContactName")].toString();
        else departmentOf.insert(c[QStringLiteral("ContactName")].toString().section(QStringLiteral(" - "), 1), heading);
    }
    const std::pair<const char16_t*, const char16_t*> expected[] = {
        {u"مدیر مالی", u"واحد مالی"},
        {u"معاون اداری", u"معاونت اداری"},
        {u"عضو کمیته خرید", u"کمیته خرید"},
        {u"مدیر فناوری اطلاعات", u"واحد فناوری اطلاعات"},
        {u"سرپرست پشتیبانی", u"واحد فناوری اطلاعات"},
        {u"کارشناس بایگانی", u"واحد بایگانی"},
        {u"مسئول دبیرخانه", u"دبیرخانه"},
        {u"کارشناس حقوقی", u"واحد حقوقی"},
    };
    // The size catches a position that is not expected here; the loop catches one that is missing
    // or under the wrong heading, since a missing title gives an empty department.
    EXPECT_EQ(departmentOf.size(), int(std::size(expected)));
    for (const auto& [title, department] : expected)
        EXPECT_EQ(departmentOf.value(QString::fromUtf16(title)), QString::fromUtf16(department)) << QString::fromUtf16(title).toStdString();
}
