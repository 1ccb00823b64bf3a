/*
 * Marks the live-object record when a test's fixture is built and, when it is destroyed, reports
 * as a test failure the system objects made since and still alive.
 */
#include "support/LiveObjectCheck.h"

#include <gtest/gtest.h>

#include "runtime/core/LiveObjects.h"

namespace testenv {

LiveObjectCheck::LiveObjectCheck() {
    rt::LiveObjects::track(true);
    mark_ = rt::LiveObjects::mark();
}

LiveObjectCheck::~LiveObjectCheck() {
    const QStringList left = rt::LiveObjects::systemObjectsSince(mark_);
    rt::LiveObjects::track(false);
    if (!left.isEmpty())
        ADD_FAILURE() << left.size() << " object(s) outlived the test: " << left.join(QStringLiteral(", ")).toStdString();
}

}  // namespace testenv
