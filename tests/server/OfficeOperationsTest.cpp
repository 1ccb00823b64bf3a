// The office operations against the real server: arguments as clients send them, the replies
// as the client's runtime decodes them, paging, and what write operations change in later reads.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCalendar>
#include <QDateTime>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include "OfficeFixture.h"
#include "runtime/core/Array.h"
#include "runtime/net/ValueBridge.h"
#include "runtime/net/soap/ServiceDescription.h"

using namespace servertest;

namespace {

// Drives the office operations of a running server and checks the decoded replies, the faults and
// the lasting effects of writes. A test signs a user in through the fixture, calls operations with
// that session's ticket and position, and reads back through other operations what a write
// changed. Tests of one suite share the server and its data, so a letter sent or archived in one
// test is still there for the next. For that reason counts are compared with a value taken just
// before the write, and letters to work on are picked from the box as it stands.
class OfficeOperations : public OfficeFixture {};
// On a server of its own: it needs letters that only one of two positions holds, and the other
// tests of the suite keep sending letters to both.
class FastSignatures : public OfficeFixture {};

}  // namespace

// The operation names come from the service description, so a newly described operation is checked
// without touching this test. It gets just a ticket and a position, whatever else it takes, and
// the ticket fault is still expected: the ticket has to be judged before the remaining arguments.
TEST_F(OfficeOperations, EveryOperationRefusesATicketThatIsNotValid) {
    const auto d = ws->description();
    const QSet<QString> open = {"SignIn", "SignOut", "GetClientConfiguration", "GetServerDateTime"};
    int checked = 0;
    for (const QString& name : d->operationNames()) {
        // The order of the conditions matters: front() may be called only once the parameter list
        // is known not to be empty. Operations that do not take the ticket first are passed over,
        // because the bad ticket would land in some other argument.
        if (open.contains(name) || d->operation(name)->parameters.empty() ||
            d->operation(name)->parameters.front().name != QLatin1String("ticket"))
            continue;
        Outcome o = call(*ws, name, {V(QStringLiteral("00000000-0000-0000-0000-00000000dead")), V(QStringLiteral("1"))});
        ASSERT_TRUE(o.fault) << name.toStdString();
        EXPECT_TRUE(o.faultText().contains(QStringLiteral("Ticket Is not Valid"))) << name.toStdString();
        // This fault comes without a detail, unlike the bad-argument faults of the paging test,
        // which must have one.
        EXPECT_TRUE(o.fault->faultDetail.isNull()) << name.toStdString();
        ++checked;
    }
    // Without a floor the test would pass even if the filter above skipped everything. It is a
    // minimum and not an exact number, so added operations do not break it.
    EXPECT_GE(checked, 65) << "every office operation but the four open ones";
}

// Reads the box once in one piece and once in pages of two, then compares the letter codes in
// order, so a row that is missing, doubled or moved between pages shows up.
TEST_F(OfficeOperations, BoxesComeInPagesThatAddUpToTheWholeBox) {
    const Session ali = as(QStringLiteral("ali"));
    const auto [all, count] = whole(ali, "GetInboxByFolder", {V(nullptr)});
    ASSERT_GE(count, 3);
    // whole() asks for page 0 with size 0, and this pins down what that means: all the rows, not
    // none.
    ASSERT_EQ(items(all)->length(), count);
    QStringList paged;
    // The bound lets the loop run one page past the last row. With 3 letters it asks for pages 0,
    // 1 and 2, which give 2, 1 and 0 rows; with 4 letters the same three pages give 2, 2 and 0. A
    // server that repeated its last page there would make the lists differ.
    for (int page = 0; page * 2 < count + 2; ++page) {
        const V r = ok(ali, "GetInboxByFolder", {V(nullptr), V(page), V(2), V(nullptr), V(nullptr)});
        EXPECT_EQ(r[QStringLiteral("itemCount")].toNumber(), count) << "the count is the whole box's on every page";
        paged << column(r[QStringLiteral("GetInboxByFolderResult")], "LetterCode");
    }
    EXPECT_EQ(paged, column(all, "LetterCode")) << "pages follow one stable order and a page past the end is empty";

    // One argument is wrong at a time, so the name in the fault can be tied to it. A size of -1 is
    // refused although a size of 0 is valid.
    for (const auto& [index, size, bad] : {std::tuple{-1, 10, "pageIndex"}, std::tuple{0, -1, "pageSize"}}) {
        Outcome o = op(ali, "GetInboxByFolder", {V(nullptr), V(index), V(size), V(nullptr), V(nullptr)});
        ASSERT_TRUE(o.fault);
        EXPECT_TRUE(o.faultText().contains(QStringLiteral("Bad argument: ") + QString::fromLatin1(bad))) << o.faultText().toStdString();
        EXPECT_FALSE(o.fault->faultDetail.isNull()) << "ordinary faults carry a Persian detail";
    }
    // A folder that does not exist is a fault, so a client can tell it from a folder that is
    // merely empty.
    Outcome other = op(ali, "GetArchiveInboxByFolder", {V(999), V(0), V(10), V(nullptr), V(nullptr)});
    ASSERT_TRUE(other.fault);
    EXPECT_TRUE(other.faultText().contains(QStringLiteral("Not found")));
}

