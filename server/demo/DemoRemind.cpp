/*
 * Stores fixed Persian reminder texts for one position, chosen as the first user's default one. It
 * reads up to six received letters of that position, then inserts the open reminders with times
 * after `now` and the finished ones with times before it. Letters have to be stored before this
 * runs, because the links are referral ids read here; without letters the reminders go in
 * unlinked.
 */
#include "DemoRemind.h"

#include <QList>
#include <QString>
#include <QVariant>

#include "OfficeStore.h"

namespace office::demo {

namespace {

QString q(const char16_t* s) { return QString::fromUtf16(s); }

const char16_t* const kOpen[] = {
    u"ارسال صورت‌جلسه کمیته خرید",
    u"پیگیری پرداخت صورت‌حساب پیمانکار",
    u"تهیه گزارش عملکرد سه‌ماهه برای ارائه در جلسه هیئت مدیره و ارسال نسخه‌ای از آن به معاونت اداری",
    u"تماس با بانک درباره ضمانت‌نامه",
    u"بررسی پیش‌نویس بودجه سال آینده",
    u"تمدید بیمه‌نامه تجهیزات",
    u"پاسخ به نامه واحد حقوقی",
    u"هماهنگی بازدید از انبار",
    u"ثبت اسناد حسابداری ماه گذشته",
    u"ارسال فهرست اقلام مورد نیاز",
    u"جلسه با مشاور مالیاتی",
    u"تسویه حساب با تأمین‌کننده",
    u"بازبینی قراردادهای پشتیبانی",
    u"پیگیری مصوبات جلسه قبل",
    u"ارائه گزارش هزینه‌های جاری",
    u"تأیید درخواست‌های مرخصی",
    u"به‌روزرسانی فهرست دارایی‌ها",
    u"بررسی پیشنهاد قیمت‌ها",
    u"پیگیری وصول مطالبات",
    u"تهیه برنامه آموزشی کارکنان",
    u"هماهنگی جلسه حسابرسی",
    u"ارسال گزارش به معاونت",
    u"بررسی درخواست خرید فوری",
    u"یادداشت برای جلسه هفته بعد",
};

const char16_t* const kDone[] = {u"امضای چک‌های حقوق", u"ارسال لیست بیمه", u"بایگانی اسناد سال قبل"};

}  // namespace

void DemoRemind::seed(OfficeStore& store, qint64 now) {
    const qint64 hour = 3600LL * 1000;
    auto first = store.prepare(
        "SELECT p.id FROM positions p JOIN users u ON u.id = p.user_id ORDER BY u.id, p.is_default DESC, p.sort_order LIMIT 1");
    // With no position joined to a user there is nobody to remind, so nothing is written.
    if (!first.step()) return;
    const qint64 pos = first.integer(0);
    QList<QVariant> inbox;
    auto letters = store.prepare("SELECT id FROM referrals WHERE receiver_position_id = ?1 AND is_own = 0 ORDER BY id LIMIT 6");
    letters.bind(1, pos);
    while (letters.step()) inbox.append(letters.value(0));

    int k = 0;
    // Links fall on k = 1, 5, 9, 13, 17 and 21, where k / 4 gives 0 to 5. Six letters are used
    // once each; two letters alternate.
    for (const char16_t* text : kOpen) {
        // Every fourth reminder is about a letter of the inbox.
        const QVariant refer = k % 4 == 1 && !inbox.isEmpty() ? inbox[(k / 4) % inbox.size()] : QVariant();
        auto r = store.prepare("INSERT INTO reminders (position_id, refer_id, text, fire_ms, is_final) VALUES (?1, ?2, ?3, ?4, 0)");
        // k = 0 fires 18 hours ahead and k = 23 fires 225 hours ahead, nine hours apart.
        r.bind(1, pos).bind(2, refer).bind(3, q(text)).bind(4, now + (k + 2) * 9 * hour);
        r.step();
        ++k;
    }
    k = 0;
    for (const char16_t* text : kDone) {
        auto r = store.prepare("INSERT INTO reminders (position_id, refer_id, text, fire_ms, is_final) VALUES (?1, ?2, ?3, ?4, 1)");
        // The finished ones lie 30, 60 and 90 hours back.
        r.bind(1, pos).bind(2, k == 0 && !inbox.isEmpty() ? inbox.front() : QVariant()).bind(3, q(text)).bind(4, now - (k + 1) * 30 * hour);
        r.step();
        ++k;
    }
}

}  // namespace office::demo
