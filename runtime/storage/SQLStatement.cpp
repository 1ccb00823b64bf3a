/*
 * Runs one SQL text with its parameters on a connection and converts values in both directions.
 * execute() copies the text and turns the parameters into plain SQL values with toSql(), then runs
 * them at once or hands them to the connection's queue. On success toResult() builds the rows from
 * the outcome through fromSql(). While queued work is out, executing_ bars a second execute() and
 * changes to the text or connection.
 */
#include "runtime/storage/SQLStatement.h"

#include <cmath>

#include "runtime/core/Array.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/SQLConnection.h"
#include "runtime/storage/SQLErrorEvent.h"
#include "runtime/storage/SQLEvent.h"
#include "runtime/storage/SQLResult.h"
#include "runtime/system/ClassRegistry.h"

namespace rt {

RT_REGISTER_CLASS(SQLStatement, "rt.data.SQLStatement", "rt.events.EventDispatcher")

namespace {

Error illegal(const QString& message) { return Error(message, QStringLiteral("IllegalOperationError"), 3105); }

SqlValue toSql(const Value& v) {
    switch (v.type()) {
    case Value::Type::Undefined:
    case Value::Type::Null: return std::monostate{};
    case Value::Type::Boolean: return qint64(v.toBoolean() ? 1 : 0);
    case Value::Type::Number: {
        double d = v.toNumber();
        if (std::isnan(d)) return std::monostate{};
        // Up to 2^53 a double holds whole numbers exactly, so 3.0 binds as INTEGER 3 while 2.5
        // stays REAL. Beyond the limit, 1e300 or infinity also stay REAL, since converting a
        // double outside the range of qint64 is undefined.
        if (d == std::trunc(d) && std::fabs(d) <= 9007199254740992.0) return qint64(d);
        return d;
    }
    case Value::Type::String: return v.toString();
    case Value::Type::Object: break;
    }
    const Object* o = v.object();
    // Byte arrays and dates are objects as well, so they must be tested before the AMF fallback.
    // What the fallback stores comes back from fromSql() as a ByteArray, not as the object; the
    // reader has to decode it.
    if (auto* bytes = dynamic_cast<const ByteArray*>(o)) return bytes->data();
    if (const auto* asDate = dynamic_cast<const Date*>(o)) return asDate->time();
    auto amf = make<ByteArray>();
    amf->writeObject(v);
    return amf->data();
}

Value fromSql(const SqlValue& v) {
    return std::visit(
        [](const auto& x) -> Value {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return Value(nullptr);
            else if constexpr (std::is_same_v<T, qint64>) return Value(double(x));
            else if constexpr (std::is_same_v<T, double>) return Value(x);
            else if constexpr (std::is_same_v<T, QString>) return Value(x);
            else return Value(ByteArray::fromBytes(x));
        },
        v);
}

Ref<SQLResult> toResult(const SqlOutcome& out) {
    auto result = make<SQLResult>();
    result->rowsAffected = double(out.rowsAffected);
    result->lastInsertRowID = double(out.lastInsertRowID);
    // A SELECT that matches nothing also ends here with data null, so callers must test it before
    // reading rows.
    if (out.rows.empty()) return result;
    result->data = make<Array>();
    result->data->items().reserve(out.rows.size());
    for (const auto& row : out.rows) {
        auto record = make<Object>();
        // Columns with the same name land on one key; a join needs distinct AS names to keep both
        // values.
        for (size_t i = 0; i < row.size(); ++i) record->set(out.columns[qsizetype(i)], fromSql(row[i]));
        result->data->push(Value(record));
    }
    return result;
}

}  // namespace

SQLStatement::SQLStatement() : parameters_(make<Object>()) {}
SQLStatement::~SQLStatement() = default;

void SQLStatement::setSqlConnection(const Ref<SQLConnection>& c) {
    if (executing_) throw illegal(QStringLiteral("Error #3106: the statement is executing"));
    connection_ = c;
}

void SQLStatement::setText(const QString& text) {
    if (executing_) throw illegal(QStringLiteral("Error #3106: the statement is executing"));
    text_ = text;
}

void SQLStatement::clearParameters() {
    for (const QString& key : parameters_->dynamicKeys()) parameters_->deleteProperty(key);
}

// The prefetch argument is ignored: the whole answer is collected in one go.
void SQLStatement::execute(int) {
    if (executing_) throw illegal(QStringLiteral("Error #3106: the statement is executing"));
    if (!connection_ || !connection_->acceptsWork())
        throw illegal(QStringLiteral("Error #3105: Operation is only allowed if a connection is open."));
    std::vector<SqlParameter> params;
    // Converted on the calling thread, so the worker gets plain values and never touches the
    // parameters object. Changing a parameter after execute() therefore affects the next run, not
    // the queued one.
    for (const QString& key : parameters_->dynamicKeys()) params.emplace_back(key, toSql(parameters_->get(key)));
    QString text = text_;
    result_ = nullptr;

    if (!connection_->isAsync()) {
        SqlOutcome out = connection_->database().execute(text, params);
        if (!out.ok) throw SQLError(QStringLiteral("execute"), out.error, text, out.errorCode);
        result_ = toResult(out);
        return;
    }
    executing_ = true;
    // The completion holds the statement: it stays alive until its result is reported, and is
    // freed with the completion when the program ends before the report can arrive.
    connection_->enqueue([text, params = std::move(params)](SqliteDatabase& db) { return db.execute(text, params); },
                         [this, self = Ref<SQLStatement>(this), text](const SqlOutcome& out) {
                             executing_ = false;
                             if (!out.ok) {
                                 dispatchEvent(make<SQLErrorEvent>(SQLErrorEvent::ERROR,
                                                                   SQLError(QStringLiteral("execute"), out.error, text, out.errorCode)));
                                 return;
                             }
                             // Stored before the event, so that a RESULT listener finds the rows
                             // in getResult().
                             result_ = toResult(out);
                             dispatchEvent(make<SQLEvent>(SQLEvent::RESULT));
                         });
}

}  // namespace rt
