// Loading pictures from bytes, files and addresses: asynchronous completion, the decoded
// Bitmap, and refusal of anything that is not a JPEG, PNG or GIF picture.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QImage>
#include <QUrl>
#include <zlib.h>

#include "DisplayTestSupport.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/display/Loader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/time/Clock.h"
#include "support/TestEnv.h"

using namespace displaytest;
using rt::Event;
using rt::IOErrorEvent;
using rt::Loader;
using rt::make;
using rt::Ref;

namespace {

// Starts loads on a Loader from bytes, files, addresses or a substituted fetcher and checks the
// init, complete and ioError events that follow, along with the decoded content. Results wait
// until the clock is advanced, so a test starts a load, calls settle and then reads the journal,
// which it clears before the next load. The sample picture is 30 by 20, encoded as a PNG when no
// JPEG options are passed, and the GIF is 1 by 1, so the width alone tells which of them was
// loaded.
QByteArray pictureBytes(const rt::JPEGEncoderOptions* jpeg) {
    auto bd = make<rt::BitmapData>(30, 20, false, 0xFF2080C0);
    return jpeg ? bd->encode(bd->rect(), *jpeg) : bd->encode(bd->rect(), rt::PNGEncoderOptions());
}

// One red pixel.
const QByteArray gif = QByteArray::fromHex(
    "474946383961010001008000" "00ff0000000000" "2c00000000010001000002024401003b");

// A PNG whose header claims a picture far too large to allocate.
QByteArray hugePngHeader() {
    QByteArray ihdr = QByteArray::fromHex("49484452" "000186a0" "000186a0" "0806000000");
    // The checksum of a PNG chunk covers its type and data but not the length field, so it is
    // computed before that is put in front. A correct value keeps the header from being refused
    // merely as corrupt.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size()));
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    png += QByteArray::fromHex("0000000d") + ihdr;
    // PNG stores numbers with the highest byte first, so the shifts run 24, 16, 8, 0 whatever the
    // machine's own byte order.
    for (int shift = 24; shift >= 0; shift -= 8) png += char((crc >> shift) & 0xFF);
    return png;
}

struct Loading : DisplayTest {
    QStringList journal;
    Ref<Loader> loader = make<Loader>();

    // Errors are written with their text after a space, so comparing the journal checks the
    // message as well as the type. Other events are written as their bare type.
    void listen(Loader& l) {
        for (const QString& type : {Event::INIT, Event::COMPLETE, IOErrorEvent::IO_ERROR})
            l.contentLoaderInfo()->addEventListener(type, [this](Event& e) {
                if (auto* io = dynamic_cast<IOErrorEvent*>(&e)) journal << e.type() + u' ' + io->text;
                else journal << e.type();
            });
    }
    void SetUp() override {
        DisplayTest::SetUp();
        listen(*loader);
    }
    // Advances the clock by no time at all, which is enough to deliver results that are already
    // waiting.
    void settle() { rt::Clock::advance(0); }
};

}  // namespace

TEST_F(Loading, DecodedPicturesArriveAfterTheCallAsABitmapChild) {
    const rt::JPEGEncoderOptions quality(90);
    struct Case {
        const char* kind;
        QByteArray bytes;
        QSize size;
        QString type;
    };
    const Case cases[] = {{"png", pictureBytes(nullptr), QSize(30, 20), u"image/png"_qs},
                          {"jpeg", pictureBytes(&quality), QSize(30, 20), u"image/jpeg"_qs},
                          {"gif", gif, QSize(1, 1), u"image/gif"_qs}};
    // One loader serves all the cases, so each new picture has to replace the child left by the
    // one before.
    for (const Case& c : cases) {
        journal.clear();
        loader->loadBytes(c.bytes);
        EXPECT_TRUE(journal.isEmpty()) << c.kind << ": completed inside the call";
        settle();
        EXPECT_EQ(journal, QStringList({"init", "complete"})) << c.kind;
        // The cast gives null when there is no content or it is not a Bitmap, and the assertion
        // then stops the test before the pointer is used.
        auto* picture = dynamic_cast<rt::Bitmap*>(loader->content());
        ASSERT_TRUE(picture) << c.kind;
        EXPECT_EQ(picture->parent(), loader.get());
        EXPECT_EQ(loader->numChildren(), 1);  // the earlier picture made way
        EXPECT_EQ(QSize(picture->bitmapData()->width(), picture->bitmapData()->height()), c.size) << c.kind;
        EXPECT_EQ(loader->contentLoaderInfo()->contentType(), c.type);
    }
    // After the loop the loader still holds the last case, the GIF, so this checks its colour.
    EXPECT_EQ(dynamic_cast<rt::Bitmap*>(loader->content())->bitmapData()->getPixel(0, 0), 0xFF0000u);
}

