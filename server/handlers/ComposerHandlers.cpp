/*
 * Serves the letter composer: it loads, saves and sends letters, keeps their attachments and
 * supplies the lists offered while writing. Saving and sending share one handler, which validates
 * and stores the draft in a transaction, for sending also numbers and distributes it, and answers
 * with the letter as read back. Clients name a letter by a code that is resolved for the calling
 * position; a draft is tied to its writer by a referral marked is_own. The handlers keep a
 * reference to the store, which must outlive them.
 */
#include "ComposerHandlers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include "RequestSizeGuard.h"
#include "store/LetterDetails.h"
#include "store/LetterNumbers.h"
#include "store/LetterRows.h"

namespace office {

namespace {

using K = HandlerKit;

/// A file extension that is safe as part of a stored file's name: "." and 1 to 8 letters or digits.
QString safeExtension(const QString& ext, const QString& parameter) {
    // The extension becomes part of a path on disk, so separators and further dots are refused. "
    // .PDF " gives ".pdf"; "pdf" and ".tar.gz" are rejected. The code relies on K::badArgument not
    // returning.
    static const QRegularExpression valid(QStringLiteral("^\\.[A-Za-z0-9]{1,8}$"));
    const QString e = ext.trimmed();
    if (!valid.match(e).hasMatch()) K::badArgument(parameter);
    return e.toLower();
}

// Works in three steps because the file is named after the row's id: insert the row with an empty
// path, write the file, then fill in the path. `ext` must have passed safeExtension() already.
// Answers the new attachment's id.
qint64 addAttachment(OfficeStore& store, const QString& filesDir, qint64 letterId, qint64 position, const QString& name,
                     const QString& ext, const QByteArray& bytes) {
    auto s = store.prepare(
        "INSERT INTO attachments (letter_id, name, extension, path, size, creator_position_id, created_ms) VALUES (?1, ?2, ?3, '', ?4, ?5, ?6)");
    // A blank name is stored as "no_name", so the list has something to show.
    s.bind(1, letterId).bind(2, name.trimmed().isEmpty() ? QStringLiteral("no_name") : name.trimmed()).bind(3, ext)
        .bind(4, bytes.size()).bind(5, position).bind(6, QDateTime::currentMSecsSinceEpoch());
    s.step();
    const qint64 id = store.lastInsertId();
    // The stored name is the server's own; the client's name is only a label.
    const QString rel = QStringLiteral("attachments/%1%2").arg(id).arg(ext);
    QDir(filesDir).mkpath(QStringLiteral("attachments"));
    QFile f(QDir(filesDir).filePath(rel));
    // A short write, for example on a full disk, counts as failure. While saving a letter, the
    // exception makes saving() roll the new row back.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) throw std::runtime_error("cannot store an attachment");
    auto u = store.prepare("UPDATE attachments SET path = ?2 WHERE id = ?1");
    // For id 42 and ".pdf" the file is attachments/42.pdf under filesDir, and the row holds
    // /files/attachments/42.pdf.
    u.bind(1, id).bind(2, QStringLiteral("/files/") + rel);
    u.step();
    return id;
}

/// Deletes the attachment's row and answers its file, to be removed once the change is committed.
QString removeAttachment(OfficeStore& store, const QString& filesDir, qint64 id) {
    // The path has to be read before the row is deleted. An unknown id gives an empty string and
    // changes nothing.
    auto s = store.prepare("SELECT path FROM attachments WHERE id = ?1");
    s.bind(1, id);
    if (!s.step()) return {};
    const QString path = s.text(0);
    auto d = store.prepare("DELETE FROM attachments WHERE id = ?1");
    d.bind(1, id);
    d.step();
    // mid(7) drops the leading "/files/", so "/files/attachments/42.pdf" becomes
    // "attachments/42.pdf" under filesDir. A path outside that folder gives an empty string, which
    // the callers skip: the row goes but no file is touched.
    return path.startsWith(QLatin1String("/files/attachments/")) ? QDir(filesDir).filePath(path.mid(7)) : QString();
}

// Finds the position a receiver record means. The contact code comes first; the plain
// EmployeePositionId counts only if the code yields 0. Either way the position must exist, or the
// call is refused with `parameter` as the culprit.
qint64 positionOf(OfficeStore& store, const WireValue& receiver, const QString& parameter) {
    qint64 p = K::positionOfContact(receiver.field(QStringLiteral("Code")).asText().trimmed());
    if (p == 0 && receiver.field(QStringLiteral("EmployeePositionId")).kind() == WireValue::Kind::Int)
        p = receiver.field(QStringLiteral("EmployeePositionId")).asInt();
    auto s = store.prepare("SELECT 1 FROM positions WHERE id = ?1");
    s.bind(1, p);
    // The sign is tested first, so the query does not run for zero or negative ids.
    if (p <= 0 || !s.step()) K::badArgument(parameter);
    return p;
}

// What save() hands on: the letter, the writer's own referral to it, which becomes the parent of
// the referrals made on sending, and the files to delete after the commit. Entries in removedFiles
// may be empty.
struct Saved {
    qint64 letterId;
    qint64 own;
    QStringList removedFiles;
};

/// Saves a draft from the composer's record; checks everything before writing anything.
Saved save(OfficeStore& store, const QString& filesDir, const Call& call, bool sending) {
    // The parameter is a wrapper: its "Letter" field holds the letter's own data, while receivers,
    // bodies and attachments lie beside it with their sync flags.
    const WireValue detail = call.params.value(QStringLiteral("letter"));
    if (detail.isNil()) K::badArgument(QStringLiteral("letter"));
    const WireValue letter = detail.field(QStringLiteral("Letter"));
    if (letter.isNil()) K::badArgument(QStringLiteral("letter"));
    auto field = [&](const char* name) { return letter.field(QString::fromLatin1(name)); };

    // Zero stands for a letter that does not exist yet; the writing part below then creates it.
    qint64 letterId = 0, own = 0;
    const QString code = field("LetterCode").asText().trimmed();
    if (!code.isEmpty()) {
        // The code is resolved for the calling position; the query then checks that this referral
        // leads to a draft which the caller may change.
        own = LetterRows::ownReferral(store, call.positionId, code);
        auto s = store.prepare(
            "SELECT l.id, l.is_draft, l.creator_position_id, r.is_own FROM referrals r JOIN letters l ON l.id = r.letter_id WHERE r.id = ?1");
        s.bind(1, own);
        s.step();
        // Only the writer's own draft can change.
        if (s.integer(1) == 0 || s.integer(2) != call.positionId || s.integer(3) == 0) K::notAllowed();
        letterId = s.integer(0);
    }

    // A missing type counts as 1. The two accepted values are the ones GetConfidentialTypeList
    // offers.
    const qint64 confidential = field("ConfidentialTypeId").isNil() ? 1 : field("ConfidentialTypeId").asInt();
    if (confidential != 1 && confidential != 2) K::badArgument(QStringLiteral("letter.ConfidentialTypeId"));
    // Stays null when no sender was given. A code that is present but leads to no position is
    // refused, not ignored.
    QVariant sender;
    if (!field("LetterSenderCode").asText().trimmed().isEmpty()) {
        sender = K::positionOfContact(field("LetterSenderCode").asText().trimmed());
        if (sender.toLongLong() == 0) K::badArgument(QStringLiteral("letter.LetterSenderCode"));
    }
    // Reads an optional reference to another table. A missing, non-integer, zero or negative value
    // means "none" and is stored as null; a positive id must be found by `sql`, which takes it as
    // ?1. The error names the field, for example letter.LetterFolderId.
    auto optionalRef = [&](const char* name, const char* sql) -> QVariant {
        const WireValue v = field(name);
        if (v.kind() != WireValue::Kind::Int || v.asInt() <= 0) return {};
        auto s = store.prepare(sql);
        s.bind(1, v.asInt());
        if (!s.step()) K::badArgument(QStringLiteral("letter.") + QString::fromLatin1(name));
        return v.asInt();
    };
    const QVariant format = optionalRef("SecretariatToSecretariatFormatId", "SELECT 1 FROM secretariat_formats WHERE id = ?1");
    const QVariant signature = optionalRef("EmployeePositionSignatureId", "SELECT 1 FROM signatures WHERE id = ?1");
    const QVariant folder = optionalRef("LetterFolderId", "SELECT 1 FROM case_folders WHERE id = ?1");
    const QVariant templ = optionalRef("LetterTemplateId", "SELECT 1 FROM templates WHERE id = ?1");
    // An empty kind falls back to the web editor. The kind also decides below which body files are
    // accepted.
    QString draftType = field("LetterDraftTypeKind").asText().trimmed();
    if (draftType.isEmpty()) draftType = QStringLiteral("WebEditor");
    if (!QStringList{QStringLiteral("FileEditor"), QStringLiteral("WebEditor"), QStringLiteral("Word"), QStringLiteral("Doodle")}.contains(draftType))
        K::badArgument(QStringLiteral("letter.LetterDraftTypeKind"));

    // Each of the three lists has such a flag. If it is false, what is stored stays as it is; if
    // true, the sent list is the whole truth, so an empty one clears the stored receivers.
    const bool syncReceivers = detail.field(QStringLiteral("SyncFirstReceiver")).asBool();
    QList<std::pair<qint64, QString>> receivers;
    // Given a name so that it lives through the loop: a temporary inside the range expression
    // could be destroyed before the first pass.
    const WireValue sentReceivers = detail.field(QStringLiteral("FirstReceiver"));
    for (const WireValue& r : sentReceivers.items()) {
        QString copy = r.field(QStringLiteral("CopyTypeKind")).asText().trimmed();
        if (copy.isEmpty()) copy = QStringLiteral("Original");
        if (copy != QLatin1String("Original") && copy != QLatin1String("Copy") && copy != QLatin1String("BlindCarbonCopy"))
            K::badArgument(QStringLiteral("letter.FirstReceiver"));
        // The receiver is checked here, so a bad one stops the call before anything is written.
        receivers.append({positionOf(store, r, QStringLiteral("letter.FirstReceiver")), copy});
    }
    const bool syncBodies = detail.field(QStringLiteral("SyncBodies")).asBool();
    QList<std::pair<QString, QByteArray>> bodies;
    const WireValue sentBodies = detail.field(QStringLiteral("Bodies"));
    for (const WireValue& b : sentBodies.items()) {
        // Lower-cased before the comparison, so ".JPG" passes and is stored as ".jpg".
        const QString ext = b.field(QStringLiteral("FileExtension")).asText().trimmed().toLower();
        // A draft written in a word processor comes back with the document it was written in.
        const bool wordDocument = draftType == QLatin1String("Word") && (ext == QLatin1String(".docx") || ext == QLatin1String(".doc"));
        // Text and the two picture types go with any draft kind; .doc and .docx are accepted only
        // when the draft type is Word.
        if (ext != QLatin1String(".txt") && ext != QLatin1String(".png") && ext != QLatin1String(".jpg") && !wordDocument)
            K::badArgument(QStringLiteral("letter.Bodies"));
        bodies.append({ext, b.field(QStringLiteral("FileImage")).asBytes()});
    }
    const bool syncAttachments = detail.field(QStringLiteral("SyncAttachments")).asBool();
    // `keep` collects the stored attachments that shall survive, `added` the new files with
    // checked extensions.
    QList<qint64> keep;
    QList<std::tuple<QString, QString, QByteArray>> added;
    const WireValue sentAttachments = detail.field(QStringLiteral("Attachments"));
    for (const WireValue& a : sentAttachments.items()) {
        // A positive id means an attachment already stored. Otherwise the entry is a new file if
        // it brings content; an entry with neither is passed over without an error.
        const qint64 id = a.field(QStringLiteral("LetterAttachmentId")).asInt();
        if (id > 0) {
            keep.append(id);
        } else if (!a.field(QStringLiteral("FileImage")).asBytes().isEmpty()) {
            if (a.field(QStringLiteral("FileImage")).asBytes().size() > RequestSizeGuard::kMaxAttachmentBytes)
                K::badArgument(QStringLiteral("letter.Attachments"));
            added.append({a.field(QStringLiteral("FileName")).asText(),
                          safeExtension(a.field(QStringLiteral("FileExtension")).asText(), QStringLiteral("letter.Attachments")),
                          a.field(QStringLiteral("FileImage")).asBytes()});
        }
    }
    const QString subject = field("Subject").asText().trimmed();
    // A draft may be saved without subject or receivers; a letter to be sent needs both.
    if (sending) {
        if (subject.isEmpty()) K::badArgument(QStringLiteral("letter.Subject"));
        qint64 stored = 0;
        // When the call leaves an existing letter's receivers alone, the stored ones are those it
        // will be sent to, so they are counted instead.
        if (!syncReceivers && letterId) {
            auto c = store.prepare("SELECT COUNT(*) FROM letter_receivers WHERE letter_id = ?1");
            c.bind(1, letterId);
            stored = c.step() ? c.integer(0) : 0;
        }
        if ((syncReceivers || !letterId ? receivers.size() : stored) == 0) K::badArgument(QStringLiteral("letter.FirstReceiver"));
    }

    // The checks end here and the writing begins. One time serves the whole save, so the letter,
    // its own referral and its bodies agree.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QStringList removed;
    if (!letterId) {
        // The row starts nearly empty; the UPDATE further down fills in the fields for new and
        // existing letters alike.
        auto s = store.prepare(
            "INSERT INTO letters (subject, letter_date_ms, created_ms, creator_position_id, is_draft) VALUES ('', ?1, ?1, ?2, 1)");
        s.bind(1, now).bind(2, call.positionId);
        s.step();
        letterId = store.lastInsertId();
        // The writer's own referral: sender and receiver are both the writer, and it counts as
        // viewed from the moment it is made. Later saves reach the draft through it.
        auto r = store.prepare(
            "INSERT INTO referrals (letter_id, sender_position_id, receiver_position_id, sent_ms, first_view_ms, is_own) "
            "VALUES (?1, ?2, ?2, ?3, ?3, 1)");
        r.bind(1, letterId).bind(2, call.positionId).bind(3, now);
        r.step();
        own = store.lastInsertId();
    }
    // These columns are overwritten on each save. A field left out of the call is reset to null or
    // its default, it does not keep its old value. The letter's date moves to the time of the
    // save.
    auto u = store.prepare(
        "UPDATE letters SET subject = ?2, confidential_type_id = ?3, sender_position_id = ?4, secretariat_format_id = ?5, "
        "signature_id = ?6, case_folder_id = ?7, template_id = ?8, is_urgent = ?9, draft_type = ?10, letter_date_ms = ?11 WHERE id = ?1");
    u.bind(1, letterId).bind(2, subject).bind(3, confidential).bind(4, sender).bind(5, format).bind(6, signature).bind(7, folder)
        .bind(8, templ).bind(9, field("IsUrgent").asBool() ? 1 : 0).bind(10, draftType).bind(11, now);
    u.step();
    if (syncReceivers) {
        // Replaced as a whole. The new rows follow the order of the sent list, and send() reads
        // them by id, so that order carries over to the referrals.
        auto d = store.prepare("DELETE FROM letter_receivers WHERE letter_id = ?1");
        d.bind(1, letterId);
        d.step();
        for (const auto& [p, copy] : receivers) {
            auto i = store.prepare("INSERT INTO letter_receivers (letter_id, position_id, copy_type) VALUES (?1, ?2, ?3)");
            i.bind(1, letterId).bind(2, p).bind(3, copy);
            i.step();
        }
    }
    if (syncBodies) {
        auto d = store.prepare("DELETE FROM letter_bodies WHERE letter_id = ?1");
        d.bind(1, letterId);
        d.step();
        for (const auto& [ext, bytes] : bodies) {
            auto i = store.prepare(
                "INSERT INTO letter_bodies (letter_id, extension, content, created_ms, row_guid) VALUES (?1, ?2, ?3, ?4, ?5)");
            // Bodies are written anew with each sync, so row_guid changes even if the content is
            // the same.
            i.bind(1, letterId).bind(2, ext).bind(3, bytes).bind(4, now).bind(5, QUuid::createUuid().toString(QUuid::WithoutBraces));
            i.step();
        }
    }
    if (syncAttachments) {
        // The ids come from this letter alone, so an id in `keep` that belongs to another letter
        // has no effect.
        auto s = store.prepare("SELECT id FROM attachments WHERE letter_id = ?1");
        s.bind(1, letterId);
        // Collected first and deleted afterwards, so that rows do not vanish from the table while
        // the query is still walking through it.
        QList<qint64> gone;
        while (s.step())
            if (!keep.contains(s.integer(0))) gone.append(s.integer(0));
        // Only the rows go now; the files are noted for saving(), which deletes them after the
        // commit.
        for (qint64 id : gone) removed.append(removeAttachment(store, filesDir, id));
    }
    // Has to come after the removal above: a new attachment's id is not in `keep`, so it would be
    // deleted again at once. New files are added whether or not the sync flag is set.
    for (const auto& [name, ext, bytes] : added) addAttachment(store, filesDir, letterId, call.positionId, name, ext, bytes);
    // The follow-up mark is set on the writer's own referral, so the receivers' referrals are not
    // touched by it.
    auto flag = store.prepare("UPDATE referrals SET is_flagged = ?2 WHERE id = ?1");
    flag.bind(1, own).bind(2, K::flag(call, "followUp") ? 1 : 0);
    flag.step();
    return {letterId, own, removed};
}

/// Numbers the letter in its secretariat's series, dates it today and refers it to its
/// addressees: the main ones for action, the copies for information.
void send(OfficeStore& store, const Saved& saved, qint64 position) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Read back from the row that save() has just written in the same transaction.
    auto f = store.prepare("SELECT secretariat_format_id FROM letters WHERE id = ?1");
    f.bind(1, saved.letterId);
    f.step();
    // Without a chosen secretariat the default one is used. It is written to the letter together
    // with the number, so both belong to the same series.
    const QVariant secretariat = f.value(0).isNull() ? QVariant(LetterNumbers::defaultSecretariat(store)) : f.value(0);
    auto u = store.prepare("UPDATE letters SET is_draft = 0, number = ?2, letter_date_ms = ?3, secretariat_format_id = ?4 WHERE id = ?1");
    u.bind(1, saved.letterId).bind(2, LetterNumbers::next(store, secretariat, now)).bind(3, now).bind(4, secretariat);
    u.step();
    // The stored list is used, not the one in the call, because a call may send a draft whose
    // receivers were saved earlier.
    auto r = store.prepare("SELECT position_id, copy_type FROM letter_receivers WHERE letter_id = ?1 ORDER BY id");
    r.bind(1, saved.letterId);
    QList<std::pair<qint64, QString>> receivers;
    while (r.step()) receivers.append({r.integer(0), r.text(1)});
    for (const auto& [p, copy] : receivers) {
        auto i = store.prepare(
            "INSERT INTO referrals (letter_id, parent_id, sender_position_id, receiver_position_id, refer_type_id, sent_ms, copy_type) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        // The writer's own referral is the parent, so what was sent hangs below it. The copy type
        // decides the kind of referral and is stored as well.
        i.bind(1, saved.letterId).bind(2, saved.own).bind(3, position).bind(4, p).bind(5, K::defaultReferType(copy)).bind(6, now).bind(7, copy);
        i.step();
    }
}

// Makes the handler for SaveLetter and, with `sending`, for SendLetter. The store is captured by
// reference and filesDir by value.
Handler saving(OfficeStore& store, const QString& filesDir, bool sending) {
    return [&store, filesDir, sending](Call& call) {
        // Opened before save() so that its checks, its writes and the numbering in send() stand or
        // fall together.
        store.exec("BEGIN");
        Saved saved{};
        try {
            saved = save(store, filesDir, call, sending);
            if (sending) send(store, saved, call.positionId);
        } catch (...) {
            // Reached for a refused argument as well as for a failed write. The exception goes on
            // afterwards, so the caller still learns the reason.
            store.exec("ROLLBACK");
            throw;
        }
        store.exec("COMMIT");
        // A rollback could not bring a deleted file back, so files go only once the rows are gone
        // for good. The result of the removal is not checked: a file that stays behind does not
        // turn a finished save into an error.
        for (const QString& f : saved.removedFiles)
            if (!f.isEmpty()) QFile::remove(f);
        // Read from the store, so the client receives the ids, number and dates given during this
        // call, among them the code of a new draft.
        return K::value(LetterDetails::detail(store, saved.letterId, saved.own, call.positionId));
    };
}

// Serves both folder handlers. An empty search text lists all folders. HasChild looks at the whole
// table, so a folder found by name reports children even if they do not match the search.
WireValue caseFolders(OfficeStore& store, const Call& call) {
    const QString text = K::text(call, "searchText").trimmed();
    auto s = store.prepare(
        "SELECT id, parent_id, name, EXISTS (SELECT 1 FROM case_folders c WHERE c.parent_id = f.id) FROM case_folders f "
        "WHERE ?1 = '' OR name LIKE ?2 ESCAPE '\\' ORDER BY id");
    // ?1 is the plain text for the emptiness test and ?2 the LIKE pattern made from it, in which a
    // backslash is the escape character.
    s.bind(1, text).bind(2, K::containing(text));
    WireValue list = WireValue::list();
    while (s.step()) {
        WireValue f = WireValue::record();
        // Code and LetterFolderId carry the same id. A folder without a parent gets nil, not 0.
        f.set(QStringLiteral("Code"), WireValue::integer(s.integer(0)))
            .set(QStringLiteral("HasChild"), WireValue::boolean(s.integer(3) != 0))
            .set(QStringLiteral("LetterFolderId"), WireValue::integer(s.integer(0)))
            .set(QStringLiteral("letterFolderIdParent"), s.value(1).isNull() ? WireValue::nil() : WireValue::integer(s.integer(1)))
            .set(QStringLiteral("Name"), WireValue::text(s.text(2)));
        list.append(f);
    }
    return list;
}

}  // namespace

// Registers the handlers under the names the client calls. Those that touch files take their own
// copy of filesDir.
void ComposerHandlers::add(HandlerMap& h, OfficeStore& store, const QString& filesDir) {
    h.insert(QStringLiteral("GetLetterDetail"), [&store](Call& call) {
        const QString code = K::text(call, "letterCode");
        // Visibility is checked before the caller's referral is looked up and the details are
        // read.
        const qint64 letter = LetterRows::visibleLetter(store, call.positionId, code);
        return K::value(LetterDetails::detail(store, letter, LetterRows::ownReferral(store, call.positionId, code), call.positionId));
    });
    h.insert(QStringLiteral("SaveLetter"), saving(store, filesDir, false));
    h.insert(QStringLiteral("SendLetter"), saving(store, filesDir, true));

    h.insert(QStringLiteral("GetLetterTemplate"), [&store](Call& call) {
        const QString text = K::text(call, "searchText").trimmed();
        auto s = store.prepare("SELECT id, name, case_folder_id FROM templates WHERE ?1 = '' OR name LIKE ?2 ESCAPE '\\' ORDER BY id");
        s.bind(1, text).bind(2, K::containing(text));
        WireValue list = WireValue::list();
        while (s.step()) {
            WireValue t = WireValue::record();
            // These records are partly fixed values. OrderNumber repeats the id, which matches the
            // order of the query.
            t.set(QStringLiteral("Editable"), WireValue::boolean(true))
                .set(QStringLiteral("LetterFolderId"), s.value(2).isNull() ? WireValue::nil() : WireValue::integer(s.integer(2)))
                .set(QStringLiteral("LetterTemplateId"), WireValue::integer(s.integer(0)))
                .set(QStringLiteral("Name"), WireValue::text(s.text(1)))
                .set(QStringLiteral("OrderNumber"), WireValue::integer(s.integer(0)))
                .set(QStringLiteral("TemplateType"), WireValue::text(QStringLiteral("Image")));
            list.append(t);
        }
        return K::value(list);
    });
    h.insert(QStringLiteral("GetLetterTemplateFile"), [&store, filesDir](Call& call) {
        auto s = store.prepare("SELECT picture_path, name FROM templates WHERE id = ?1");
        s.bind(1, K::integer(call, "letterTemplateId"));
        if (!s.step()) K::notFound(QStringLiteral("template"));
        // picture_path is joined to filesDir as it stands, unlike an attachment's path, whose
        // "/files/" prefix has to be cut off first.
        QFile f(QDir(filesDir).filePath(s.text(0)));
        // An unknown template id is the client's mistake and answered as not found; a known
        // template whose picture cannot be opened is the server's and raises a general error.
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("template picture missing");
        WireValue file = WireValue::record();
        file.set(QStringLiteral("Content"), WireValue::bytes(f.readAll()))
            .set(QStringLiteral("Extension"), WireValue::text(QStringLiteral(".png")))
            .set(QStringLiteral("Name"), WireValue::text(s.text(1)));
        return K::value(file);
    });

    // Both names give the same answer.
    h.insert(QStringLiteral("GetLetterFolder"), [&store](Call& call) { return K::value(caseFolders(store, call)); });
    h.insert(QStringLiteral("GetLetterFolderList"), [&store](Call& call) { return K::value(caseFolders(store, call)); });

    h.insert(QStringLiteral("GetEmployeePositionSignature"), [&store](Call& call) {
        const QString text = K::text(call, "searchText").trimmed();
        // `p.id != ?1` is 0 for the caller's own position and 1 for others, so the caller's
        // signatures come first. The search runs over person, title and signature name joined with
        // spaces, so a text may span the end of one and the start of the next.
        auto s = store.prepare(
            "SELECT s.id, p.employee_id, p.id, p.person_name || ' - ' || p.title, s.name FROM signatures s "
            "JOIN positions p ON p.id = s.position_id WHERE ?2 = '' OR p.person_name || ' ' || p.title || ' ' || s.name LIKE ?3 ESCAPE '\\' "
            "ORDER BY p.id != ?1, s.id");
        s.bind(1, call.positionId).bind(2, text).bind(3, K::containing(text));
        WireValue list = WireValue::list();
        while (s.step()) {
            WireValue r = WireValue::record();
            r.set(QStringLiteral("EmployeeId"), WireValue::integer(s.integer(1)))
                .set(QStringLiteral("EmployeePositionIdOwner"), WireValue::integer(s.integer(2)))
                .set(QStringLiteral("EmployeePositionIdOwnerName"), WireValue::text(s.text(3)))
                .set(QStringLiteral("EmployeePositionSignatureId"), WireValue::integer(s.integer(0)))
                .set(QStringLiteral("IsExternal"), WireValue::boolean(true))
                .set(QStringLiteral("IsIndoor"), WireValue::boolean(true))
                .set(QStringLiteral("Name"), WireValue::text(s.text(4)));
            list.append(r);
        }
        return K::value(list);
    });

    h.insert(QStringLiteral("GetAllSecretariatToSecretariatFormat"), [&store](Call& call) {
        const QString text = K::text(call, "searchText").trimmed();
        // The ids listed here are the ones save() accepts as SecretariatToSecretariatFormatId.
        auto s = store.prepare("SELECT id, name, folder_required FROM secretariat_formats WHERE ?1 = '' OR name LIKE ?2 ESCAPE '\\' ORDER BY id");
        s.bind(1, text).bind(2, K::containing(text));
        WireValue list = WireValue::list();
        while (s.step()) {
            WireValue r = WireValue::record();
            r.set(QStringLiteral("LetterFolderRequired"), WireValue::boolean(s.integer(2) != 0))
                .set(QStringLiteral("Name"), WireValue::text(s.text(1)))
                .set(QStringLiteral("SecretariatToSecretariatFormatId"), WireValue::integer(s.integer(0)));
            list.append(r);
        }
        return K::value(list);
    });

    h.insert(QStringLiteral("GetConfidentialTypeList"), [](Call&) {
        WireValue list = WireValue::list();
        // Only the first pair spells out its type; the next takes it over. The ids must stay in
        // step with the values save() accepts.
        for (const auto& [id, name] : {std::pair<int, const char16_t*>{1, u"عادی"}, {2, u"محرمانه"}})
            list.append(WireValue::record()
                            .set(QStringLiteral("ConfidentialTypeId"), WireValue::integer(id))
                            .set(QStringLiteral("Name"), WireValue::text(QString::fromUtf16(name))));
        return K::value(list);
    });
    // A fixed list that needs no store.
    h.insert(QStringLiteral("GetLetterTypeList"), [](Call&) {
        WireValue list = WireValue::list();
        for (const auto& [id, name] : {std::pair<int, const char16_t*>{1, u"وارده"}, {2, u"صادره"}, {3, u"داخلی"}})
            list.append(WireValue::record()
                            .set(QStringLiteral("LetterTypeId"), WireValue::integer(id))
                            .set(QStringLiteral("Name"), WireValue::text(QString::fromUtf16(name))));
        return K::value(list);
    });
    h.insert(QStringLiteral("GetReservedSubjectText"), [&store](Call&) {
        auto s = store.prepare("SELECT text FROM reserved_subjects ORDER BY id");
        WireValue list = WireValue::list();
        while (s.step()) list.append(WireValue::record().set(QStringLiteral("Text"), WireValue::text(s.text(0))));
        return K::value(list);
    });

    h.insert(QStringLiteral("GetLetterSenderContact"), [&store](Call& call) {
        const QString text = K::text(call, "searchText").trimmed();
        // The caller's own position is listed first, as it is the likeliest sender; the others
        // follow by user and then by their order within that user.
        auto s = store.prepare(
            "SELECT id, person_name || ' - ' || title, image_path FROM positions "
            "WHERE ?2 = '' OR person_name || ' ' || title LIKE ?3 ESCAPE '\\' ORDER BY id != ?1, user_id, sort_order, id");
        s.bind(1, call.positionId).bind(2, text).bind(3, K::containing(text));
        WireValue list = WireValue::list();
        while (s.step()) {
            WireValue p = WireValue::record();
            // Code and LetterSenderCode hold the same contact code. save() turns the latter back
            // into a position when the client sends it with the letter.
            p.set(QStringLiteral("ContactName"), WireValue::text(s.text(1)))
                .set(QStringLiteral("Code"), WireValue::text(K::contactCode(s.integer(0))))
                .set(QStringLiteral("PersonKind"), WireValue::text(QStringLiteral("EmployeePosition")))
                .set(QStringLiteral("ContactPositionId"), WireValue::text(QString::number(s.integer(0))))
                .set(QStringLiteral("LetterSenderCode"), WireValue::text(K::contactCode(s.integer(0))))
                .set(QStringLiteral("EmployeePositionId"), WireValue::integer(s.integer(0)))
                .set(QStringLiteral("ContactImageUrl"), WireValue::text(s.text(2)));
            list.append(p);
        }
        return K::value(list);
    });

    h.insert(QStringLiteral("GetLetterAttach"), [&store](Call& call) {
        const qint64 letter = LetterRows::visibleLetter(store, call.positionId, K::text(call, "letterCode"));
        return K::value(LetterDetails::attachments(store, letter, call.positionId));
    });
    h.insert(QStringLiteral("AddLetterAttach"), [&store, filesDir](Call& call) {
        // Two checks in turn: the caller must be able to see the letter, and it must still be the
        // caller's draft.
        const qint64 letter = LetterRows::visibleLetter(store, call.positionId, K::text(call, "letterCode"));
        // A sent letter keeps what it was sent with, for its sender and every receiver alike.
        if (!LetterDetails::isWritersDraft(store, letter, call.positionId)) K::notAllowed();
        const WireValue file = call.params.value(QStringLiteral("file"));
        const QByteArray bytes = file.field(QStringLiteral("Content")).asBytes();
        // An empty file is refused here, while save() passes over an attachment entry without
        // content.
        if (bytes.isEmpty() || bytes.size() > RequestSizeGuard::kMaxAttachmentBytes) K::badArgument(QStringLiteral("file"));
        // Checked before addAttachment(), which builds the file's name from it.
        const QString ext = safeExtension(file.field(QStringLiteral("Extension")).asText(), QStringLiteral("file"));
        addAttachment(store, filesDir, letter, call.positionId, file.field(QStringLiteral("Name")).asText(), ext, bytes);
        return K::done();
    });
    h.insert(QStringLiteral("RemoveLetterAttach"), [&store, filesDir](Call& call) {
        // Unknown and local (negative) ids answer true: the composer sends them without waiting.
        const qint64 id = K::integer(call, "letterAttachmentId");
        if (id <= 0) return K::done();
        // Looks up which letter the attachment belongs to; the letter named in the call is
        // compared with it below.
        auto s = store.prepare("SELECT letter_id FROM attachments WHERE id = ?1");
        s.bind(1, id);
        if (!s.step()) return K::done();
        // The attachment must belong to the letter the caller named. If id 42 hangs on another
        // letter, the answer is the same as for an unknown id and nothing is removed.
        const qint64 letter = LetterRows::visibleLetter(store, call.positionId, K::text(call, "letterCode"));
        if (s.integer(0) != letter) return K::done();
        if (!LetterDetails::isWritersDraft(store, letter, call.positionId)) K::notAllowed();
        // The row goes before the file, so a file that cannot be deleted is merely left over and
        // no row points to a file already gone.
        const QString f = removeAttachment(store, filesDir, id);
        if (!f.isEmpty()) QFile::remove(f);
        return K::done();
    });
}

}  // namespace office
