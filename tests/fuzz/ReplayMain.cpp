// Replays the inputs of one target once each: `fuzz_replay TARGET FILE_OR_FOLDER...`. Every
// target is linked in; ctest runs it on each target's seed folder, so every reader meets its
// seeds in every build, and a finding is reproduced by naming its file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "FuzzTarget.h"

namespace {

int replayFile(fuzz::Target target, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    target(f.readAll());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    fuzz::Target target = fuzz::find(argv[1]);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        return 2;
    }
    fuzz::setUpEnvironment();
    int failures = 0, inputs = 0;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (!QFileInfo(path).isDir()) {
            failures += replayFile(target, path);
            ++inputs;
            continue;
        }
        const QDir dir(path);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            failures += replayFile(target, dir.filePath(name));
            ++inputs;
        }
    }
    std::printf("%s: %d inputs replayed\n", argv[1], inputs);
    return failures == 0 && inputs > 0 ? 0 : 1;
}
