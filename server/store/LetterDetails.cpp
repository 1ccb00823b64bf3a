/*
 * Reads a letter and its related rows from the store and turns them into wire records. detail
 * gathers the whole answer: the letter's own fields, its pages, two lists of receivers and the
 * attachments, for which it calls attachments. Text pages are stored as a two-byte length followed
 * by UTF-8; textPage writes that form and fromTextPage reads it, so the two must change together.
 * Letters without stored pages fall back on the text kept in the letters row, both in text and in
 * detail. The code shown only runs SELECT statements.
 */
#include "LetterDetails.h"

#include <QUuid>

#include "handlers/HandlerKit.h"

namespace office {

namespace {

using K = HandlerKit;

// Keeps a missing reference apart from an id of 0: NULL goes out as nil, not as a number.
WireValue idOrNil(const QVariant& v) { return v.isNull() ? WireValue::nil() : WireValue::integer(v.toLongLong()); }

}  // namespace

// True only while the letter is a draft and the given position created it. An unknown letter id
// finds no row and so gives false.
bool LetterDetails::isWritersDraft(OfficeStore& store, qint64 letterId, qint64 position) {
    auto s = store.prepare("SELECT 1 FROM letters WHERE id = ?1 AND is_draft = 1 AND creator_position_id = ?2");
    s.bind(1, letterId).bind(2, position);
    return s.step();
}

WireValue LetterDetails::attachments(OfficeStore& store, qint64 letterId, qint64 viewer) {
    // The LEFT JOIN keeps attachments whose creator has no position row. Joining strings with NULL
    // gives NULL in SQL, so IFNULL turns the missing name into an empty text.
    auto s = store.prepare(
        "SELECT a.id, a.name, a.extension, a.path, a.size, a.created_ms, a.creator_position_id, "
        "IFNULL(p.person_name || ' - ' || p.title, '') FROM attachments a LEFT JOIN positions p ON p.id = a.creator_position_id "
        "WHERE a.letter_id = ?1 ORDER BY a.id");
    s.bind(1, letterId);
    // Asked once before the loop, since the answer depends on the letter and the viewer and not on
    // the single attachment.
    const bool changeable = isWritersDraft(store, letterId, viewer);
    WireValue list = WireValue::list();
    while (s.step()) {
        // Lower case is for the comparison only, so ".PNG" counts as a picture while FileExtension
        // still goes out as stored. The stored extension has to include its dot to match.
        const QString ext = s.text(2).toLower();
        const bool picture = ext == QLatin1String(".png") || ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg");
        WireValue a = WireValue::record();
        // A picture serves as its own thumbnail: both addresses are the same stored path. Other
        // files get an empty thumbnail address.
        a.set(QStringLiteral("CreateTimeStandard"), WireValue::text(K::solarDateTime(s.integer(5))))
            .set(QStringLiteral("EmployeePositionNameCreator"), WireValue::text(s.text(7)))
            .set(QStringLiteral("ThumbnailDownloadUrl"), WireValue::text(picture ? s.text(3) : QString()))
            .set(QStringLiteral("CanDelete"), WireValue::boolean(changeable))
            .set(QStringLiteral("DownloadUrl"), WireValue::text(s.text(3)))
            .set(QStringLiteral("FileExtension"), WireValue::text(s.text(2)))
            .set(QStringLiteral("FileLength"), WireValue::integer(s.integer(4)))
            .set(QStringLiteral("FileName"), WireValue::text(s.text(1)))
            .set(QStringLiteral("LetterAttachmentId"), WireValue::integer(s.integer(0)))
            .set(QStringLiteral("LetterId"), WireValue::integer(letterId));
        list.append(a);
    }
    return list;
}

namespace {

// Shared by both receiver lists of detail, so their entries have the same shape. The position goes
// out twice, as text in ContactPositionId and as a number in EmployeePositionId. Id is 0 for every
// entry, so it cannot tell two receivers apart.
WireValue receiver(qint64 position, const QString& name, const QString& copyType, qint64 letterId) {
    WireValue r = WireValue::record();
    r.set(QStringLiteral("Code"), WireValue::text(K::contactCode(position)))
        .set(QStringLiteral("ContactName"), WireValue::text(name))
        .set(QStringLiteral("ContactPositionId"), WireValue::text(QString::number(position)))
        .set(QStringLiteral("CopyTypeKind"), WireValue::text(copyType))
        .set(QStringLiteral("EmployeePositionId"), WireValue::integer(position))
        .set(QStringLiteral("HideAttachment"), WireValue::boolean(false))
        .set(QStringLiteral("Id"), WireValue::integer(0))
        .set(QStringLiteral("IsConfidential"), WireValue::boolean(false))
        .set(QStringLiteral("LetterId"), WireValue::integer(letterId))
        .set(QStringLiteral("LetterReferSendTypeId"), WireValue::integer(0))
        .set(QStringLiteral("LetterReferSendTypeName"), WireValue::text(QString::fromUtf16(u"عادی")))
        .set(QStringLiteral("PenTypeKind"), WireValue::text(QStringLiteral("None")))
        .set(QStringLiteral("ReferText"), WireValue::text(QString()));
    return r;
}

}  // namespace

// Packs a text as one page: its length in UTF-8 bytes, high byte first, then the bytes. Text
// beyond what two bytes can count is cut off without notice to the caller.
QByteArray LetterDetails::textPage(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    // 65535 is the largest length two bytes can hold. Byte 65535 would be the first one dropped;
    // if it continues a character (bits 10xxxxxx), the cut moves back to that character's first
    // byte. With 40000 two-byte letters that byte is the second half of a letter, so the cut lands
    // on 65534 and 32767 letters remain.
    if (utf8.size() > 65535) {
        // Cut where a character starts, never inside one.
        qsizetype cut = 65535;
        while (cut > 0 && (uchar(utf8[cut]) & 0xC0) == 0x80) --cut;
        utf8.truncate(cut);
    }
    QByteArray page;
    // The length is taken after the cut, so it matches the bytes that follow: 300 bytes give 0x01
    // 0x2C.
    page.append(char((utf8.size() >> 8) & 0xFF)).append(char(utf8.size() & 0xFF)).append(utf8);
    return page;
}

// Reverses textPage. Content too short to hold a length gives an empty string.
QString LetterDetails::fromTextPage(const QByteArray& page) {
    if (page.size() < 2) return {};
    // char may be signed, so without the casts a byte of 0x80 or more would turn negative and
    // spoil the length.
    const int n = (uchar(page[0]) << 8) | uchar(page[1]);
    // mid stops at the end of the data, so a length larger than the content yields what is there;
    // bytes past the stated length are ignored.
    return QString::fromUtf8(page.mid(2, n));
}

// The letter's plain text, with its text pages in id order and a blank line between them. The text
// of the letters row is used when there is no ".txt" page, even if the letter has picture pages;
// an unknown letter gives an empty string.
QString LetterDetails::text(OfficeStore& store, qint64 letterId) {
    auto s = store.prepare("SELECT content FROM letter_bodies WHERE letter_id = ?1 AND extension = '.txt' ORDER BY id");
    s.bind(1, letterId);
    QStringList pages;
    while (s.step()) pages.append(fromTextPage(s.value(0).toByteArray()));
    // Tests the number of pages and not their text, so a stored but empty page still keeps the
    // older text from being used.
    if (!pages.isEmpty()) return pages.join(QStringLiteral("\n\n"));
    auto l = store.prepare("SELECT body_text FROM letters WHERE id = ?1");
    l.bind(1, letterId);
    return l.step() ? l.text(0) : QString();
}

// referral only feeds LetterCode and viewer only decides CanDelete on the attachments; neither
// limits which letter may be read.
WireValue LetterDetails::detail(OfficeStore& store, qint64 letterId, qint64 referral, qint64 viewer) {
    // Columns are read below by their position, 0 for the subject to 20 for the body text, so a
    // new one belongs at the end. COALESCE makes the creator the sender when none is set. The
    // creator's position is an inner join: without that row the letter counts as not found. The
    // other joins are optional and leave NULL.
    auto s = store.prepare(
        "SELECT l.subject, l.number, l.letter_date_ms, l.created_ms, l.creator_position_id, l.letter_type, l.confidential_type_id, "
        "l.is_draft, l.secretariat_format_id, f.name, l.signature_id, sg.person_name || ' - ' || sg.title, l.case_folder_id, "
        "cf.name, COALESCE(l.sender_position_id, l.creator_position_id), snd.person_name || ' - ' || snd.title, l.template_id, "
        "l.is_urgent, l.draft_type, cp.person_name || ' - ' || cp.title, l.body_text "
        "FROM letters l JOIN positions cp ON cp.id = l.creator_position_id "
        "LEFT JOIN secretariat_formats f ON f.id = l.secretariat_format_id LEFT JOIN signatures sig ON sig.id = l.signature_id "
        "LEFT JOIN positions sg ON sg.id = sig.position_id LEFT JOIN case_folders cf ON cf.id = l.case_folder_id "
        "LEFT JOIN positions snd ON snd.id = COALESCE(l.sender_position_id, l.creator_position_id) WHERE l.id = ?1");
    s.bind(1, letterId);
    // The code below reads the row without another check, so it relies on notFound not returning.
    if (!s.step()) K::notFound(QStringLiteral("letter"));
    const bool draft = s.integer(7) != 0;
    // Kept as a QVariant, whose toLongLong makes 0 of NULL.
    const QVariant dateMs = s.value(2);
    WireValue letter = WireValue::record();
    // A draft has no LetterDateStandard, though LetterDate is filled in either way, and IsLock is
    // simply the opposite of draft. Optional ids and names go out as nil when NULL, except the
    // secretariat format, whose id becomes 0. LetterTypeId is 1 for "External" and 3 for any other
    // type. HasAttachment starts as false and gets its real value once the attachments are read.
    letter.set(QStringLiteral("LetterDateStandard"), draft ? WireValue::nil() : WireValue::text(K::solarDate(dateMs.toLongLong())))
        .set(QStringLiteral("ConfidentialTypeId"), WireValue::integer(s.integer(6)))
        .set(QStringLiteral("ConfidentialTypeName"),
             WireValue::text(s.integer(6) == 2 ? QString::fromUtf16(u"محرمانه") : QString::fromUtf16(u"عادی")))
        .set(QStringLiteral("ContactNameSender"), WireValue::text(s.text(15)))
        .set(QStringLiteral("LetterSenderCode"), WireValue::text(K::contactCode(s.integer(14))))
        .set(QStringLiteral("CreateDate"), WireValue::dateTime(K::local(s.integer(3))))
        .set(QStringLiteral("CreateDateStandard"), WireValue::text(K::solarDate(s.integer(3))))
        .set(QStringLiteral("EmployeePositionIdCreator"), WireValue::integer(s.integer(4)))
        .set(QStringLiteral("EmployeePositionNameCreator"), WireValue::text(s.text(19)))
        .set(QStringLiteral("EmployeePositionNameSender"), WireValue::text(s.text(15)))
        .set(QStringLiteral("EmployeePositionSignatureId"), idOrNil(s.value(10)))
        .set(QStringLiteral("EmployeePositionSignerName"), s.value(11).isNull() ? WireValue::nil() : WireValue::text(s.text(11)))
        .set(QStringLiteral("HasAttachment"), WireValue::boolean(false))
        .set(QStringLiteral("SecretariatToSecretariatFormatId"), WireValue::integer(s.value(8).toLongLong()))
        .set(QStringLiteral("SecretariatToSecretariatFormatName"), WireValue::text(s.text(9)))
        .set(QStringLiteral("IsCancelled"), WireValue::boolean(false))
        .set(QStringLiteral("IsExpired"), WireValue::boolean(false))
        .set(QStringLiteral("IsLock"), WireValue::boolean(!draft))
        .set(QStringLiteral("IsPersonal"), WireValue::boolean(false))
        .set(QStringLiteral("IsUrgent"), WireValue::boolean(s.integer(17) != 0))
        .set(QStringLiteral("LetterDate"), WireValue::dateTime(K::local(dateMs.toLongLong())))
        .set(QStringLiteral("LetterDraftTypeKind"), WireValue::text(s.text(18)))
        .set(QStringLiteral("LetterFolderId"), idOrNil(s.value(12)))
        .set(QStringLiteral("LetterFolderName"), s.value(13).isNull() ? WireValue::nil() : WireValue::text(s.text(13)))
        .set(QStringLiteral("LetterId"), WireValue::integer(letterId))
        .set(QStringLiteral("LetterNumber"), s.value(1).isNull() ? WireValue::nil() : WireValue::text(s.text(1)))
        .set(QStringLiteral("LetterTemplateId"), idOrNil(s.value(16)))
        .set(QStringLiteral("LetterTypeId"), WireValue::integer(s.text(5) == QLatin1String("External") ? 1 : 3))
        .set(QStringLiteral("ReplyToCreator"), WireValue::boolean(false))
        .set(QStringLiteral("Subject"), WireValue::text(s.text(0)))
        .set(QStringLiteral("LetterCode"), WireValue::text(K::letterCode(referral)));
    const QString bodyText = s.text(20);

    WireValue bodies = WireValue::list();
    // Pages follow their ids, the same order that text joins them in.
    auto b = store.prepare("SELECT id, extension, content, file_name, created_ms, row_guid FROM letter_bodies WHERE letter_id = ?1 ORDER BY id");
    b.bind(1, letterId);
    while (b.step()) {
        WireValue page = WireValue::record();
        // Only ".txt" is sent as Text; any other extension counts as Image. FileImage carries the
        // content as stored, so a text page keeps its length prefix and the receiver has to strip
        // it.
        page.set(QStringLiteral("ContentKind"), WireValue::text(b.text(1) == QLatin1String(".txt") ? QStringLiteral("Text") : QStringLiteral("Image")))
            .set(QStringLiteral("CreaeTime"), WireValue::dateTime(K::local(b.integer(4))))
            .set(QStringLiteral("FileExtension"), WireValue::text(b.text(1)))
            .set(QStringLiteral("FileName"), b.value(3).isNull() ? WireValue::nil() : WireValue::text(b.text(3)))
            .set(QStringLiteral("LetterBodyId"), WireValue::integer(b.integer(0)))
            .set(QStringLiteral("RowGuid"), WireValue::text(b.text(5)))
            .set(QStringLiteral("FileImage"), WireValue::bytes(b.value(2).toByteArray()));
        bodies.append(page);
    }
    // Applies only when no page of any kind is stored, which is narrower than the fallback in
    // text: a letter with picture pages alone gets no text page here.
    if (bodies.items().isEmpty() && !bodyText.isEmpty()) {
        // A letter written before pages were kept: its text as one text page.
        WireValue page = WireValue::record();
        // s still stands on the letter's row, so its creation time can serve for the page;
        // stepping s earlier would break this. textPage gives the text the same prefixed form as a
        // stored page, and LetterBodyId 0 shows that no row lies behind it.
        page.set(QStringLiteral("ContentKind"), WireValue::text(QStringLiteral("Text")))
            .set(QStringLiteral("CreaeTime"), WireValue::dateTime(K::local(s.integer(3))))
            .set(QStringLiteral("FileExtension"), WireValue::text(QStringLiteral(".txt")))
            .set(QStringLiteral("LetterBodyId"), WireValue::integer(0))
            .set(QStringLiteral("FileImage"), WireValue::bytes(textPage(bodyText)));
        bodies.append(page);
    }

    WireValue first = WireValue::list();
    // The receivers recorded on the letter itself. The inner join leaves out those whose position
    // no longer exists.
    auto fr = store.prepare(
        "SELECT r.position_id, p.person_name || ' - ' || p.title, r.copy_type FROM letter_receivers r "
        "JOIN positions p ON p.id = r.position_id WHERE r.letter_id = ?1 ORDER BY r.id");
    fr.bind(1, letterId);
    while (fr.step()) first.append(receiver(fr.integer(0), fr.text(1), fr.text(2), letterId));

    WireValue all = WireValue::list();
    // The positions the letter was actually referred to, leaving out rows marked is_own. A
    // position with several referrals appears once for each of them.
    auto rr = store.prepare(
        "SELECT r.receiver_position_id, p.person_name || ' - ' || p.title, r.copy_type FROM referrals r "
        "JOIN positions p ON p.id = r.receiver_position_id WHERE r.letter_id = ?1 AND r.is_own = 0 ORDER BY r.id");
    rr.bind(1, letterId);
    while (rr.step()) all.append(receiver(rr.integer(0), rr.text(1), rr.text(2), letterId));

    const WireValue atts = attachments(store, letterId, viewer);
    // These two fields depend on lists read after the letter's row, so they are set here, before
    // the letter goes into the result. The body count includes the page made from the older text.
    letter.set(QStringLiteral("HasAttachment"), WireValue::boolean(!atts.items().isEmpty()));
    letter.set(QStringLiteral("LetterBodyCount"), WireValue::integer(bodies.items().size()));
    WireValue d = WireValue::record();
    // Relations is an empty list and the four Sync flags are false for every letter; nothing read
    // from the store affects them.
    d.set(QStringLiteral("Attachments"), atts)
        .set(QStringLiteral("Bodies"), bodies)
        .set(QStringLiteral("FirstReceiver"), first)
        .set(QStringLiteral("Letter"), letter)
        .set(QStringLiteral("Receiver"), all)
        .set(QStringLiteral("Relations"), WireValue::list())
        .set(QStringLiteral("SyncFirstReceiver"), WireValue::boolean(false))
        .set(QStringLiteral("SyncRelations"), WireValue::boolean(false))
        .set(QStringLiteral("SyncBodies"), WireValue::boolean(false))
        .set(QStringLiteral("SyncAttachments"), WireValue::boolean(false));
    return d;
}

}  // namespace office
