#pragma once
// Counts the requests still outstanding per task id, so that a screen that starts several at
// once can go on when the last has answered: reset(id), start them, wait(id, n), and in each
// completion go on when isFinished(id) answers true.
#include <QList>
#include <cstdint>

class Syncer {
public:
    /// Adds jobs to the id, registering it when new.
    static void wait(uint32_t id, uint32_t count = 1);
    /// Sets the id's outstanding jobs to 0, registering it when new.
    static void reset(uint32_t id);
    /// Takes one job off the id; true when none remain (the id is then forgotten), false while
    /// jobs remain and for an id that is not registered.
    static bool isFinished(uint32_t id);

private:
    static QList<uint32_t> tasksID;
    static QList<double> tasksJobs;
};
