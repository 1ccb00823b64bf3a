/*
 * Keeps two parallel lists, ids and their outstanding counts, matched by position, so an entry is
 * added to or removed from both together.
 */
#include "com/quorvapp/Syncer.h"

QList<uint32_t> Syncer::tasksID;
QList<double> Syncer::tasksJobs;

void Syncer::wait(uint32_t id, uint32_t count) {
    const qsizetype i = tasksID.indexOf(id);
    if (i >= 0) {
        tasksJobs[i] += count;
    } else {
        tasksID.append(id);
        tasksJobs.append(count);
    }
}

void Syncer::reset(uint32_t id) {
    const qsizetype i = tasksID.indexOf(id);
    if (i >= 0) {
        tasksJobs[i] = 0;
    } else {
        tasksID.append(id);
        tasksJobs.append(0);
    }
}

bool Syncer::isFinished(uint32_t id) {
    const qsizetype i = tasksID.indexOf(id);
    if (i < 0) return false;
    // With a count of 2, the first call leaves 1 and answers false, the second reaches 0.
    if (--tasksJobs[i] > 0) return false;
    tasksID.removeAt(i);
    tasksJobs.removeAt(i);
    return true;
}