TEST_F(Loading, AnythingButAPictureEndsInAnIoError) {
    // These fail at different depths: unknown content, a broken picture, an impossible size and no
    // bytes at all. The explicit length of the third entry keeps its zero bytes, where a plain C
    // string would end at the first one.
    const QByteArray notPictures[] = {
        QByteArray("hello"),
        QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>"),
        QByteArray("FWS\x0A\x00\x00\x00\x00", 8),
        pictureBytes(nullptr).left(60),  // a cut-off PNG
        hugePngHeader(),
        QByteArray(),
    };
    for (const QByteArray& bytes : notPictures) {
        journal.clear();
        loader->loadBytes(bytes);
        settle();
        // One entry is expected, so a failed load must not send init first or report its error
        // twice.
        EXPECT_EQ(journal, QStringList({"ioError Error #2124: Loaded file is an unknown type."})) << bytes.left(8).toHex().toStdString();
    }
    EXPECT_EQ(loader->content(), nullptr);
}

TEST_F(Loading, LocalFilesLoadByPathOrFileUrlAndMissingOnesFail) {
    const QString path = QDir(testenv::storageRoot()).filePath(u"picture.png"_qs);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pictureBytes(nullptr));
    // Closing writes out what QFile still buffers, so the loader finds the whole picture on disk.
    f.close();

    for (const QString& address : {path, QUrl::fromLocalFile(path).toString()}) {
        journal.clear();
        loader->load(address);
        settle();
        EXPECT_EQ(journal, QStringList({"init", "complete"})) << address.toStdString();
        // The address is reported as it was given, path or URL, and is not turned into a common
        // form.
        EXPECT_EQ(loader->contentLoaderInfo()->url(), address);
        EXPECT_EQ(loader->contentLoaderInfo()->width(), 30);
    }

    journal.clear();
    const QString missing = QDir(testenv::storageRoot()).filePath(u"missing.png"_qs);
    loader->load(missing);
    settle();
    // The message ends with the address that was asked for, so a failure can be traced to its
    // file.
    EXPECT_EQ(journal, QStringList({"ioError Error #2035: URL Not Found. URL: " + missing}));
}

TEST_F(Loading, CloseStopsALoadInFlightAndIsHarmlessOtherwise) {
    loader->close();  // idle
    loader->loadBytes(pictureBytes(nullptr));
    // The call comes before settle, while the result is still waiting. A closed load ends
    // silently, without an error event.
    loader->close();
    settle();
    EXPECT_TRUE(journal.isEmpty());

    loader->loadBytes(pictureBytes(nullptr));
    loader->loadBytes(gif);  // a new load replaces the one in flight
    settle();
    // A single pair of events for two loads; had the first one survived, there would be two pairs.
    EXPECT_EQ(journal, QStringList({"init", "complete"}));
    // The GIF is 1 wide and the replaced PNG 30, so this shows that the later load won.
    EXPECT_EQ(loader->contentLoaderInfo()->width(), 1);
    loader->close();  // finished: nothing to stop

    loader->unloadAndStop();
    EXPECT_EQ(loader->content(), nullptr);
    EXPECT_EQ(loader->numChildren(), 0);
}

