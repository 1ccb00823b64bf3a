// officeserver: the stand-in office server.
//
//   officeserver --listen 127.0.0.1:PORT --data DIR [--demo-password TEXT] [--test-operations]
//
// Port 0 takes the port this data folder was served on last time (kept in DIR/port), so that an
// address a client remembers stays right; only when that port is taken does it pick a free one.
// The store (DIR/office.sqlite) is seeded with the demo organisation on
// first start; pictures and attachments are served from DIR/files. When ready it prints
//   listening on http://127.0.0.1:PORT
//   demo sign-in: user USER password PASSWORD
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <cstdio>

#include "DemoData.h"
#include "DemoGuide.h"
#include "OfficeService.h"
#include "OfficeStore.h"
#include "PasswordHash.h"

int main(int argc, char** argv) {
    // Letters are rendered with Qt's text engine, which needs a GUI application; the server
    // has no screen, so it draws offscreen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("officeserver"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Stand-in office server for demos and tests."));
    cli.addHelpOption();
    cli.addOption({QStringLiteral("listen"), QStringLiteral("Address and port to listen on."), QStringLiteral("host:port"),
                   QStringLiteral("127.0.0.1:0")});
    cli.addOption({QStringLiteral("data"), QStringLiteral("Folder of the store and the served files."), QStringLiteral("dir"),
                   QStringLiteral("officeserver-data")});
    cli.addOption({QStringLiteral("demo-password"), QStringLiteral("Password of the demo users."), QStringLiteral("text"),
                   qEnvironmentVariable("OFFICESERVER_DEMO_PASSWORD", office::DemoData::defaultPassword())});
    cli.addOption({QStringLiteral("test-operations"), QStringLiteral("Also offer the operations the tests use.")});
    cli.process(app);

    const QString listen = cli.value(QStringLiteral("listen"));
    const qsizetype colon = listen.lastIndexOf(QLatin1Char(':'));
    bool portOk = false;
    const int port = listen.mid(colon + 1).toInt(&portOk);
    QHostAddress address(colon < 0 ? QString() : listen.left(colon));
    if (colon < 0 || !portOk || port < 0 || port > 65535 || address.isNull()) {
        std::fprintf(stderr, "officeserver: --listen wants host:port, got %s\n", qPrintable(listen));
        return 2;
    }

    QDir data(cli.value(QStringLiteral("data")));
    if (!data.mkpath(QStringLiteral("files"))) {
        std::fprintf(stderr, "officeserver: cannot create %s\n", qPrintable(data.absolutePath()));
        return 1;
    }
    office::OfficeStore store;
    QString error;
    if (!store.open(data.filePath(QStringLiteral("office.sqlite")), &error)) {
        std::fprintf(stderr, "officeserver: cannot open the store: %s\n", qPrintable(error));
        return 1;
    }
    const QString password = cli.value(QStringLiteral("demo-password"));
    const QString filesDir = data.filePath(QStringLiteral("files"));
    if (!office::DemoGuide::write(filesDir)) std::fprintf(stderr, "officeserver: cannot write the guide page\n");
    if (!store.hasUsers()) {
        if (!office::DemoData::seed(store, filesDir, password)) {
            std::fprintf(stderr, "officeserver: seeding the demo data failed\n");
            return 1;
        }
    } else if (auto demo = store.userByName(office::DemoData::demoUser());
               demo && !office::PasswordHash::decode(demo->passwordHash).matches(password)) {
        // A store seeded earlier with another password: the demo users take the one given now,
        // so the line printed below is always true.
        auto users = store.prepare("SELECT id FROM users");
        QList<qint64> ids;
        while (users.step()) ids.append(users.integer(0));
        for (qint64 id : ids) {
            auto s = store.prepare("UPDATE users SET password = ?2 WHERE id = ?1");
            s.bind(1, id).bind(2, office::PasswordHash::create(password).encoded());
            s.step();
        }
    }

    office::OfficeService service(store, filesDir, cli.isSet(QStringLiteral("test-operations")));
    QFile portFile(data.filePath(QStringLiteral("port")));
    quint16 bound = 0;
    if (port == 0 && portFile.open(QIODevice::ReadOnly)) {
        const int last = QString::fromLatin1(portFile.readAll()).trimmed().toInt();
        portFile.close();
        if (last > 0 && last <= 65535) bound = service.listen(address, quint16(last));
    }
    if (bound == 0) bound = service.listen(address, quint16(port));
    if (bound == 0) {
        std::fprintf(stderr, "officeserver: cannot listen on %s\n", qPrintable(listen));
        return 1;
    }
    if (port == 0 && portFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        portFile.write(QByteArray::number(bound));
        portFile.close();  // the server ends by a signal, before any destructor runs
    }
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                                                                             : address.toString();
    std::printf("listening on http://%s:%u\n", qPrintable(host), unsigned(bound));
    std::printf("demo sign-in: user %s password %s\n", qPrintable(office::DemoData::demoUser()), qPrintable(password));
    std::fflush(stdout);
    return app.exec();
}