TEST_F(OfficeOperations, RowsCarryCodesDatesAndTheirSolarDisplayText) {
    const Session ali = as(QStringLiteral("ali"));
    const auto [inbox, count] = whole(ali, "GetInboxByFolder", {V(nullptr)});
    ASSERT_GT(count, 0);
    for (const V& row : items(inbox)->items()) {
        EXPECT_TRUE(row[QStringLiteral("LetterCode")].toString().startsWith(QLatin1String("LR-")));
        EXPECT_TRUE(row[QStringLiteral("LetterCodeParent")].toString().startsWith(QLatin1String("LR-")));
        // The display text is the Solar Hijri date of the ISO text beside it.
        const QDateTime received = QDateTime::fromString(row[QStringLiteral("ReceivedDate")].toString(), Qt::ISODate);
        // The expected text is worked out with Qt's own calendar and not read from the server. A
        // letter received at 2024-03-20T09:05 has to show 1403/01/01 09:05: month and day are
        // padded to two digits, and the time stops at the minute.
        const QCalendar solar(QCalendar::System::Jalali);
        const auto parts = solar.partsFromDate(received.date());
        EXPECT_EQ(row[QStringLiteral("ReceivedDateTimeStandard")].toString(),
                  QStringLiteral("%1/%2/%3 %4").arg(parts.year).arg(parts.month, 2, 10, QLatin1Char('0')).arg(parts.day, 2, 10, QLatin1Char('0'))
                      .arg(received.time().toString(QStringLiteral("HH:mm"))));
    }
    // The sent box names the outgoing referral and, as the parent, the sender's own.
    const auto [sent, sentCount] = whole(ali, "GetSentInboxByFolder", {V(nullptr)});
    ASSERT_GT(sentCount, 0);
    const V first = items(sent)->at(0);
    EXPECT_NE(first[QStringLiteral("LetterCode")].toString(), first[QStringLiteral("LetterCodeParent")].toString());
    // Reading the parent through ali's own session proves two things: the code is a row this
    // position holds, since a foreign one would be answered with a fault, and both referrals
    // belong to the same letter. LetterCode differs between the two rows while LetterId stays the
    // same.
    const V own = ok(ali, "GetInboxModel", {first[QStringLiteral("LetterCodeParent")]});
    EXPECT_EQ(own[QStringLiteral("LetterId")].toNumber(), first[QStringLiteral("LetterId")].toNumber());
}

TEST_F(OfficeOperations, FolderCountsMatchTheFoldersOneToOne) {
    const Session ali = as(QStringLiteral("ali"));
    for (const char* kind : {"Inbox", "SentItem", "Draft"}) {
        const V folders = ok(ali, "GetEmployeePositionFolder", {V(kind)});
        const V counts = ok(ali, "GetInboxEmployeePositionFolderItemCount", {V(kind)});
        // The counts begin with an extra entry, id 0, for the whole box, which the folder list
        // does not have. With folders 4 and 7 the counts must carry the ids 0, 4, 7 in that order.
        QStringList expected{QStringLiteral("0")};
        expected << column(folders, "EmployeePositionFolderId");
        EXPECT_EQ(column(counts, "Id"), expected) << kind;
    }
    for (const char* kind : {"Inbox", "SentItem"}) {
        const V types = ok(ali, "GetLetterReferType", {V(kind)});
        const V counts = ok(ali, "GetInboxLetterReferItemCount", {V(kind)});
        EXPECT_EQ(column(counts, "Id"), column(types, "LetterReferTypeId")) << kind;
        // Comparing the two truth values checks both directions: an id of 1000 or more is wrong in
        // the inbox, and one below 1000 is wrong among the sent items.
        for (const QString& id : column(types, "LetterReferTypeId"))
            EXPECT_EQ(id.toInt() >= 1000, QLatin1String(kind) == QLatin1String("SentItem")) << "the two boxes' ids never meet";
    }
    // The whole box's count is the box's itemCount.
    const V counts = ok(ali, "GetInboxEmployeePositionFolderItemCount", {V("Inbox")});
    // Index 0 is the entry with id 0, as the loop over the folder kinds has checked.
    EXPECT_EQ(items(counts)->at(0)[QStringLiteral("Count")].toNumber(), whole(ali, "GetInboxByFolder", {V(nullptr)}).second);
    Outcome bad = op(ali, "GetEmployeePositionFolder", {V("Outbox")});
    ASSERT_TRUE(bad.fault);
    EXPECT_TRUE(bad.faultText().contains(QStringLiteral("Bad argument: folderKind")));
}

// Follows one unread letter through the single row, the dashboard and a second reading, then tries
// codes this position may not use. The session is the one of user ali.
TEST_F(OfficeOperations, ReadingAndFlaggingALetterShowInLaterReads) {
    const Session maryam = as(QStringLiteral("ali"));
    const auto [inbox, count] = whole(maryam, "GetInboxByFolder", {V(nullptr)});
    V unread;
    // The loop does not stop at a match, so the last unread row of the box is used. If there is
    // none, the variable keeps its initial value, which the assertion after the loop catches.
    for (const V& row : items(inbox)->items())
        if (row[QStringLiteral("FirstViewDateTimeStandard")].isNull()) unread = row;
    ASSERT_FALSE(unread.isNullish()) << "the demo inbox has unread letters";
    const QString code = unread[QStringLiteral("LetterCode")].toString();
    // Must be read before SetReadFlag. The check further down expects exactly one less, so
    // flagging the letter must not alter the number of unread letters.
    const double before = ok(maryam, "GetDashboard")[QStringLiteral("UnreadCount")].toNumber();

    ok(maryam, "SetReadFlag", {V(code)});
    ok(maryam, "SetLetterReferFlag", {V(code), V(true)});
    const V row = ok(maryam, "GetInboxModel", {V(code)});
    EXPECT_FALSE(row[QStringLiteral("FirstViewDateTimeStandard")].isNull());
    EXPECT_TRUE(row[QStringLiteral("IsFlagged")].toBoolean());
    EXPECT_EQ(ok(maryam, "GetDashboard")[QStringLiteral("UnreadCount")].toNumber(), before - 1);

    // Reading again keeps the first view's time.
    const QString firstView = row[QStringLiteral("FirstViewDateTimeStandard")].toString();
    // Marking a letter as read twice is allowed and must not fault; ok() would report it.
    ok(maryam, "SetReadFlag", {V(code)});
    EXPECT_EQ(ok(maryam, "GetInboxModel", {V(code)})[QStringLiteral("FirstViewDateTimeStandard")].toString(), firstView);

    // Another position's letter is not found, and a code that is no code is a bad argument.
    const Session reza = as(QStringLiteral("reza"));
    const auto [rezaInbox, rezaCount] = whole(reza, "GetInboxByFolder", {V(nullptr)});
    ASSERT_GT(rezaCount, 0);
    // A real code from reza's inbox, so the refusal depends on who asks and not on how the code
    // looks. Malformed codes are the loop's business and get a different fault.
    const QString foreign = items(rezaInbox)->at(0)[QStringLiteral("LetterCode")].toString();
    Outcome notMine = op(maryam, "SetReadFlag", {V(foreign)});
    ASSERT_TRUE(notMine.fault);
    EXPECT_TRUE(notMine.faultText().contains(QStringLiteral("Not found")));
    for (const V& bad : {V(""), V("1' OR '1'='1"), V(nullptr)}) {
        Outcome o = op(maryam, "GetInboxModel", {bad});
        ASSERT_TRUE(o.fault);
        EXPECT_TRUE(o.faultText().contains(QStringLiteral("Bad argument: letterCode"))) << o.faultText().toStdString();
    }
}

