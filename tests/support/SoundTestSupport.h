#pragma once
// Sounds for the tests of the sound player and the page music: silent WAVE files of a chosen
// length written into the test program's storage root, and a bounded wait for their loading,
// which runs on the Qt event loop.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <functional>

#include "support/TestEnv.h"

namespace soundtest {

/// Writes `ms` milliseconds of 16-bit stereo silence at 44.1 kHz to a new file; answers its path.
inline QString silentWave(const QString& name, int ms) {
    const quint32 frames = quint32(qint64(ms) * 44100 / 1000);
    const quint32 dataBytes = frames * 4;
    QByteArray b;
    auto u32 = [&b](quint32 v) { v = qToLittleEndian(v); b.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&b](quint16 v) { v = qToLittleEndian(v); b.append(reinterpret_cast<const char*>(&v), 2); };
    b.append("RIFF");
    u32(36 + dataBytes);
    b.append("WAVEfmt ");
    u32(16);
    u16(1);          // integer PCM
    u16(2);          // stereo
    u32(44100);
    u32(44100 * 4);  // bytes a second
    u16(4);          // bytes a frame
    u16(16);
    b.append("data");
    u32(dataBytes);
    b.append(QByteArray(int(dataBytes), '\0'));

    const QString dir = testenv::storageRoot() + QStringLiteral("/sounds");
    QDir().mkpath(dir);
    const QString path = dir + u'/' + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(b);
    return path;
}

/// Runs the Qt event loop until `done` answers true or `timeoutMs` of real time pass.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) { return testenv::pumpUntil(done, timeoutMs); }

}  // namespace soundtest
