/*
 * Stores unsent draft letters for the positions of the user with the lowest user id. The seeding
 * first looks up those writers, one addressee and a template, then prepares the contents once as
 * bytes: a length-prefixed text, a PNG drawn in memory and two sample files that DemoFiles writes
 * under the files directory. For each writer it then inserts a letter, the writer's own referral,
 * a receiver and a body, tied together by the new letter's id. Content that came out empty drops
 * its draft for every writer.
 */
#include "DemoCompose.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QUuid>
#include <QtEndian>

#include "OfficeStore.h"
#include "demo/DemoFiles.h"
#include "demo/DemoLetters.h"

namespace office::demo {

namespace {

QString q(const char16_t* s) { return QString::fromUtf16(s); }

/// Pen strokes on a transparent page the size of the template: a greeting, a few lines of
/// handwriting and a signature, in dark blue ink.
QByteArray drawing(const QSize& size) {
    QImage page(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be cleared; transparent rather than white
    // keeps the letterhead visible under the ink.
    page.fill(Qt::transparent);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x14, 0x2a, 0x6b), std::max(3.0, size.width() / 300.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double w = size.width(), h = size.height();
    for (int line = 0; line < 6; ++line) {
        QPainterPath path;
        // Baselines run from 30% to 65% of the height, and the sixth line stops at 55% of the
        // width like the short end of a paragraph. Fractions of the size keep the layout the same
        // for any template.
        const double y = h * (0.3 + line * 0.07);
        const double right = w * 0.88, left = w * (line == 5 ? 0.55 : 0.14);
        path.moveTo(right, y);
        // Strokes go from right to left, each 2% of the width. The term (int(x) / 7) % 3 lifts the
        // control point by 0, 1.2% or 2.4% of the height, which makes the line uneven yet
        // identical on every run.
        for (double x = right; x > left; x -= w * 0.02)
            path.quadTo(x - w * 0.005, y - h * 0.012 * ((int(x) / 7) % 3), x - w * 0.01, y + h * 0.004);
        p.drawPath(path);
    }
    QPainterPath signature;
    signature.moveTo(w * 0.2, h * 0.82);
    signature.cubicTo(w * 0.25, h * 0.74, w * 0.3, h * 0.88, w * 0.34, h * 0.8);
    signature.cubicTo(w * 0.37, h * 0.75, w * 0.4, h * 0.84, w * 0.45, h * 0.79);
    p.drawPath(signature);
    p.end();
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    page.save(&out, "PNG");
    return png;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

QByteArray DemoCompose::textPage(const QString& text) {
    // Cut by bytes, not characters, because the count in front has only 16 bits. A four-letter
    // Persian word takes 8 bytes and is stored as 00 08 and those 8 bytes; an empty text still
    // gives the two zero bytes.
    const QByteArray utf8 = text.toUtf8().left(0xFFFF);
    QByteArray page(2, '\0');
    qToBigEndian<quint16>(quint16(utf8.size()), page.data());
    return page + utf8;
}

void DemoCompose::seed(OfficeStore& store, const QString& filesDir, qint64 now) {
    QList<qint64> writers;
    for (auto p = store.prepare("SELECT id FROM positions WHERE user_id = (SELECT MIN(user_id) FROM positions) ORDER BY id");
         p.step();)
        writers.append(p.integer(0));
    // Positions of other users, a default one first and then the lowest id. If there is none,
    // addressee stays 0 and the drafts get no receiver row.
    auto other = store.prepare(
        "SELECT id FROM positions WHERE user_id != (SELECT MIN(user_id) FROM positions) ORDER BY is_default DESC, id LIMIT 1");
    const qint64 addressee = other.step() ? other.integer(0) : 0;
    auto templ = store.prepare("SELECT id, picture_path FROM templates ORDER BY id LIMIT 1");
    const qint64 templateId = templ.step() ? templ.integer(0) : 0;
    const QImage letterhead(QDir(filesDir).filePath(templ.text(1)));

    const QString samples = QDir(filesDir).filePath(QStringLiteral("samples"));
    QDir().mkpath(samples);
    const QString organisation = store.setting(QStringLiteral("CompanyName"));
    auto sample = [&](Attachment kind, const char* name) {
        const QString file = QDir(samples).filePath(QString::fromLatin1(name));
        // A sample left by an earlier run is reused. If writing fails, fileBytes finds nothing to
        // open and returns an empty array, so that draft is skipped.
        if (!QFile::exists(file)) DemoFiles::write(kind, file, organisation, QString());
        return fileBytes(file);
    };
    const QByteArray scan = sample(Attachment::ScannedPage, "draft-page.jpg");
    const QByteArray document = sample(Attachment::Document, "draft-text.docx");
    // The drawing takes the letterhead's pixel size so that both cover the same page. Without a
    // readable picture there is no pen draft.
    const QByteArray pen = letterhead.isNull() ? QByteArray() : drawing(letterhead.size());

    struct Body {
        const char16_t* subject;
        const char* kind;
        const char* extension;
        QByteArray content;
        bool onTemplate;
    };
    const Body drafts[] = {
        {u"پیش‌نویس درخواست تمدید قرارداد نگهداری", "WebEditor", ".txt",
         textPage(q(u"با سلام و احترام،\nقرارداد نگهداری تجهیزات تا پایان ماه جاری اعتبار دارد. خواهشمند است "
                    u"دستور فرمایید مقدمات تمدید آن فراهم شود.\nبا تشکر")),
         false},
        {u"یادداشت دست‌نویس دربارهٔ جلسهٔ هماهنگی", "Doodle", ".png", pen, true},
        {u"تصویر نامهٔ امضاشدهٔ پیمانکار", "FileEditor", ".jpg", scan, false},
        {u"پیش‌نویس گزارش سالانه (ویرایشگر متن)", "Word", ".docx", document, false},
    };
    int nth = 0;
    for (qint64 writer : writers) {
        for (const Body& d : drafts) {
            if (d.content.isEmpty()) continue;
            // The counter runs on across writers, so no two drafts share a time: the first is 4
            // hours old, then 7, 10 and 13, and the next writer starts at 16. A skipped draft does
            // not advance it.
            const qint64 created = now - (++nth * 3 + 1) * 3600000LL;
            auto letter = store.prepare(
                "INSERT INTO letters (subject, letter_date_ms, created_ms, creator_position_id, is_draft, sender_position_id, draft_type, "
                "template_id) VALUES (?1, ?2, ?2, ?3, 1, ?3, ?4, ?5)");
            letter.bind(1, q(d.subject)).bind(2, created).bind(3, writer).bind(4, QString::fromLatin1(d.kind))
                .bind(5, d.onTemplate && templateId ? QVariant(templateId) : QVariant());
            letter.step();
            // Read before the next insert, which would replace it; the three rows below refer to
            // this id.
            const qint64 letterId = store.lastInsertId();
            // The writer is both sender and receiver, and the view time equals the sent time, so
            // the draft does not count as unread. DemoHistory leaves such rows out through is_own
            // = 0.
            auto own = store.prepare(
                "INSERT INTO referrals (letter_id, sender_position_id, receiver_position_id, sent_ms, first_view_ms, is_own) "
                "VALUES (?1, ?2, ?2, ?3, ?3, 1)");
            own.bind(1, letterId).bind(2, writer).bind(3, created);
            own.step();
            if (addressee && addressee != writer) {
                auto to = store.prepare("INSERT INTO letter_receivers (letter_id, position_id) VALUES (?1, ?2)");
                to.bind(1, letterId).bind(2, addressee);
                to.step();
            }
            auto body = store.prepare(
                "INSERT INTO letter_bodies (letter_id, extension, content, created_ms, row_guid) VALUES (?1, ?2, ?3, ?4, ?5)");
            body.bind(1, letterId).bind(2, QString::fromLatin1(d.extension)).bind(3, d.content).bind(4, created)
                .bind(5, QUuid::createUuid().toString(QUuid::WithoutBraces));
            body.step();
        }
    }
}

}  // namespace office::demo