// One referral goes to two receivers, one with typed text and one with a drawing. The test follows
// it to the receiver's inbox, the sender's inbox, the letter's history and the reply addresses,
// and ends with receiver lists that must be refused.
TEST_F(OfficeOperations, ReferralReachesTheReceiverWithItsPenDrawing) {
    const Session ali = as(QStringLiteral("ali"));
    const Session sara = as(QStringLiteral("sara"));
    const auto [inbox, count] = whole(ali, "GetInboxByFolder", {V(nullptr)});
    ASSERT_GT(count, 0);
    const QString code = items(inbox)->at(0)[QStringLiteral("LetterCode")].toString();
    const int saraBefore = whole(sara, "GetInboxByFolder", {V(nullptr)}).second;

    // The encoded bytes are kept in jpeg and compared with the downloaded picture further down.
    // The server therefore has to store the drawing as it came; encoding it again would fail the
    // test even if the picture looked the same.
    QImage drawing(40, 20, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    drawing.save(&buffer, "JPG", 100);
    auto typed = rt::Object::create();
    typed->set(QStringLiteral("Code"), V(contact(sara)));
    typed->set(QStringLiteral("ReferText"), V(QStringLiteral("<p>لطفاً اقدام شود</p>")));
    typed->set(QStringLiteral("LetterReferTypeId"), V(1));
    typed->set(QStringLiteral("CopyTypeKind"), V("Original"));
    auto pen = rt::Object::create();
    pen->set(QStringLiteral("Code"), V(QStringLiteral("P-5")));
    pen->set(QStringLiteral("PenReferContent"), rt::net::makeBytes(jpeg));
    pen->set(QStringLiteral("CopyTypeKind"), V("Copy"));
    // The order of the receivers counts: the typed one comes first and the pen one second, and the
    // history is read from its end on that assumption.
    ok(ali, "SendLetterRefer", {codes({code}), V(rt::Array::of({V(typed), V(pen)})), V(false), V(false)});

    EXPECT_EQ(whole(sara, "GetInboxByFolder", {V(nullptr)}).second, saraBefore + 1);
    EXPECT_FALSE(column(whole(ali, "GetInboxByFolder", {V(nullptr)}).first, "LetterCode").contains(code))
        << "moving and sending takes the letter out of the sender's inbox";
    const auto [history, total] = whole(ali, "GetLetterRefer", {V(code)});
    // At least the referral that brought the letter to ali and the two just sent. With a total of
    // 3, the pen referral is at index 2 and the typed one at index 1.
    ASSERT_GE(total, 3);
    const V last = items(history)->at(total - 1);
    EXPECT_EQ(last[QStringLiteral("CopyTypeKind")].toString(), QStringLiteral("Copy"));
    EXPECT_EQ(last[QStringLiteral("ReferText")].toString(), QString());
    const auto picture = fetch(server->url(last[QStringLiteral("PenImageUrl")].toString()));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(*picture, jpeg);
    // The typed referral has no picture, just as the pen referral has no text, so neither
    // receiver's content has leaked into the other's row.
    EXPECT_EQ(items(history)->at(total - 2)[QStringLiteral("PenImageUrl")].toString(), QString());

    // The receiver's reply goes back to the sender; to all also to the other receiver.
    QString saraCode;
    const V saraInbox = whole(sara, "GetInboxByFolder", {V(nullptr)}).first;
    // Sara's row has a LetterCode of its own, so ali's code cannot be looked for in her inbox.
    // LetterId is what the two rows have in common.
    for (const V& row : items(saraInbox)->items())
        if (saraCode.isEmpty() && row[QStringLiteral("LetterId")].toNumber() == items(inbox)->at(0)[QStringLiteral("LetterId")].toNumber())
            saraCode = row[QStringLiteral("LetterCode")].toString();  // the newest: this referral, not an earlier copy
    ASSERT_FALSE(saraCode.isEmpty());
    EXPECT_EQ(column(ok(sara, "GeLetterReferReplyReceiver", {V(saraCode), V(false)}), "Code"), QStringList{contact(ali)});
    // The sender comes first, then the other receiver. Sara is one of the two receivers herself
    // but is left out of her own reply.
    EXPECT_EQ(column(ok(sara, "GeLetterReferReplyReceiver", {V(saraCode), V(true)}), "Code"), (QStringList{contact(ali), QStringLiteral("P-5")}));

    struct Bad {
        const char* what;
        V receivers;
    };
    auto unknown = rt::Object::create();
    unknown->set(QStringLiteral("Code"), V("P-99999"));
    auto notPicture = rt::Object::create();
    notPicture->set(QStringLiteral("Code"), V(contact(sara)));
    notPicture->set(QStringLiteral("PenReferContent"), rt::net::makeBytes(QByteArray("<script>")));
    // Each list is wrong in a single way, and the letter code sent with it is a valid one of
    // sara's. The picture case names a receiver that exists, so its content alone can cause the
    // refusal.
    for (const Bad& b : {Bad{"no receivers", V(rt::Array::of({}))}, Bad{"an unknown receiver", V(rt::Array::of({V(unknown)}))},
                         Bad{"a pen text that is no picture", V(rt::Array::of({V(notPicture)}))}}) {
        Outcome o = op(sara, "SendLetterRefer", {codes({saraCode}), b.receivers, V(true), V(false)});
        ASSERT_TRUE(o.fault) << b.what;
        EXPECT_TRUE(o.faultText().contains(QStringLiteral("Bad argument: receivers"))) << b.what;
    }
}

TEST_F(OfficeOperations, ArchivingFilesTheLetterAndMayTakeItOutOfTheBox) {
    const Session reza = as(QStringLiteral("reza"));
    const V archives = ok(reza, "GetArchiveList", {V(false)});
    QString closed, open;
    // The conditional picks which of the two variables is assigned. An archive with CanArchive
    // false goes to closed, another to open, and a later archive of the same kind replaces an
    // earlier one.
    for (const V& a : items(archives)->items())
        (a[QStringLiteral("CanArchive")].toBoolean() ? open : closed) = a[QStringLiteral("ArchiveId")].toString();
    ASSERT_FALSE(closed.isEmpty());
    // With the argument true the list leaves out an archive the position can see but may not file
    // into.
    EXPECT_FALSE(column(ok(reza, "GetArchiveList", {V(true)}), "ArchiveId").contains(closed));

    const auto [inbox, count] = whole(reza, "GetInboxByFolder", {V(nullptr)});
    ASSERT_GE(count, 2);
    const QString kept = items(inbox)->at(0)[QStringLiteral("LetterCode")].toString();
    const QString moved = items(inbox)->at(1)[QStringLiteral("LetterCode")].toString();
    // The refused call asks for the letter to be taken out of the inbox as well. The later check
    // that this letter is still there would fail if the server had moved it before refusing.
    Outcome refused = op(reza, "ArchiveLetterRefer", {V(closed.toInt()), codes({kept}), V(true)});
    ASSERT_TRUE(refused.fault);
    EXPECT_TRUE(refused.faultText().contains(QStringLiteral("Not allowed")));

    ok(reza, "ArchiveLetterRefer", {V(open.toInt()), codes({kept}), V(false)});
    // The last argument decides whether the letter leaves the inbox. Both letters end up in the
    // archive, but only this one must be gone from the box.
    ok(reza, "ArchiveLetterRefer", {V(open.toInt()), codes({moved}), V(true)});
    const QStringList filed = column(whole(reza, "GetArchiveInboxByFolder", {V(open.toInt())}).first, "LetterCode");
    EXPECT_TRUE(filed.contains(kept) && filed.contains(moved));
    const QStringList stillIn = column(whole(reza, "GetInboxByFolder", {V(nullptr)}).first, "LetterCode");
    EXPECT_TRUE(stillIn.contains(kept));
    EXPECT_FALSE(stillIn.contains(moved));

    // Personal archives are the position's own.
    const QString personal = column(ok(reza, "GetPersonalArchive"), "PersonalArchiveId").value(0);
    ok(reza, "PersonalArchiveLetterRefer", {V(personal.toInt()), codes({kept}), V(false)});
    // Equality and not just membership: the personal archive must hold this one letter and nothing
    // else, so no other test of the suite may file into it beforehand.
    EXPECT_EQ(column(whole(reza, "GetPersonalArchiveInboxByFolder", {V(personal.toInt())}).first, "LetterCode"), QStringList{kept});
    const Session ali = as(QStringLiteral("ali"));
    // The fault differs from the one for the closed archive. That archive is in reza's list and
    // merely not open to filing, which is Not allowed; another position's personal archive is Not
    // found.
    Outcome foreign = op(ali, "PersonalArchiveLetterRefer", {V(personal.toInt()), codes({kept}), V(false)});
    ASSERT_TRUE(foreign.fault);
    EXPECT_TRUE(foreign.faultText().contains(QStringLiteral("Not found")));

    // Deleting the row takes it out of every box of the position.
    ok(reza, "DeleteLetterRefer", {V("0"), codes({kept})});
    EXPECT_FALSE(column(whole(reza, "GetInboxByFolder", {V(nullptr)}).first, "LetterCode").contains(kept));
    EXPECT_FALSE(column(whole(reza, "GetArchiveInboxByFolder", {V(nullptr)}).first, "LetterCode").contains(kept));
}

// Signs one letter with a fast signature and leaves a second one alone. The second letter is the
// control: it must have no signature before, after and in spite of two refused attempts to sign
// it.
TEST_F(FastSignatures, ShowWhichSignatureTheLetterCarries) {
    const Session reza = as(QStringLiteral("reza"));
    const V fast = ok(reza, "GetEmployeePositionFastSignature");
    ASSERT_GT(items(fast)->length(), 0);
    // A fast signature is a command with an id of its own that points to a signature. The
    // command's id is what gets sent when signing; the signature's id is what the signed letter
    // must show.
    const V command = items(fast)->at(0);
    const QString signature = command[QStringLiteral("EmployeePositionSignatureId")].toString();
    QString signatureName;  // the name the signature picker shows for it
    const V signatures = ok(reza, "GetEmployeePositionSignature", {V(QString())});
    for (const V& sg : items(signatures)->items())
        if (sg[QStringLiteral("EmployeePositionSignatureId")].toString() == signature) signatureName = sg[QStringLiteral("Name")].toString();
    // The name comes from a separate operation, so comparing it with the letter's row checks the
    // server's lookup against a second source. An empty name would make that comparison worthless.
    ASSERT_FALSE(signatureName.isEmpty());
    const auto [inbox, count] = whole(reza, "GetInboxByFolder", {V(nullptr)});
    ASSERT_GE(count, 2);
    const QString signedCode = items(inbox)->at(0)[QStringLiteral("LetterCode")].toString();
    // The other letter is one that ali does not hold.
    const Session ali = as(QStringLiteral("ali"));
    QString otherCode;
    // GetInboxModel faults for a letter the position does not hold, which serves here as the test
    // of possession. Ali must not hold the letter, because his own valid command is used on it at
    // the end and has to fail because of the letter alone.
    for (const QString& code : column(inbox, "LetterCode"))
        if (code != signedCode && op(ali, "GetInboxModel", {V(code)}).fault) otherCode = code;
    ASSERT_FALSE(otherCode.isEmpty());
    const V unsignedRow = ok(reza, "GetInboxModel", {V(otherCode)});
    // Taken before anything is signed, so that a null found later means untouched.
    EXPECT_TRUE(unsignedRow[QStringLiteral("EmployeePositionSignatureId")].isNull());
    EXPECT_TRUE(unsignedRow[QStringLiteral("EmployeePositionSignatureName")].isNull());

    ok(reza, "EmployeePositionFastSignatures", {command[QStringLiteral("EmployeePositionFastSignatureId")], codes({signedCode})});
    const V row = ok(reza, "GetInboxModel", {V(signedCode)});
    EXPECT_EQ(row[QStringLiteral("EmployeePositionSignatureId")].toString(), signature);
    EXPECT_EQ(row[QStringLiteral("EmployeePositionSignatureName")].toString(), signatureName);
    EXPECT_FALSE(row[QStringLiteral("FirstViewDateTimeStandard")].isNull());  // signing reads it
    // The same row in the box list carries it too; the letter it was not used on does not.
    const V after = whole(reza, "GetInboxByFolder", {V(nullptr)}).first;
    for (const V& r : items(after)->items()) {
        const QString code = r[QStringLiteral("LetterCode")].toString();
        if (code == signedCode) {
            EXPECT_EQ(r[QStringLiteral("EmployeePositionSignatureId")].toString(), signature) << show(r).toStdString();
        }
        if (code == otherCode) {
            EXPECT_TRUE(r[QStringLiteral("EmployeePositionSignatureId")].isNull());
        }
    }

    // Another position's command, or a letter the position does not hold, is not found and signs nothing.
    const V aliFast = items(ok(ali, "GetEmployeePositionFastSignature"))->at(0)[QStringLiteral("EmployeePositionFastSignatureId")];
    // The letter is reza's own and valid, so the command is the sole reason for the refusal. The
    // next call turns this round: ali's own command with a letter he does not hold.
    Outcome foreignCommand = op(reza, "EmployeePositionFastSignatures", {aliFast, codes({otherCode})});
    ASSERT_TRUE(foreignCommand.fault);
    EXPECT_TRUE(foreignCommand.faultText().contains(QStringLiteral("Not found")));
    Outcome foreignLetter = op(ali, "EmployeePositionFastSignatures", {aliFast, codes({otherCode})});
    ASSERT_TRUE(foreignLetter.fault);
    EXPECT_TRUE(foreignLetter.faultText().contains(QStringLiteral("Not found")));
    // Checked after both refusals, because a fault alone would not show that nothing had been
    // written before it was raised.
    EXPECT_TRUE(ok(reza, "GetInboxModel", {V(otherCode)})[QStringLiteral("EmployeePositionSignatureId")].isNull());
}

// Takes a letter from draft to delivery. It is saved with a text page and an attachment, refused
// without addressees, sent, found in the addressee's inbox and in the sender's sent box, and
// finally closed to further saving. The same detail object is reused throughout, so the order of
// the changes made to it matters.
TEST_F(OfficeOperations, ASentLetterGetsANumberAndReachesItsAddressees) {
    const Session ali = as(QStringLiteral("ali"));
    const Session maryam = as(QStringLiteral("maryam"));
    auto receiver = rt::Object::create();
    receiver->set(QStringLiteral("Code"), V(contact(maryam)));
    receiver->set(QStringLiteral("CopyTypeKind"), V("Original"));
    auto letter = rt::Object::create();
    letter->set(QStringLiteral("Subject"), V(QStringLiteral("درخواست جلسه هماهنگی")));
    letter->set(QStringLiteral("ConfidentialTypeId"), V(1));
    letter->set(QStringLiteral("LetterCode"), V(nullptr));
    auto page = rt::Object::create();
    page->set(QStringLiteral("FileExtension"), V(".txt"));
    const QByteArray utf8 = QStringLiteral("سلام؛ لطفاً جلسه‌ای تنظیم شود.").toUtf8();
    // A text page is two length bytes, high byte first, followed by the UTF-8 text. A text of 300
    // bytes starts with 1 and 44, as 1 * 256 + 44 = 300. The length counts bytes, not characters,
    // which differ for Persian, and two bytes hold at most 65535. The first byte is made a
    // QByteArray so that the plus signs join bytes instead of adding numbers.
    page->set(QStringLiteral("FileImage"), rt::net::makeBytes(QByteArray(1, char(utf8.size() >> 8)) + char(utf8.size() & 0xff) + utf8));
    auto attachment = rt::Object::create();
    // Id 0 goes with an attachment the server does not have yet. Once stored it has an id of its
    // own, and the stored row is what gets sent back later.
    attachment->set(QStringLiteral("LetterAttachmentId"), V(0));
    attachment->set(QStringLiteral("FileName"), V("plan"));
    attachment->set(QStringLiteral("FileExtension"), V(".txt"));
    attachment->set(QStringLiteral("FileImage"), rt::net::makeBytes(QByteArray("agenda")));
    auto detail = rt::Object::create();
    detail->set(QStringLiteral("Letter"), V(letter));
    detail->set(QStringLiteral("FirstReceiver"), V(rt::Array::of({V(receiver)})));
    detail->set(QStringLiteral("Bodies"), V(rt::Array::of({V(page)})));
    detail->set(QStringLiteral("Attachments"), V(rt::Array::of({V(attachment)})));
    // The flag for relations is set although the detail has no list of relations; saving has to
    // cope with that.
    for (const char* sync : {"SyncFirstReceiver", "SyncBodies", "SyncAttachments", "SyncRelations"}) detail->set(QString::fromLatin1(sync), V(true));

    const V saved = ok(ali, "SaveLetter", {V(detail), V(false), V(true)});
    const QString code = saved[QStringLiteral("Letter")][QStringLiteral("LetterCode")].toString();
    // Saving alone gives no number. The number appears once the letter is sent.
    EXPECT_TRUE(saved[QStringLiteral("Letter")][QStringLiteral("LetterNumber")].isNull());
    EXPECT_TRUE(column(whole(ali, "GetDraftInboxByFolder", {V(nullptr)}).first, "LetterCode").contains(code));
    EXPECT_EQ(show(saved[QStringLiteral("Bodies")].as<rt::Array>()->at(0)[QStringLiteral("FileImage")]),
              show(page->get(QStringLiteral("FileImage"))));
    const V atts = ok(ali, "GetLetterAttach", {V(code)});
    ASSERT_EQ(items(atts)->length(), 1);
    EXPECT_EQ(fetch(server->url(items(atts)->at(0)[QStringLiteral("DownloadUrl")].toString())).value_or(QByteArray()), QByteArray("agenda"));

    // Sending without addressees is refused and changes nothing.
    auto none = rt::Object::create();
    // Copies the fields, not the objects behind them. Giving this copy an empty receiver list
    // leaves the receivers in detail as they were, while the letter object is shared by both.
    for (const QString& k : detail->keys()) none->set(k, detail->get(k));
    // From here on both details name the stored draft. If the code stayed null, the calls below
    // would not refer to the letter saved above.
    letter->set(QStringLiteral("LetterCode"), V(code));
    none->set(QStringLiteral("FirstReceiver"), V(rt::Array::of({})));
    Outcome refused = op(ali, "SendLetter", {V(none), V(false), V(false)});
    ASSERT_TRUE(refused.fault);
    EXPECT_TRUE(refused.faultText().contains(QStringLiteral("Bad argument: letter.FirstReceiver")));
    EXPECT_TRUE(column(whole(ali, "GetDraftInboxByFolder", {V(nullptr)}).first, "LetterCode").contains(code));

    // The attachment goes back as the row the server returned, with its stored id, in place of the
    // original with id 0 and its content. After sending there must still be one attachment,
    // neither dropped nor doubled.
    detail->set(QStringLiteral("Attachments"), V(rt::Array::of({items(atts)->at(0)})));
    const V sent = ok(ali, "SendLetter", {V(detail), V(false), V(false)});
    const QString number = sent[QStringLiteral("Letter")][QStringLiteral("LetterNumber")].toString();
    // Four digits, then two more groups of digits of any length, parted by slashes: 1403/2/57
    // fits, 1403/57 does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d+/\\d+$")).match(number).hasMatch()) << number.toStdString();
    EXPECT_EQ(items(ok(ali, "GetLetterAttach", {V(code)}))->length(), 1) << "a kept attachment stays";
    EXPECT_FALSE(column(whole(ali, "GetDraftInboxByFolder", {V(nullptr)}).first, "LetterCode").contains(code));
    const V received = whole(maryam, "GetInboxByFolder", {V(nullptr)}).first;
    QString maryamCode;
    // The number identifies the letter here, because maryam's row has a different LetterCode from
    // the draft.
    for (const V& row : items(received)->items())
        if (row[QStringLiteral("LetterNumber")].toString() == number) maryamCode = row[QStringLiteral("LetterCode")].toString();
    ASSERT_FALSE(maryamCode.isEmpty()) << "the addressee has the letter";
    // The sender's sent box and the receiver's inbox show the same referral under the same code.
    EXPECT_TRUE(column(whole(ali, "GetSentInboxByFolder", {V(nullptr)}).first, "LetterCode").contains(maryamCode));

    // A sent letter is no longer a draft to save, for its writer or anyone else.
    Outcome again = op(ali, "SaveLetter", {V(detail), V(false), V(false)});
    ASSERT_TRUE(again.fault);
    EXPECT_TRUE(again.faultText().contains(QStringLiteral("Not allowed")));
    // Changes the letter inside detail as well, since detail refers to this object. Maryam holds
    // the letter under this code, so the answer is Not allowed and not Not found.
    letter->set(QStringLiteral("LetterCode"), V(maryamCode));
    Outcome notHers = op(maryam, "SaveLetter", {V(detail), V(false), V(false)});
    ASSERT_TRUE(notHers.fault);
    EXPECT_TRUE(notHers.faultText().contains(QStringLiteral("Not allowed")));
}

// The extension ends up in the path of the stored file, while the name is only handed back. That
// is why odd extensions are refused but an equally odd name is accepted.
TEST_F(OfficeOperations, AttachmentsAreStoredUnderTheServersOwnNames) {
    const Session ali = as(QStringLiteral("ali"));
    const QString code = draft(ali, QStringLiteral("نامه با پیوست"));
    const int before = items(ok(ali, "GetLetterAttach", {V(code)}))->length();
    // Slashes at the start, a slash in the middle, no extension at all, and one of sixteen letters
    // after the dot.
    for (const char* ext : {"/../../office.sqlite", ".p/ng", "", ".averyverylongone"}) {
        Outcome o = op(ali, "AddLetterAttach", {V(code), file("x", ext, "data")});
        ASSERT_TRUE(o.fault) << ext;
        EXPECT_TRUE(o.faultText().contains(QStringLiteral("Bad argument: file"))) << ext;
    }
    // The extension is sent in capitals and must come back in lower case in the download path,
    // whose file name consists of digits chosen by the server.
    ok(ali, "AddLetterAttach", {V(code), file("../../etc/passwd", ".PNG", "png bytes")});
    const V list = ok(ali, "GetLetterAttach", {V(code)});
    ASSERT_EQ(items(list)->length(), before + 1);
    // A new attachment is added at the end, so the old length is its index.
    const V added = items(list)->at(before);
    EXPECT_EQ(added[QStringLiteral("FileName")].toString(), QStringLiteral("../../etc/passwd")) << "the name is only a label";
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^/files/attachments/\\d+\\.png$")).match(added[QStringLiteral("DownloadUrl")].toString()).hasMatch());
    EXPECT_TRUE(added[QStringLiteral("CanDelete")].toBoolean());

    // Removing an attachment that does not exist answers true like a successful removal, so a
    // client may repeat the call without harm.
    for (int id : {-3, 999999}) EXPECT_EQ(show(ok(ali, "RemoveLetterAttach", {V(code), V(id)})), QStringLiteral("true"));
    ok(ali, "RemoveLetterAttach", {V(code), added[QStringLiteral("LetterAttachmentId")]});
    EXPECT_EQ(items(ok(ali, "GetLetterAttach", {V(code)}))->length(), before);
    EXPECT_FALSE(fetch(server->url(added[QStringLiteral("DownloadUrl")].toString())).has_value()) << "its file is gone too";
}

// Probes both sides of the limit with a difference of one byte. The limit applies to the decoded
// content, not to the request that carries it.
TEST_F(OfficeOperations, TheLargestAttachmentAllowedTravelsAndNoLarger) {
    const Session ali = as(QStringLiteral("ali"));
    const QString code = draft(ali, QStringLiteral("گزارش تصویری بازدید"));
    // 10,485,760 bytes become 13,981,016 characters of base64, four for every three bytes begun.
    // The server's limit on whole requests has to stay above that, or the largest attachment
    // allowed could never arrive.
    const qint64 largest = 10LL * 1024 * 1024;
    // Posted as any client would, without the runtime's encoder: 14 MB of base64 each.
    auto attach = [&](qint64 size) {
        return postRaw(*server, envelope(R"(<AddLetterAttach xmlns="http://tempuri.org/"><ticket>)" + ali.ticket.toUtf8() +
                                         "</ticket><employeePositionId>" + ali.position.toUtf8() + "</employeePositionId><letterCode>" +
                                         code.toUtf8() + "</letterCode><file><Content>" + QByteArray(size, 'x').toBase64() +
                                         "</Content><Name>scan</Name><Extension>.jpg</Extension></file></AddLetterAttach>"));
    };
    EXPECT_EQ(attach(largest).status, 200);
    // The status is 500 with the operation's own fault and not 413, so the request was read and
    // the refusal concerns the file.
    const RawReply larger = attach(largest + 1);
    EXPECT_EQ(larger.status, 500);
    EXPECT_TRUE(larger.body.contains("Bad argument: file")) << larger.body.left(300).toStdString();
    const V list = ok(ali, "GetLetterAttach", {V(code)});
    // The draft is new, so one entry means that the larger file left nothing behind.
    ASSERT_EQ(items(list)->length(), 1);
    EXPECT_EQ(items(list)->at(0)[QStringLiteral("FileLength")].toNumber(), double(largest));
}

TEST_F(OfficeOperations, RemindersKeepTheirWallClockTimeAndChange) {
    const Session sara = as(QStringLiteral("sara"));
    // Uses itemCount, so the result does not depend on how many rows fit on the page of 100. The
    // last argument chooses between open reminders and those marked as done.
    auto count = [&](bool final) {
        return int(ok(sara, "GetEmployeePositionReminder", {V(0), V(100), V(final)})[QStringLiteral("itemCount")].toNumber());
    };
    const int open = count(false);
    // The form sends 14:30 on a day as that day's 14:30 UTC; the server keeps 14:30 of its own clock.
    const QDateTime chosen(QDate::currentDate().addDays(3), QTime(14, 30), Qt::UTC);
    const V receivers = ok(sara, "ReminderEmployeePosition", {V("")});
    ASSERT_EQ(column(receivers, "Code").value(0), contact(sara)) << "the calling position comes first";
    ok(sara, "AddReminder", {V(nullptr), V(QStringLiteral("تماس با پیمانکار")), rt::net::makeDate(double(chosen.toMSecsSinceEpoch())),
                             codes({contact(sara)})});
    ASSERT_EQ(count(false), open + 1);
    const V page = ok(sara, "GetEmployeePositionReminder", {V(0), V(100), V(false)})[QStringLiteral("GetEmployeePositionReminderResult")];
    V mine;
    for (const V& r : items(page)->items())
        if (r[QStringLiteral("NotifyText")].toString() == QStringLiteral("تماس با پیمانکار")) mine = r;
    ASSERT_FALSE(mine.isNullish());
    // The moment is converted to the test's local time zone, which must be the server's as well.
    // At UTC+3:30 a reminder chosen for 14:30 has to be stored as the moment 11:00 UTC; kept
    // unconverted, it would read 18:00 here.
    const QDateTime fire = QDateTime::fromMSecsSinceEpoch(qint64(rt::net::dateTimeOf(mine[QStringLiteral("FireDate")]).value_or(0)));
    EXPECT_EQ(fire.time(), QTime(14, 30));
    EXPECT_EQ(fire.date(), chosen.date());
    EXPECT_TRUE(mine[QStringLiteral("LetterCode")].isNull());

    const V id = mine[QStringLiteral("NotifyId")];
    // Comes after the checks of the fire time, since it changes that time. A delay of 4 hours is
    // accepted, while the table below has 0 refused.
    ok(sara, "ChangeReminderFireDateTime", {id, V(4)});
    ok(sara, "ChangeReminderStatus", {id, V(true)});
    // Marking the reminder as done takes it off the open list, so the count is back at its
    // starting value before the reminder is deleted.
    EXPECT_EQ(count(false), open);
    ok(sara, "DeleteReminder", {id});
    const Session ali = as(QStringLiteral("ali"));
    // Each entry holds an operation, its arguments after ticket and position, and the fault
    // expected. The id in the first one is the reminder sara has just deleted, so the second
    // deletion must be refused, unlike the removal of a missing attachment.
    for (const auto& [name, args, fault] :
         {std::tuple{"DeleteReminder", rt::Args{id}, "Not found"}, std::tuple{"ChangeReminderFireDateTime", rt::Args{V(1), V(0)}, "Bad argument: delayHours"},
          std::tuple{"AddReminder", rt::Args{V(nullptr), V("x"), rt::net::makeDate(0), codes({})}, "Bad argument: receiverCodes"}}) {
        Outcome o = op(ali, name, args);
        ASSERT_TRUE(o.fault) << name;
        EXPECT_TRUE(o.faultText().contains(QString::fromLatin1(fault))) << name << ": " << o.faultText().toStdString();
    }
}

TEST_F(OfficeOperations, SearchesFindWhatThePositionCanSee) {
    const Session ali = as(QStringLiteral("ali"));
    const auto [inbox, count] = whole(ali, "GetInboxByFolder", {V(nullptr)});
    ASSERT_GT(count, 0);
    const QString subject = items(inbox)->at(0)[QStringLiteral("Subject")].toString();
    // Searches for the first eight characters and expects the full subject among the results, so
    // part of a subject has to be enough for a match.
    const V found = ok(ali, "AdvancedStringSearchInbox", {V(0), V(50), V(subject.left(8))});
    EXPECT_TRUE(column(found[QStringLiteral("AdvancedStringSearchInboxResult")], "Subject").contains(subject));
    // Pattern characters are taken literally.
    EXPECT_EQ(ok(ali, "AdvancedStringSearchInbox", {V(0), V(50), V("%")})[QStringLiteral("itemCount")].toNumber(), 0);

    auto query = rt::Object::create();
    query->set(QStringLiteral("LetterType"), V("External"));
    query->set(QStringLiteral("ReferCopyType"), V("None"));
    // Size 0 brings all matches at once, so the loop below checks the full result and not just its
    // first page. The count is asserted first because the loop would pass on an empty list.
    const V external = ok(ali, "AdvancedSearchInbox", {V(0), V(0), V(query)});
    ASSERT_GT(external[QStringLiteral("itemCount")].toNumber(), 0);
    for (const QString& kind : column(external[QStringLiteral("AdvancedSearchInboxResult")], "InOutTypeKind"))
        EXPECT_EQ(kind, QStringLiteral("External"));
    // The same query with a single field changed. The fault names the field inside the object, and
    // an unknown word is neither ignored nor answered with an empty result.
    query->set(QStringLiteral("LetterType"), V("Sideways"));
    Outcome bad = op(ali, "AdvancedSearchInbox", {V(0), V(4), V(query)});
    ASSERT_TRUE(bad.fault);
    EXPECT_TRUE(bad.faultText().contains(QStringLiteral("Bad argument: query.LetterType")));
}

// A request only starts a job and returns its id. The client then asks for the status until there
// is a Url, and until then it gets a percentage.
TEST_F(OfficeOperations, ALetterBodyIsRenderedToAPdfOverSeveralPolls) {
    const Session ali = as(QStringLiteral("ali"));
    const QString code = items(whole(ali, "GetInboxByFolder", {V(nullptr)}).first)->at(0)[QStringLiteral("LetterCode")].toString();
    const QString job = ok(ali, "RequestLetterBody", {V(code)}).toString();
    ASSERT_FALSE(job.isEmpty());
    QList<double> progress;
    QString url;
    // The limit of ten polls keeps a job that never finishes from hanging the test. In that case
    // the url stays empty and fetching the PDF fails.
    for (int poll = 0; poll < 10 && url.isEmpty(); ++poll) {
        const V status = ok(ali, "GetLetterBodyRequestStatus", {V(job)});
        ASSERT_TRUE(status[QStringLiteral("Error")].isNull());
        if (status[QStringLiteral("Url")].isNull()) progress << status[QStringLiteral("Percent")].toNumber();
        else url = status[QStringLiteral("Url")].toString();
    }
    ASSERT_GE(progress.size(), 3);
    // Sorted alone is not enough: 10, 10, 10 is sorted but shows no progress. Equal neighbours are
    // fine as long as the last value is above the first.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()) && progress.front() < progress.back());
    const auto pdf = fetch(server->url(url));
    ASSERT_TRUE(pdf.has_value());
    EXPECT_TRUE(pdf->startsWith("%PDF"));
    EXPECT_TRUE(pdf->contains("NotoSansArabic")) << "the letter's Persian text is set in a font that has its letters";

    const Session maryam = as(QStringLiteral("maryam"));
    // The first id is a real job, but ali's. All three are answered with a status whose Error is
    // filled in and not with a fault, which ok() would report, and no Url is given away.
    for (const V& id : {V(job), V("00000000-0000-0000-0000-000000000000"), V("not a job")}) {
        const V status = ok(maryam, "GetLetterBodyRequestStatus", {id});
        EXPECT_FALSE(status[QStringLiteral("Error")].toString().isEmpty()) << "another position's or an unknown job: " << show(id).toStdString();
        EXPECT_TRUE(status[QStringLiteral("Url")].isNull());
    }
}

TEST_F(OfficeOperations, WhatClientsChangeOutlivesARestart) {
    const Session reza = as(QStringLiteral("reza"));
    const V row = items(whole(reza, "GetInboxByFolder", {V(nullptr)}).first)->at(0);
    const QString code = row[QStringLiteral("LetterCode")].toString();
    const bool flagged = row[QStringLiteral("IsFlagged")].toBoolean();
    // Writes the opposite of the present flag, so the value found after the restart cannot be one
    // that was there before the change.
    ok(reza, "SetLetterReferFlag", {V(code), V(!flagged)});
    ok(reza, "AddLetterResponse", {V(code), V(QStringLiteral("یادداشت پس از راه‌اندازی دوباره"))});

    ASSERT_TRUE(server->restart());
    // The calls of the fixture go through ws, so it has to be connected again before the next one.
    // The session is kept on purpose: signing in again would hide a ticket lost in the restart.
    ws = connectedService(*server);
    ASSERT_TRUE(ws->ready());
    const V after = ok(reza, "GetInboxModel", {V(code)});
    EXPECT_EQ(after[QStringLiteral("IsFlagged")].toBoolean(), !flagged) << "the ticket and the flag survived";
    EXPECT_TRUE(column(after[QStringLiteral("Response")], "Text").contains(QStringLiteral("یادداشت پس از راه‌اندازی دوباره")));
}

TEST_F(OfficeOperations, PickerListsPutTheDefaultFirst) {
    const Session maryam = as(QStringLiteral("maryam"));
    // value(0) gives an empty string for an empty list, so a picker without entries fails the
    // comparison instead of ending the test with an access out of range.
    EXPECT_EQ(column(ok(maryam, "GetLetterSenderContact", {V("")}), "Code").value(0), contact(maryam));
    EXPECT_EQ(column(ok(maryam, "GetEmployeePositionSignature", {V("")}), "EmployeePositionIdOwner").value(0), maryam.position);
    EXPECT_EQ(column(ok(maryam, "GetConfidentialTypeList"), "ConfidentialTypeId").mid(0, 2), (QStringList{"1", "2"}));
    EXPECT_EQ(column(ok(maryam, "GetLetterReferSendType"), "LetterReferSendTypeId").value(0), QStringLiteral("0"));
    // Contacts come under their department's heading row, which has no code.
    const V people = ok(maryam, "GetReferReceiverContact", {V("")});
    // The next two checks read indexes 0 and 1, so two rows are the least that will do.
    ASSERT_GT(items(people)->length(), 1);
    EXPECT_TRUE(items(people)->at(0)[QStringLiteral("Code")].isNull());
    EXPECT_FALSE(items(people)->at(1)[QStringLiteral("Code")].isNull());
    // A template's picture comes as PNG bytes.
    const QString templ = column(ok(maryam, "GetLetterTemplate", {V("")}), "LetterTemplateId").value(0);
    const V file = ok(maryam, "GetLetterTemplateFile", {V(templ.toInt())});
    // Byte 0x89 followed by the letters PNG opens a PNG file. The hexadecimal escape ends before
    // the P because P is not a hexadecimal digit.
    EXPECT_TRUE(rt::net::bytesOf(file[QStringLiteral("Content")]).value_or(QByteArray()).startsWith("\x89PNG"));
}

TEST_F(OfficeOperations, ATextPageHoldsTheWholeTextWithItsLength) {
    const Session ali = as(QStringLiteral("ali"));
    const V row = items(whole(ali, "GetInboxByFolder", {V(nullptr)}).first)->at(0);
    const V detail = ok(ali, "GetLetterDetail", {row[QStringLiteral("LetterCode")]});
    const QByteArray page = rt::net::bytesOf(items(detail[QStringLiteral("Bodies")])->at(0)[QStringLiteral("FileImage")]).value_or(QByteArray());
    ASSERT_GE(page.size(), 2);
    // The casts are needed because char may be signed: a length byte of 200 would otherwise count
    // as -56 and spoil the sum. The bytes 1 and 44 give 300, so such a page is 302 bytes long in
    // all.
    const int length = (uchar(page[0]) << 8) | uchar(page[1]);
    EXPECT_EQ(length, page.size() - 2);
    // The demo letters' text ends with the full stop of its last paragraph, last letter included.
    EXPECT_TRUE(QString::fromUtf8(page.mid(2)).endsWith(QLatin1Char('.'))) << page.mid(2).toStdString();
}
