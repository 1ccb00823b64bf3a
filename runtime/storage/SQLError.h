#pragma once
// A failed database operation: `message` holds what the database said, `details` the statement
// or file concerned, `operation` what was being done ("open", "execute", ...).
#include "runtime/core/Error.h"

namespace rt {

class SQLError : public Error {
public:
    SQLError(QString operation, QString message, QString details = QString(), int detailID = 0)
        : Error(std::move(message), QStringLiteral("SQLError"), 3115),
          operation_(std::move(operation)), details_(std::move(details)), detailID_(detailID) {}

    const QString& operation() const { return operation_; }
    const QString& details() const { return details_; }
    /// The database's own code for the failure.
    int detailID() const { return detailID_; }

private:
    QString operation_;
    QString details_;
    int detailID_;
};

}  // namespace rt
