/*
 * Turns the two kinds of letter search into conditions for LetterRows, which runs the query and
 * builds the page. Both start from the Visible box of the calling position and append conditions
 * to the filter, each an SQL fragment with the value to bind. User input travels as a bound value
 * and not inside the SQL text. A search that adds no condition pages through the whole box.
 */
#include "SearchHandlers.h"

#include "store/LetterRows.h"

namespace office {

namespace {

using K = HandlerKit;

/// Whether a query field narrows the search: neither null, blank, "None" nor 0.
bool filters(const WireValue& v) {
    // Null is tested first because the kind-specific reads below expect a value. Kinds other than
    // text and integer, dates among them, count as a filter whenever they are present.
    if (v.isNil()) return false;
    if (v.kind() == WireValue::Kind::Text) return !v.asText().trimmed().isEmpty() && v.asText().trimmed() != QLatin1String("None");
    if (v.kind() == WireValue::Kind::Int) return v.asInt() != 0;
    return true;
}

}  // namespace

void SearchHandlers::add(HandlerMap& h, OfficeStore& store) {
    h.insert(QStringLiteral("AdvancedStringSearchInbox"), [&store](Call& call) {
        const PageRequest page = K::page(call);
        LetterRows::Filter f{LetterRows::Box::Visible, call.positionId};
        const QString text = K::text(call, "searchText").trimmed();
        // The limit applies after trimming, and counts UTF-16 units as QString does: 200 pass, 201
        // fault.
        if (text.length() > maxTextLength)
            throw SoapFault{QStringLiteral("s:Client"), QStringLiteral("Bad argument: searchText"),
                            QString::fromUtf16(u"متن جستجو بلندتر از اندازهٔ مجاز است."), {}};
        // One pattern is given for the five placeholders of this condition. The parentheses keep
        // its OR terms together when it is joined with others.
        if (!text.isEmpty())
            f.extra.append({"(l.subject LIKE ? ESCAPE '\\' OR IFNULL(l.number, '') LIKE ? ESCAPE '\\' OR "
                            "sp.person_name || ' ' || sp.title LIKE ? ESCAPE '\\' OR rp.person_name || ' ' || rp.title LIKE ? ESCAPE '\\' OR "
                            "cp.person_name || ' ' || cp.title LIKE ? ESCAPE '\\')",
                            K::containing(text)});
        return LetterRows::page(store, f, page);
    });

    h.insert(QStringLiteral("AdvancedSearchInbox"), [&store](Call& call) {
        const PageRequest page = K::page(call);
        const WireValue q = call.params.value(QStringLiteral("query"));
        LetterRows::Filter f{LetterRows::Box::Visible, call.positionId};
        // Looks a field up by its Latin-1 name; whether it takes part is then decided by filters.
        auto field = [&](const char* name) { return q.field(QString::fromLatin1(name)); };
        if (filters(field("LetterId"))) f.extra.append({"l.id = ?", field("LetterId").asInt()});
        if (filters(field("LetterNumber")))
            f.extra.append({"IFNULL(l.number, '') LIKE ? ESCAPE '\\'", K::containing(field("LetterNumber").asText().trimmed())});
        if (filters(field("Subject"))) f.extra.append({"l.subject LIKE ? ESCAPE '\\'", K::containing(field("Subject").asText().trimmed())});
        if (filters(field("LetterSender"))) {
            const qint64 p = K::positionOfContact(field("LetterSender").asText().trimmed());
            // A sender code that names no position faults the call instead of giving an empty
            // result.
            if (p == 0) K::badArgument(QStringLiteral("query.LetterSender"));
            f.extra.append({"l.creator_position_id = ?", p});
        }
        if (filters(field("LetterFirstReceiver"))) {
            const qint64 p = K::positionOfContact(field("LetterFirstReceiver").asText().trimmed());
            if (p == 0) K::badArgument(QStringLiteral("query.LetterFirstReceiver"));
            // EXISTS matches when at least one referral that is not the receiver's own went to
            // this position, and does not repeat a letter that has several such referrals.
            f.extra.append({"EXISTS (SELECT 1 FROM referrals x WHERE x.letter_id = l.id AND x.is_own = 0 AND x.receiver_position_id = ?)", p});
        }
        if (filters(field("LetterType"))) {
            const QString type = field("LetterType").asText().trimmed();
            if (type != QLatin1String("External") && type != QLatin1String("Internal") && type != QLatin1String("Indoor"))
                K::badArgument(QStringLiteral("query.LetterType"));
            // "Indoor" is accepted as another word for "Internal", the form compared with the
            // stored type.
            f.extra.append({"l.letter_type = ?", type == QLatin1String("Indoor") ? QStringLiteral("Internal") : type});
        }
        if (filters(field("SecretariatToSecretariatFormatId")))
            f.extra.append({"l.secretariat_format_id = ?", field("SecretariatToSecretariatFormatId").asInt()});
        // Both date bounds are inclusive, and either may be given alone.
        if (filters(field("StartLetterDate"))) f.extra.append({"l.letter_date_ms >= ?", field("StartLetterDate").asDateTime().toMSecsSinceEpoch()});
        if (filters(field("EndLetterDate"))) {
            // A date without a time of day bounds the whole of that day.
            QDateTime end = field("EndLetterDate").asDateTime();
            // Midnight is judged in local time. An end of 5 May 00:00 becomes 5 May 23:59:59.999,
            // while an end of 5 May 14:00 stays as it is.
            if (end.toLocalTime().time() == QTime(0, 0)) end = end.addDays(1).addMSecs(-1);
            f.extra.append({"l.letter_date_ms <= ?", end.toMSecsSinceEpoch()});
        }
        return LetterRows::page(store, f, page);
    });
}

}  // namespace office
