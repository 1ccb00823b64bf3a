/*
 * Produces the demo's attachment files from code alone. DemoFiles::write picks a builder by kind:
 * the scanned page is painted and saved as JPEG, the report is handed to LetterPdf, and the
 * workbook and the text document are put together as XML parts in a StoredZip. Both office
 * packages share addPackageParts for their fixed opening parts and save for writing the bytes.
 * Other kinds go on to DemoAttaches, and the builder's success or failure is returned to the
 * caller.
 */
#include "DemoFiles.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include "DemoAttaches.h"
#include "StoredZip.h"
#include "render/LetterPdf.h"

namespace office::demo {

namespace {

QString t(const char16_t* s) { return QString::fromUtf16(s); }

// Makes text fit for XML content: &, < and > would otherwise break the markup, and UTF-8 matches
// the encoding that the parts declare.
QByteArray escaped(const QString& s) { return s.toHtmlEscaped().toUtf8(); }

// Replaces an existing file. False if it can't be opened or takes fewer bytes than given.
bool save(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QTextOption rightToLeft() {
    // In right-to-left text Qt mirrors a plain AlignRight to the left edge; AlignAbsolute keeps it
    // on the physical right.
    QTextOption o(Qt::AlignRight | Qt::AlignAbsolute);
    o.setTextDirection(Qt::RightToLeft);
    o.setWrapMode(QTextOption::WordWrap);
    return o;
}

/// The two parts every office package starts with: the content types (the defaults and the
/// package's own `overrides`) and the relationship to its main part.
void addPackageParts(StoredZip& zip, const QByteArray& overrides, const QByteArray& mainPart) {
    // The xml default is only a generic type, so the main parts need their own entries in
    // `overrides`. Part names there begin with a slash, while `mainPart` is given without one,
    // relative to the package root.
    zip.add("[Content_Types].xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" + overrides + "</Types>");
    zip.add("_rels/.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"" +
                mainPart + "\"/></Relationships>");
}

/// A signed and stamped letter from a contractor as a scanner gives it: off-white, a little
/// askew, speckled.
bool scannedPage(const QString& file) {
    QImage page(1240, 1754, QImage::Format_RGB32);  // A4 at 150 dpi
    page.fill(QColor(0xf3, 0xf0, 0xe8));
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    // Turns the page about its centre (620, 877), half of 1240 by 1754; a bare rotate would swing
    // it about the top left corner. At 0.7 degrees the middle of the right edge drops by about 8
    // pixels. All later painting is tilted, the background is not.
    p.translate(620, 877);
    p.rotate(0.7);
    p.translate(-620, -877);
    p.setPen(QColor(0x22, 0x22, 0x2a));
    QFont heading(QStringLiteral("Noto Sans Arabic"));
    heading.setPixelSize(38);
    heading.setBold(true);
    p.setFont(heading);
    p.drawText(QRectF(120, 110, 1000, 60), t(u"شرکت ساختمانی پیمان‌سازان"), rightToLeft());
    p.drawLine(120, 190, 1120, 190);
    QFont body(QStringLiteral("Noto Naskh Arabic"));
    body.setPixelSize(30);
    p.setFont(body);
    const QString text = LetterPdf::persianDigits(
        t(u"شماره: 2318      تاریخ: 1405/02/14\n\n"
          u"با سلام و احترام،\n"
          u"پیرو مذاکرات انجام‌شده و بر اساس بند پنجم قرارداد، صورت‌وضعیت شماره شش این شرکت در موعد مقرر تحویل شده "
          u"است، اما با گذشت دو ماه هنوز مبلغی بابت آن پرداخت نشده است. این تأخیر انجام تعهدات شرکت در برابر "
          u"پیمانکاران جزء و تأمین‌کنندگان مصالح را با دشواری روبه‌رو کرده است.\n"
          u"خواهشمند است دستور فرمایید مبلغ صورت‌وضعیت همراه با خسارت تأخیر، بر پایه ماده دوازدهم قرارداد، "
          u"حداکثر ظرف ده روز پرداخت شود.\n\n"
          u"با تشکر\nمدیرعامل شرکت پیمانکار"));
    p.drawText(QRectF(140, 240, 960, 1100), text, rightToLeft());
    // The stamp and the signature.
    p.setPen(QPen(QColor(0x2a, 0x4d, 0xa8, 190), 5));
    // Two circles about one centre form the ring of the stamp. The label's box below, 200 by 50
    // from (230, 1295), has the same centre, so move them together.
    p.drawEllipse(QPointF(330, 1320), 120, 120);
    p.drawEllipse(QPointF(330, 1320), 92, 92);
    QFont stamp = body;
    stamp.setPixelSize(24);
    p.setFont(stamp);
    p.drawText(QRectF(230, 1295, 200, 50), t(u"دفتر مرکزی"), QTextOption(Qt::AlignCenter));
    p.setPen(QPen(QColor(0x10, 0x20, 0x60), 4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath signature(QPointF(820, 1330));
    signature.cubicTo(860, 1250, 900, 1400, 940, 1300);
    signature.cubicTo(970, 1230, 990, 1380, 1040, 1320);
    signature.lineTo(1080, 1340);
    p.drawPath(signature);
    // Painting has to be finished before the loop below writes to the image's pixels directly.
    p.end();
    // Scanner noise, the same every time.
    QRandomGenerator noise(1405);
    // Touches at most 60000 of about 2.17 million pixels, under 3%, as points may repeat. Shades
    // run from 150 to 239 with blue 8 lower, which keeps the specks as warm as the paper. The
    // fixed seed gives the same picture only while the calls to bounded keep their order and
    // ranges.
    for (int i = 0; i < 60000; ++i) {
        const int x = int(noise.bounded(page.width())), y = int(noise.bounded(page.height()));
        const int shade = 150 + int(noise.bounded(90));
        page.setPixel(x, y, qRgb(shade, shade, shade - 8));
    }
    return page.save(file, "JPEG", 80);
}

/// A report of several pages, printed as the organisation prints its letters.
bool report(const QString& file, const QString& organisation, const QString& logoFile) {
    LetterPrint r;
    r.organisation = organisation;
    r.logoFile = logoFile;
    r.subject = t(u"گزارش کامل بررسی و پیشنهادها");
    r.number = QStringLiteral("1405/11/204");
    r.date = QStringLiteral("1405/02/20");
    r.senderName = t(u"واحد برنامه‌ریزی و بودجه");
    QStringList paragraphs{t(u"با سلام و احترام،")};
    const char16_t* parts[] = {
        u"این گزارش نتیجه بررسی وضعیت موجود، هزینه‌ها و پیشنهادهای واحد را در بر دارد. داده‌ها از سامانه‌های "
        u"مالی و اداری استخراج و با اسناد بایگانی تطبیق داده شده است.",
        u"در بخش نخست، روند هزینه‌ها در چهار فصل گذشته بررسی شده است. بیشترین افزایش به قراردادهای پشتیبانی و "
        u"نگهداری مربوط است که بخش عمده آن از تعدیل قیمت‌ها ناشی می‌شود.",
        u"در بخش دوم، گزینه‌های کاهش هزینه بدون افت کیفیت خدمات سنجیده شده است: یکپارچه‌سازی قراردادهای پراکنده، "
        u"برگزاری مناقصه برای خریدهای بزرگ و بازنگری در ساعات کار پیمانکاران.",
        u"در بخش سوم، برنامه زمان‌بندی اجرای پیشنهادها و مسئولیت هر واحد آمده است. پیشنهاد می‌شود پیشرفت کار هر ماه "
        u"در جلسه معاونت اداری گزارش شود.",
    };
    // Repeats the four parts to fill several pages: with the greeting this makes 17 paragraphs,
    // one to a line of the text.
    for (int round = 0; round < 4; ++round)
        for (const char16_t* part : parts) paragraphs.append(t(part));
    r.text = paragraphs.join(QLatin1Char('\n'));
    return LetterPdf::write(r, file, nullptr);
}

/// A workbook of one right-to-left sheet: a heading row and rows of figures with their sums.
bool spreadsheet(const QString& file) {
    const QStringList header{t(u"ردیف"), t(u"شرح"), t(u"تعداد"), t(u"بهای واحد (ریال)"), t(u"جمع (ریال)")};
    // Name, then quantity and unit price. The price is 64-bit because the product needs it: 20
    // times 480000000 is 9600000000, beyond a 32-bit int.
    const std::pair<const char16_t*, std::pair<int, qint64>> rows[] = {
        {u"رایانه رومیزی", {20, 480000000}}, {u"چاپگر لیزری", {4, 310000000}}, {u"نمایشگر", {20, 95000000}},
        {u"قرارداد پشتیبانی سالانه", {1, 2400000000}}, {u"قطعات یدکی مرکز تلفن", {1, 730000000}},
    };
    // The rightToLeft view puts column A at the right edge. The widened columns are B, for the
    // names, and D to E, for the amounts.
    QByteArray sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetViews><sheetView workbookViewId=\"0\" rightToLeft=\"1\"/></sheetViews>"
        "<cols><col min=\"2\" max=\"2\" width=\"30\" customWidth=\"1\"/><col min=\"4\" max=\"5\" width=\"20\" customWidth=\"1\"/></cols>"
        "<sheetData>";
    // A cell with its text inline, so the package needs no shared strings part. `ref` is the
    // cell's address, such as B2.
    auto text = [](const QByteArray& ref, const QString& s) {
        return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + escaped(s) + "</t></is></c>";
    };
    sheet += "<row r=\"1\">";
    // Column letters come from counting on from A, here A1 to E1; one letter is enough for up to
    // 26 columns.
    for (int c = 0; c < header.size(); ++c) sheet += text(QByteArray(1, char('A' + c)) + "1", header[c]);
    sheet += "</row>";
    int n = 1;
    for (const auto& [name, figures] : rows) {
        // The heading holds row 1, so figures start at row 2 while the serial number in column A,
        // n - 1, starts at 1.
        const QByteArray r = QByteArray::number(++n);
        // Column E carries both the formula and its result, so a reader that doesn't calculate
        // still shows the sum. Row 2 gets C2*D2 with 9600000000. If the figures change, the stored
        // result follows because it is worked out here too.
        sheet += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + QByteArray::number(n - 1) + "</v></c>" + text("B" + r, t(name)) +
                 "<c r=\"C" + r + "\"><v>" + QByteArray::number(figures.first) + "</v></c><c r=\"D" + r + "\"><v>" +
                 QByteArray::number(figures.second) + "</v></c><c r=\"E" + r + "\"><f>C" + r + "*D" + r + "</f><v>" +
                 QByteArray::number(figures.first * figures.second) + "</v></c></row>";
    }
    sheet += "</sheetData></worksheet>";
    StoredZip zip;
    // These names must match the paths added to the zip below, apart from the leading slash.
    addPackageParts(zip,
                    "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                    "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>",
                    "xl/workbook.xml");
    // The sheet is found through its r:id, which must equal the Id in the relationships part that
    // follows; sheetId is a separate number inside the workbook.
    zip.add("xl/workbook.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets><sheet name=\"" + escaped(t(u"برآورد")) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    // The target is relative to the workbook's folder, so worksheets/sheet1.xml means
    // xl/worksheets/sheet1.xml in the package.
    zip.add("xl/_rels/workbook.xml.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "</Relationships>");
    zip.add("xl/worksheets/sheet1.xml", sheet);
    return save(file, zip.bytes());
}

/// A word-processor document of right-to-left paragraphs under a bold title.
bool document(const QString& file) {
    const char16_t* clauses[] = {
        u"ماده ۱- موضوع قرارداد: پشتیبانی، نگهداری و به‌روزرسانی سامانه‌های مالی و اداری کارفرما.",
        u"ماده ۲- مدت قرارداد: یک سال خورشیدی از تاریخ امضا، با امکان تمدید به توافق طرفین.",
        u"ماده ۳- مبلغ قرارداد: بر پایه جدول پیوست، در چهار قسط فصلی پس از تأیید گزارش کار پرداخت می‌شود.",
        u"ماده ۴- تعهدات پیمانکار: پاسخ به درخواست‌های فوری حداکثر ظرف چهار ساعت کاری و رفع اشکال ظرف دو روز.",
        u"ماده ۵- حل اختلاف: اختلاف‌ها نخست از راه مذاکره و در صورت عدم توافق از راه داوری حل می‌شود.",
    };
    // Persian is laid out as complex script, so the font, weight and size are set through cs, bCs
    // and szCs. Sizes are in half points: 32 gives a 16 point title and 26 gives 13 point clauses.
    // The bidi mark sets the direction of the paragraph, rtl that of the run.
    auto paragraph = [](const QString& s, bool bold) {
        return "<w:p><w:pPr><w:bidi/><w:jc w:val=\"both\"/></w:pPr><w:r><w:rPr>" + QByteArray(bold ? "<w:b/><w:bCs/>" : "") +
               "<w:rtl/><w:rFonts w:cs=\"Noto Naskh Arabic\"/><w:szCs w:val=\"" + (bold ? "32" : "26") + "\"/></w:rPr><w:t>" +
               escaped(s) + "</w:t></w:r></w:p>";
    };
    QByteArray body = paragraph(t(u"پیش‌نویس قرارداد پشتیبانی سامانه‌ها"), true);
    for (const char16_t* c : clauses) body += paragraph(t(c), false);
    StoredZip zip;
    addPackageParts(zip,
                    "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>",
                    "word/document.xml");
    // The section properties have to be the last element of the body. Page sizes are in twentieths
    // of a point, so 11906 by 16838 is A4.
    zip.add("word/document.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + body +
            "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:bidi/></w:sectPr></w:body></w:document>");
    return save(file, zip.bytes());
}

}  // namespace

bool DemoFiles::write(Attachment kind, const QString& file, const QString& organisation, const QString& logoFile) {
    // Only the report uses the organisation and the logo; a caller that wants another kind may
    // pass empty strings, as DemoCompose does for the logo.
    switch (kind) {
    case Attachment::ScannedPage: return scannedPage(file);
    case Attachment::Report: return report(file, organisation, logoFile);
    case Attachment::Spreadsheet: return spreadsheet(file);
    case Attachment::Document: return document(file);
    default: return DemoAttaches::write(kind, file);
    }
}

}  // namespace office::demo
