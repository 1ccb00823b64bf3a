/*
 * Gives access to a medium's file and reads its bytes anew from disk on each open, so nothing is
 * cached and later changes to the file show.
 */
#include "runtime/media/MediaPromise.h"

#include <QFile>

#include "runtime/core/Error.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"

namespace rt {

MediaPromise::MediaPromise(Ref<File> file, QString mediaType) : file_(std::move(file)), mediaType_(std::move(mediaType)) {}

MediaPromise::~MediaPromise() = default;

Ref<File> MediaPromise::file() const { return file_; }

QString MediaPromise::relativePath() const { return file_ ? file_->name() : QString(); }

Ref<ByteArray> MediaPromise::open() {
    QFile f(file_ ? file_->nativePath() : QString());
    // The null test comes first, so a promise without a file throws the same IOError as an
    // unreadable one.
    if (!file_ || !f.open(QIODevice::ReadOnly))
        throw IOError(QStringLiteral("the medium cannot be read: ") + (file_ ? file_->nativePath() : QStringLiteral("no file")), 2038);
    return ByteArray::fromBytes(f.readAll());
}

}  // namespace rt
