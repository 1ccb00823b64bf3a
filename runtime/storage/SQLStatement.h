#pragma once
// One SQL statement run on a connection: its text, its parameters by name ("@ID", ":ID") or by
// position ("0" for the first "?"), and the results it answered.
//
// Parameter values are bound, never written into the text, so quotes in them are data. Texts
// bind as TEXT, Numbers as INTEGER when whole and as REAL otherwise, Booleans as 0 or 1, byte
// arrays as BLOB, dates as their time in ms, null and undefined as NULL, and any other object
// as its AMF 3 bytes in a BLOB.
//
// On a synchronous connection execute() runs at once and throws a SQLError on failure. On an
// asynchronous one it returns at once with `executing` true; RESULT (or a SQLErrorEvent) follows
// on the main thread, `executing` turning false just before, so a listener can execute the
// statement again with new text. The statement stays alive until then; when the program ends
// before the report arrives, it is freed with the report.
#include "runtime/events/EventDispatcher.h"
#include "runtime/storage/SQLResult.h"

namespace rt {

class SQLConnection;

class SQLStatement : public EventDispatcher {
    RT_OBJECT("rt.data::SQLStatement")
public:
    SQLStatement();
    ~SQLStatement() override;

    Ref<SQLConnection> sqlConnection() const { return connection_; }
    void setSqlConnection(const Ref<SQLConnection>& c);
    QString text() const { return text_; }
    /// Changing the text or the connection of an executing statement throws.
    void setText(const QString& text);
    /// Set members on it: parameters()->set("@ID", id).
    Ref<Object> parameters() const { return parameters_; }
    void clearParameters();

    void execute(int prefetch = -1);
    bool executing() const { return executing_; }
    /// The result of the last execution that finished (each execution replaces it; an
    /// execution in flight or a failed one leaves none), or null.
    Ref<SQLResult> getResult() const { return result_; }

private:
    Ref<SQLConnection> connection_;
    QString text_;
    Ref<Object> parameters_;
    bool executing_ = false;
    Ref<SQLResult> result_;
};

}  // namespace rt
