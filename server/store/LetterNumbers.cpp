/*
 * Numbers letters from rows of the counters table, one row for each pair of secretariat and Solar
 * year, so a new year starts a new row by itself.
 */
#include "LetterNumbers.h"

#include "handlers/HandlerKit.h"

namespace office {

qint64 LetterNumbers::defaultSecretariat(OfficeStore& store) {
    auto s = store.prepare("SELECT MIN(id) FROM secretariat_formats");
    return s.step() ? s.integer(0) : 0;
}

namespace {

// Both writers build their key here: secretariat 2 in 1405 gives "letters-2-1405".
QString counterOf(qint64 secretariat, qint64 ms) {
    return QStringLiteral("letters-%1-%2").arg(secretariat).arg(HandlerKit::solarDate(ms).left(4));
}

}  // namespace

void LetterNumbers::continueSeries(OfficeStore& store, qint64 secretariat, qint64 ms, qint64 last) {
    // OR IGNORE leaves an existing counter alone; overwriting it could hand out the same numbers
    // twice.
    auto s = store.prepare("INSERT OR IGNORE INTO counters (name, value) VALUES (?1, ?2)");
    s.bind(1, counterOf(secretariat, ms)).bind(2, last);
    s.step();
}

QString LetterNumbers::next(OfficeStore& store, const QVariant& secretariat, qint64 ms) {
    const qint64 id = secretariat.isNull() ? defaultSecretariat(store) : secretariat.toLongLong();
    auto c = store.prepare("SELECT number_code FROM secretariat_formats WHERE id = ?1");
    c.bind(1, id);
    // Thrown before the counter is raised, so a failed call uses up no number.
    if (!c.step()) throw std::runtime_error("a letter is numbered by a secretariat that does not exist");
    const QString code = c.text(0);
    const QString year = HandlerKit::solarDate(ms).left(4);
    const QString counter = counterOf(id, ms);
    // Creates the row at 1 or adds one to it: after a stored 36 the number ends in 37.
    auto up = store.prepare("INSERT INTO counters (name, value) VALUES (?1, 1) ON CONFLICT(name) DO UPDATE SET value = value + 1");
    up.bind(1, counter);
    up.step();
    auto v = store.prepare("SELECT value FROM counters WHERE name = ?1");
    v.bind(1, counter);
    v.step();
    return year + QLatin1Char('/') + code + QLatin1Char('/') + QString::number(v.integer(0));
}

}  // namespace office
