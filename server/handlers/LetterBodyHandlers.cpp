/*
 * Renders a letter as a PDF by way of a row in body_jobs: RequestLetterBody inserts the row and
 * answers its id, and GetLetterBodyRequestStatus moves that job on by one step per poll. No worker
 * runs in between, so the poll after the last progress answer does the rendering inside its own
 * call and stores a path or an error for later polls to repeat. printOf collects what
 * LetterPdf::write draws, and status shapes each answer. The mode kept in the settings is read by
 * both handlers, so a test operation can change how they behave while jobs are open.
 */
#include "LetterBodyHandlers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUuid>
#include <algorithm>

#include "render/LetterPdf.h"
#include "store/LetterDetails.h"
#include "store/LetterRows.h"

namespace office {

namespace {

using K = HandlerKit;

// Polls that report progress before the PDF is rendered: 25, 50, 75, then the path.
constexpr int kProgressPolls = 3;
const QString kNoJob = QStringLiteral("00000000-0000-0000-0000-000000000000");
// The rendering mode the test operation sets; a server without test operations stays "normal".
const QString kModeSetting = QStringLiteral("TestBodyRendering");
const char16_t* const kRenderFailed = u"تهیه فایل متن نامه ممکن نشد.";

// Whether a url was passed decides both CanDownload and Url: an invalid QVariant means there is no
// file yet or none at all. status(50, {}, {}) thus answers CanDownload false with Error and Url
// nil, which a client can tell from a failure by the nil Error.
WireValue status(double percent, const QVariant& url, const QString& error) {
    WireValue s = WireValue::record();
    s.set(QStringLiteral("CanDownload"), WireValue::boolean(url.isValid()))
        .set(QStringLiteral("Error"), error.isEmpty() ? WireValue::nil() : WireValue::text(error))
        .set(QStringLiteral("Percent"), WireValue::real(percent))
        .set(QStringLiteral("Url"), url.isValid() ? WireValue::text(url.toString()) : WireValue::nil());
    return s;
}

// Fills the print from three queries: the letter with its sender, the receivers, and the first
// stored body. The creator stands in as sender when the letter names none. If the letter row is
// not found, a default LetterPrint comes back instead of an error.
LetterPrint printOf(OfficeStore& store, const QString& filesDir, qint64 letterId) {
    auto s = store.prepare(
        "SELECT l.subject, l.number, l.letter_date_ms, snd.person_name, snd.title, "
        "EXISTS (SELECT 1 FROM attachments a WHERE a.letter_id = l.id) FROM letters l "
        "JOIN positions snd ON snd.id = COALESCE(l.sender_position_id, l.creator_position_id) WHERE l.id = ?1");
    s.bind(1, letterId);
    LetterPrint p;
    if (!s.step()) return p;
    p.organisation = store.setting(QStringLiteral("CompanyName"));
    // The letterhead prints the emblem beside the name; the logo the client shows has the name in it.
    QString logo = store.setting(QStringLiteral("CompanyEmblemUrl"));
    if (logo.isEmpty()) logo = store.setting(QStringLiteral("CompanyLogoUrl"));
    // Only a logo served by this server can be read from disk. The prefix is 7 characters long, so
    // "/files/logo.png" becomes logo.png under filesDir; any other address leaves logoFile unset.
    if (logo.startsWith(QLatin1String("/files/"))) p.logoFile = QDir(filesDir).filePath(logo.mid(7));
    p.subject = s.text(0);
    p.number = s.text(1);
    p.date = K::solarDate(s.integer(2));
    p.senderName = s.text(3);
    p.senderTitle = s.text(4);
    p.hasAttachments = s.integer(5) != 0;
    auto r = store.prepare(
        "SELECT p.person_name || ' - ' || p.title, r.copy_type FROM letter_receivers r JOIN positions p ON p.id = r.position_id "
        "WHERE r.letter_id = ?1 ORDER BY r.id");
    r.bind(1, letterId);
    // Blind-copy receivers are left out of both lists so that their names never reach the printed
    // page. Every copy type other than the two named here counts as a main receiver.
    while (r.step()) {
        const QString copy = r.text(1);
        if (copy == QLatin1String("Copy")) p.copies.append(r.text(0));
        else if (copy != QLatin1String("BlindCarbonCopy")) p.receivers.append(r.text(0));
    }
    p.text = LetterDetails::text(store, letterId);
    // A drawing or a picture written as the letter's page prints as that page.
    auto page = store.prepare(
        "SELECT b.extension, b.content, t.picture_path FROM letter_bodies b JOIN letters l ON l.id = b.letter_id "
        "LEFT JOIN templates t ON t.id = l.template_id WHERE b.letter_id = ?1 ORDER BY b.id LIMIT 1");
    page.bind(1, letterId);
    // Only the body with the lowest id is looked at. The template is used for a drawing alone, and
    // its path is null when the letter has no template, because of the LEFT JOIN.
    if (page.step()) {
        const QString ext = page.text(0);
        if (ext == QLatin1String(".png")) {
            p.drawing = page.value(1).toByteArray();
            if (!page.value(2).isNull()) p.templateFile = QDir(filesDir).filePath(page.text(2));
        } else if (ext == QLatin1String(".jpg")) {
            p.pagePicture = page.value(1).toByteArray();
        }
    }
    return p;
}

}  // namespace

void LetterBodyHandlers::add(HandlerMap& h, OfficeStore& store, const QString& filesDir) {
    h.insert(QStringLiteral("RequestLetterBody"), [&store](Call& call) {
        const qint64 letter = LetterRows::visibleLetter(store, call.positionId, K::text(call, "letterCode"));
        if (store.setting(kModeSetting) == QLatin1String("noJob")) return K::value(WireValue::text(kNoJob));
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        auto s = store.prepare("INSERT INTO body_jobs (id, letter_id, position_id, created_ms) VALUES (?1, ?2, ?3, ?4)");
        s.bind(1, id).bind(2, letter).bind(3, call.positionId).bind(4, QDateTime::currentMSecsSinceEpoch());
        s.step();
        return K::value(WireValue::text(id));
    });

    h.insert(QStringLiteral("GetLetterBodyRequestStatus"), [&store, filesDir](Call& call) {
        // Ids are stored as QUuid writes them, in lower case and without braces, so the incoming
        // id is brought to that form before the comparison.
        const QString id = K::text(call, "requestId").trimmed().toLower();
        // Matching the position as well makes a job started by another position look the same as
        // one that does not exist.
        auto s = store.prepare("SELECT letter_id, polls, path, error FROM body_jobs WHERE id = ?1 AND position_id = ?2");
        s.bind(1, id).bind(2, call.positionId);
        if (id == kNoJob || !s.step()) return K::value(status(0, {}, QString::fromUtf16(u"درخواست نمایش متن نامه پیدا نشد.")));
        const qint64 letter = s.integer(0);
        // Counts the current call too, so the first poll of a new job works with 1.
        const qint64 polls = s.integer(1) + 1;
        // A finished job is answered from its row before the counter is touched. The stored result
        // is final: later edits to the letter do not cause a second rendering for the same id.
        if (!s.value(3).isNull()) return K::value(status(100, {}, s.text(3)));
        if (!s.value(2).isNull()) return K::value(status(100, s.text(2), {}));

        // The count is saved before the mode is looked at, so polls in "endless" mode count as
        // well. A job polled ten times that way renders on its next poll once the mode is "normal"
        // again.
        auto u = store.prepare("UPDATE body_jobs SET polls = ?2 WHERE id = ?1");
        u.bind(1, id).bind(2, polls);
        u.step();
        const QString mode = store.setting(kModeSetting);
        if (mode == QLatin1String("endless")) return K::value(status(50, {}, {}));
        // Nothing but the poll count is stored here, so the job itself stays open and can still
        // finish after the mode changes.
        if (mode == QLatin1String("failing")) return K::value(status(100, {}, QString::fromUtf16(kRenderFailed)));
        // Dividing by one more than the poll limit keeps 100 for the finished job: the third poll
        // gives 100.0 * 3 / 4 = 75, and the fourth falls through to the rendering.
        if (polls <= kProgressPolls) return K::value(status(100.0 * polls / (kProgressPolls + 1), {}, {}));
        if (mode == QLatin1String("notPdf")) {
            QDir(filesDir).mkpath(QStringLiteral("bodies"));
            const QString rel = QStringLiteral("bodies/%1.pdf").arg(id);
            QFile page(QDir(filesDir).filePath(rel));
            if (page.open(QIODevice::WriteOnly)) page.write("<html><body>Service temporarily unavailable</body></html>");
            return K::value(status(100, QStringLiteral("/files/") + rel, {}));
        }

        QDir(filesDir).mkpath(QStringLiteral("bodies"));
        // rel is the name on disk below filesDir, path the address handed to the client. They may
        // differ in spelling but must lead to the same file.
        QString rel = QStringLiteral("bodies/%1.pdf").arg(id);
        QString path = QStringLiteral("/files/") + rel;
        if (mode == QLatin1String("reservedName")) {
            // A name with "_", "?" and "#", handed out with all three escaped.
            rel = QStringLiteral("bodies/%1_?#.pdf").arg(id);
            // QString::arg replaces only the lowest-numbered marker, here %1, so the escapes
            // survive. A second arg() on this string would take the %3 of %3F for a marker and
            // spoil the address.
            path = QStringLiteral("/files/bodies/%1%5F%3F%23.pdf").arg(id);
        }
        QString error;
        const bool ok = LetterPdf::write(printOf(store, filesDir, letter), QDir(filesDir).filePath(rel), &error);
        // Exactly one of path and error is filled and the other stays null, which is what the two
        // early returns above rely on to recognise a finished job.
        auto done = store.prepare("UPDATE body_jobs SET path = ?2, error = ?3 WHERE id = ?1");
        if (ok) done.bind(1, id).bind(2, path).bind(3, QVariant());
        else done.bind(1, id).bind(2, QVariant()).bind(3, QString::fromUtf16(kRenderFailed));
        done.step();
        if (!ok) {
            // The detailed reason goes to the server's error output only; the client and the job
            // row get the fixed message.
            std::fprintf(stderr, "officeserver: rendering letter %lld failed: %s\n", letter, qPrintable(error));
            return K::value(status(100, {}, QString::fromUtf16(kRenderFailed)));
        }
        return K::value(status(100, path, {}));
    });
}

void LetterBodyHandlers::addTestOperations(HandlerMap& h, OfficeStore& store) {
    h.insert(QStringLiteral("TestBodyRendering"), [&store](Call& call) {
        static const QStringList modes = {QStringLiteral("normal"), QStringLiteral("endless"), QStringLiteral("failing"),
                                          QStringLiteral("noJob"), QStringLiteral("notPdf"), QStringLiteral("reservedName")};
        const QString mode = K::text(call, "mode");
        // Names must match exactly. "normal" has no branch of its own in the handlers: it is
        // simply the case in which none of the comparisons applies.
        if (!modes.contains(mode)) K::badArgument(QStringLiteral("mode"));
        store.setSetting(kModeSetting, mode);
        return K::done();
    });
    h.insert(QStringLiteral("TestReferralHistory"), [&store](Call& call) {
        // Bounds the number of rows one call can insert: -3 becomes 0 and 7000 becomes 5000.
        const qint64 count = std::clamp<qint64>(call.params.value(QStringLiteral("count")).asInt(), 0, 5000);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        auto letter = store.prepare(
            "INSERT INTO letters (subject, letter_date_ms, created_ms, creator_position_id, is_draft, body_text, sender_position_id) "
            "VALUES (?1, ?2, ?2, ?3, 0, ?1, ?3)");
        letter.bind(1, QString::fromUtf16(u"نامه آزمایشی گردش")).bind(2, now).bind(3, call.positionId);
        letter.step();
        const qint64 letterId = store.lastInsertId();
        // The caller's own entry for the letter, with the caller as sender and receiver and
        // already viewed. The referrals below hang from it as their parent, and its id is what the
        // answered code is made of.
        auto own = store.prepare(
            "INSERT INTO referrals (letter_id, sender_position_id, receiver_position_id, sent_ms, first_view_ms, is_own) "
            "VALUES (?1, ?2, ?2, ?3, ?3, 1)");
        own.bind(1, letterId).bind(2, call.positionId).bind(3, now);
        own.step();
        const qint64 ownId = store.lastInsertId();
        auto other = store.prepare("SELECT id FROM positions WHERE id <> ?1 ORDER BY id LIMIT 1");
        other.bind(1, call.positionId);
        // With no other position in the store, the caller refers the letter to itself.
        const qint64 receiver = other.step() ? other.integer(0) : call.positionId;
        // Send times lie one second apart, so sorting by time gives the same order as the numbers
        // in the texts: referral 3 is sent at now + 3000 ms.
        for (qint64 i = 1; i <= count; ++i) {
            auto r = store.prepare(
                "INSERT INTO referrals (letter_id, parent_id, sender_position_id, receiver_position_id, refer_type_id, sent_ms, refer_text) "
                "VALUES (?1, ?2, ?3, ?4, 1, ?5, ?6)");
            r.bind(1, letterId).bind(2, ownId).bind(3, call.positionId).bind(4, receiver).bind(5, now + i * 1000)
                .bind(6, QStringLiteral("<p>%1 <b>%2</b></p>").arg(QString::fromUtf16(u"ارجاع شماره")).arg(i));
            r.step();
        }
        // A letter code is built from a referral id, not from the letter's id, so ownId is the one
        // to pass.
        return K::value(WireValue::text(K::letterCode(ownId)));
    });
}

}  // namespace office
