/*
 * Puts a fixed Persian HTML page into the served folder as UTF-8, the charset its meta tag names,
 * and leaves a file that is already there alone.
 */
#include "DemoGuide.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace office {

namespace {

const char16_t kGuide[] = uR"(<!DOCTYPE html>
<html lang="fa" dir="rtl">
<head>
<meta charset="utf-8">
<title>راهنمای دلمورا</title>
</head>
<body>
<h1>راهنمای دلمورا</h1>
<p>دلمورا نامه‌های اداری شما را روی تلفن همراه و تبلت می‌آورد: کارتابل، ارجاع، یادآوری و جستجو.</p>
<h2>ورود</h2>
<p>نام کاربری، رمز عبور و نشانی سرور سازمان را وارد کنید و «ورود» را بزنید. پس از ورود، فهرست سمت‌های شما نمایش داده می‌شود؛ سمت دلخواه را برگزینید و «ورود به برنامه» را بزنید.</p>
<h2>کارتابل و نامه‌ها</h2>
<p>در کارتابل، نامه‌های خوانده‌نشده پررنگ‌اند. با کشیدن یک ردیف به کنار، کارهای سریع مانند بایگانی و ارجاع نمایش داده می‌شوند. با زدن روی نامه، متن و پیوست‌ها و سابقه ارجاع آن را می‌بینید.</p>
<h2>ارجاع</h2>
<p>در فرم ارجاع، گیرندگان را برگزینید، متن ارجاع را بنویسید یا با قلم بکشید و «ارسال» را بزنید.</p>
<h2>فکس</h2>
<p>از منوی «بیشتر» نامه، «فکس» را برگزینید، شماره فکس را وارد کنید (چند شماره را با ویرگول جدا کنید، مانند 02188776655,02188776644) و اگر پیوست‌ها هم باید فرستاده شوند، گزینه پیوست‌ها را بزنید. سرور نمایشی فکس را ثبت می‌کند و شماره‌ای را که فقط از رقم، فاصله، خط تیره و + آغازین نباشد نمی‌پذیرد.</p>
<h2>خروج</h2>
<p>از منوی کناری «خروج» را بزنید تا از حساب خود خارج شوید.</p>
</body>
</html>
)";

}  // namespace

bool DemoGuide::write(const QString& filesDir) {
    // The served path and the file path share their tail: /files/guide/index.html becomes
    // guide/index.html under filesDir.
    const QString file = QDir(filesDir).filePath(path().mid(QStringLiteral("/files/").size()));
    // An existing file is success whatever it holds, so a change to kGuide reaches a folder only
    // once the old page is gone.
    if (QFileInfo::exists(file)) return true;
    if (!QDir().mkpath(QFileInfo(file).path())) return false;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    // write() answers -1 on failure, and flush() empties the file's buffer now, so an error in
    // that last step still makes the answer false.
    return out.write(QString::fromUtf16(kGuide).toUtf8()) >= 0 && out.flush();
}

}  // namespace office
