#pragma once
// Downloads the whole reply of one request, as text or as bytes.
//
//   loader->dataFormat = rt::URLLoaderDataFormat::BINARY;
//   loader->addEventListener(rt::Event::COMPLETE, this, &Saver::downloaded);
//   loader->addEventListener(rt::IOErrorEvent::IO_ERROR, this, &Saver::failed);
//   loader->load(rt::make<rt::URLRequest>(address));
//
// Events, all on the main thread and never from inside load(): PROGRESS while data arrives,
// HTTP_STATUS when the status line is known, then exactly one of COMPLETE or IO_ERROR. A reply
// whose status is not 2xx is an IO_ERROR, never content. close() ends the transfer and no event
// follows; load() again starts a fresh transfer. A loader stays alive while it loads.
#include <memory>

#include "runtime/events/EventDispatcher.h"
#include "runtime/net/URLRequest.h"

namespace rt::net {
struct Transfer;
}  // namespace rt::net

namespace rt {

struct URLLoaderDataFormat {
    static inline const QString TEXT = QStringLiteral("text");
    static inline const QString BINARY = QStringLiteral("binary");
    static inline const QString VARIABLES = QStringLiteral("variables");
};

class URLLoader : public EventDispatcher {
    RT_OBJECT("rt.net::URLLoader")
public:
    /// Starts loading at once when given a request.
    explicit URLLoader(const Ref<URLRequest>& request = {});
    ~URLLoader() override;

    QString dataFormat = URLLoaderDataFormat::TEXT;
    /// The content after COMPLETE: a String, a byte array or a URLVariables, by dataFormat.
    Value data;
    double bytesLoaded = 0;
    /// The announced size, 0 when the server gives none.
    double bytesTotal = 0;

    void load(const Ref<URLRequest>& request);
    /// Stops a running transfer; harmless when idle.
    void close();

private:
    using Transfer = net::Transfer;
    void finished(quint64 generation);
    void progressed(quint64 generation, qint64 received, qint64 total);

    std::unique_ptr<Transfer> transfer_;
    quint64 generation_ = 0;
    Ref<URLLoader> selfHold_;
};

}  // namespace rt