TEST_F(Loading, ALoaderNobodyHoldsStillFinishesItsLoad) {
    bool completed = false;
    {
        // The only reference here goes away at the end of the block, before the result is
        // delivered, so the pending load itself has to keep the loader alive.
        auto orphan = make<Loader>();
        orphan->contentLoaderInfo()->addEventListener(Event::COMPLETE, [&](Event& e) {
            // The picture is reached through the event's target, since the test no longer has the
            // loader in hand.
            auto* info = dynamic_cast<rt::LoaderInfo*>(e.target());
            completed = info && dynamic_cast<rt::Bitmap*>(info->content());
        });
        orphan->loadBytes(gif);
    }
    settle();
    EXPECT_TRUE(completed);
}

TEST_F(Loading, AddressesAreFetchedOverTheNetwork) {
    // A one-shot web server on the loopback: the picture at "/ok.gif", 404 for anything else.
    QTcpServer server;
    // Port 0 lets the system choose a free port, which is read back below to build the address.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        // The socket is also the context of the connection, so the handler goes when the socket is
        // destroyed.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            const QByteArray request = socket->readAll();
            const bool ok = request.startsWith("GET /ok.gif ");
            const QByteArray body = ok ? gif : QByteArray("missing");
            socket->write((ok ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                          QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body);
            // Qt first sends what is still waiting to be written and then closes, so the body is
            // not cut off.
            socket->disconnectFromHost();
        });
    });
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    auto waitForResult = [&] {
        QElapsedTimer waited;
        waited.start();
        // Server and loader share this thread, so the event loop must keep turning for the request
        // to be answered. settle then delivers a finished result. The limit of ten seconds makes a
        // missing answer fail the test instead of hanging it.
        while (journal.isEmpty() && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            settle();
        }
    };

    loader->load(rt::URLRequest(base + u"ok.gif"_qs));
    waitForResult();
    EXPECT_EQ(journal, QStringList({"init", "complete"}));
    EXPECT_EQ(loader->contentLoaderInfo()->width(), 1);

    journal.clear();
    loader->load(base + u"gone.gif"_qs);
    waitForResult();
    ASSERT_EQ(journal.size(), 1);
    // Checks the start of the message only and leaves the error number open.
    EXPECT_TRUE(journal[0].startsWith(u"ioError Error #"_qs)) << journal[0].toStdString();
}

TEST_F(Loading, AFetchCanBeReplacedAndCancelled) {
    QStringList asked;
    int cancelled = 0;
    Loader::Done pending;
    // Takes the place of the network and answers nothing by itself: it keeps the completion
    // function, so the test decides when a fetch ends. The function it returns is what the loader
    // calls to cancel.
    Loader::setRemoteFetcher([&](const QString& url, Loader::Done done) {
        asked << url;
        pending = std::move(done);
        return std::function<void()>([&] { ++cancelled; });
    });
    loader->load(u"http://pictures.example/b.gif"_qs);
    loader->close();
    EXPECT_EQ(cancelled, 1);

    loader->load(u"https://pictures.example/c.gif"_qs);
    // An empty error text means success. Even an answer that has arrived waits for settle before
    // its events are sent.
    pending(gif, QString());
    EXPECT_TRUE(journal.isEmpty());
    settle();
    EXPECT_EQ(journal, QStringList({"init", "complete"}));
    EXPECT_EQ(asked, QStringList({"http://pictures.example/b.gif", "https://pictures.example/c.gif"}));

    journal.clear();
    loader->load(u"https://pictures.example/d.gif"_qs);
    // A text in the second argument makes the load fail, and the ioError event passes it on
    // unchanged.
    pending(QByteArray(), u"Error #2032: Stream Error. URL: https://pictures.example/d.gif"_qs);
    settle();
    EXPECT_EQ(journal, QStringList({"ioError Error #2032: Stream Error. URL: https://pictures.example/d.gif"}));
    // The fetcher is set for the class, not for one loader, and refers to this test's local
    // variables, so it must be taken out before they go.
    Loader::setRemoteFetcher(nullptr);
}
