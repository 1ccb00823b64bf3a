#pragma once
// Loads a picture (JPEG, PNG or GIF) from bytes, a local file or an address, decodes it and
// shows it as its child: a Bitmap, also found as content. Nothing but pictures is accepted and
// nothing in the data is ever run; other data ends in IO_ERROR.
//
// Completion is always asynchronous, on the main thread: contentLoaderInfo dispatches INIT and
// COMPLETE (or IO_ERROR) after the call that started the load has returned. A load in flight
// keeps the loader alive until it ends. Pictures are read and decoded on other threads meanwhile;
// the result arrives at the same moment of the clock as if they were not.
//
//   auto loader = rt::make<rt::Loader>();
//   loader->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, this, &Viewer::onPicture);
//   loader->load(path);
#include <QByteArray>
#include <functional>
#include <memory>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/LoaderInfo.h"

namespace rt {

class URLRequest;

class Loader : public DisplayObjectContainer {
    RT_OBJECT("rt.display::Loader")
public:
    /// Fetches an http(s) address and calls `done` with the bytes or an error text; answers a
    /// function that cancels the fetch. The network layer's by default; tests put in their own.
    using Done = std::function<void(const QByteArray& bytes, const QString& error)>;
    using Fetcher = std::function<std::function<void()>(const QString& url, Done done)>;

    Loader();
    ~Loader() override;

    LoaderInfo* contentLoaderInfo() const { return info_.get(); }
    DisplayObject* content() const { return info_->content(); }

    /// `url`: a "file:" URL or a native path; http and https addresses go through the network.
    void load(const QString& url);
    void load(const URLRequest& request);
    void loadBytes(const QByteArray& bytes);
    /// Stops a load in flight; does nothing when none is.
    void close();
    /// Drops the content.
    void unload();
    void unloadAndStop(bool gc = true);

    /// Replaces how addresses are fetched; null restores the network layer.
    static void setRemoteFetcher(Fetcher fetcher);

private:
    struct Decoding;
    /// Delivers a decoding at the clock's next turn, waiting for it there if it is not done yet.
    void deliver(const std::shared_ptr<Decoding>& decoding);
    void finish(const Decoding& decoded);
    void fail(const QString& text, int errorID);

    Ref<LoaderInfo> info_;
    quint64 pending_ = 0;                // the clock task that delivers the result
    std::function<void()> cancelFetch_;  // cancels a remote fetch in flight
    quint64 loadSerial_ = 0;
};

}  // namespace rt
