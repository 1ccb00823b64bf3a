/*
 * Checks the static job counter in Syncer, where wait adds outstanding jobs to a task id and each
 * isFinished call takes one off.
 */
#include <gtest/gtest.h>

#include "com/quorvapp/Syncer.h"

namespace {

TEST(Syncer, AnswersTrueOnceTheLastJobOfATaskIsDoneAndForgetsIt) {
    Syncer::reset(7);
    Syncer::wait(7, 3);
    EXPECT_FALSE(Syncer::isFinished(7));
    EXPECT_FALSE(Syncer::isFinished(7));
    EXPECT_TRUE(Syncer::isFinished(7));
    EXPECT_FALSE(Syncer::isFinished(7)) << "the finished task is forgotten";

    // Without a count, wait adds one job, so two calls need two answers.
    Syncer::wait(8);
    Syncer::wait(8);
    EXPECT_FALSE(Syncer::isFinished(8));
    EXPECT_TRUE(Syncer::isFinished(8));
}

TEST(Syncer, TasksAreIndependentAndUnknownIdsAreNotRegistered) {
    EXPECT_FALSE(Syncer::isFinished(4324324));
    Syncer::wait(4324324, 1);
    EXPECT_TRUE(Syncer::isFinished(4324324)) << "the earlier call registered nothing";

    Syncer::reset(248252);
    // The second task starts and finishes while this one still has two jobs, which must remain
    // untouched.
    Syncer::wait(248252, 2);
    Syncer::reset(548927);
    Syncer::wait(548927, 1);
    EXPECT_TRUE(Syncer::isFinished(548927));
    EXPECT_FALSE(Syncer::isFinished(248252));
    EXPECT_TRUE(Syncer::isFinished(248252));

    Syncer::wait(9, 5);
    Syncer::reset(9);
    EXPECT_TRUE(Syncer::isFinished(9)) << "reset drops outstanding jobs; the count goes below zero";
    EXPECT_FALSE(Syncer::isFinished(9));
}

}  // namespace
