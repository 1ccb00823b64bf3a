/*
 * Moves whole files between disk and memory through one FileStream per call, and removes folder
 * trees by recursion. No state is shared between calls, so an asynchronous write lives on through
 * its stream and the callbacks its listeners captured. Runtime errors are caught here and turned
 * into a returned message, a null or a log line, so callers check results instead of catching
 * rt::Error.
 */
#include "FileManager.h"

#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileMode.h"
#include "runtime/storage/FileStream.h"
#include "runtime/system/Log.h"

QString FileManager::seveFile(const rt::Ref<rt::File>& file, const rt::Ref<rt::ByteArray>& bytes, bool async,
                              Done onDone, Failed onFailed) {
    // A null argument is reported through the returned message alone; neither callback runs for
    // it.
    if (!file || !bytes) return QStringLiteral("FileManager.seveFile needs a file and bytes");
    try {
        rt::trace(QStringLiteral("File length : %1 save to :").arg(bytes->length()) + file->name());
        auto stream = rt::make<rt::FileStream>();
        // The listeners are attached before openAsync, so an event raised from the opening onwards
        // finds them in place.
        if (async) {
            // Each write reports to its own callbacks, however many are in flight.
            stream->addEventListener(rt::Event::CLOSE, [onDone](rt::Event&) {
                rt::trace(QStringLiteral("File Saved async"));
                if (onDone) onDone();
            });
            stream->addEventListener(rt::IOErrorEvent::IO_ERROR, [onFailed](rt::Event& e) {
                const QString message = static_cast<rt::IOErrorEvent&>(e).text;
                rt::Log::write(QStringLiteral("Cant save the file : ") + message);
                if (onFailed) onFailed(message);
            });
            stream->openAsync(file, rt::FileMode::WRITE);
        } else {
            stream->open(file, rt::FileMode::WRITE);
        }
        bytes->setPosition(0);
        // The length 0 stands for everything from offset 0 to the end, not for an empty write.
        stream->writeBytes(*bytes, 0, 0);
        stream->close();
        // An asynchronous write reports from the CLOSE listener above instead, because reaching
        // this line only means that the write was started.
        if (!async && onDone) onDone();
        return QString();
    } catch (const rt::Error& e) {
        rt::Log::write(QStringLiteral("Cant save the file : ") + e.toString());
        return e.message();
    }
}

rt::Ref<rt::ByteArray> FileManager::loadFile(const rt::Ref<rt::File>& file) {
    if (!file || !file->exists()) {
        rt::trace(QStringLiteral("File not found"));
        return nullptr;
    }
    try {
        auto bytes = rt::make<rt::ByteArray>();
        auto stream = rt::make<rt::FileStream>();
        stream->open(file, rt::FileMode::READ);
        // As in the write, a length of 0 asks for all there is.
        stream->readBytes(*bytes, 0, 0);
        stream->close();
        bytes->setPosition(0);
        return bytes;
    } catch (const rt::Error& e) {
        rt::Log::write(QStringLiteral("File cannot be read : ") + e.toString());
        return nullptr;
    }
}

void FileManager::deleteAllFiles(const rt::Ref<rt::File>& folder) {
    if (!folder || !folder->exists()) {
        rt::trace(QStringLiteral("The folder : ") + (folder ? folder->url() : QStringLiteral("null")) + QStringLiteral(" dosn't exist"));
        return;
    }
    try {
        auto listing = folder->getDirectoryListing();
        for (const rt::Value& entry : listing->items()) {
            auto f = entry.ref<rt::File>();
            if (!f) continue;
            if (f->isDirectory()) {
                // The nested call ends by deleting the subfolder itself, hence the continue past
                // deleteFile.
                deleteAllFiles(f);
                continue;
            }
            try {
                f->deleteFile();
            } catch (const rt::Error&) {
                // Passed over: the rest of the folder is still emptied.
            }
        }
    } catch (const rt::Error& e) {
        // A failed listing does not end the work: the folder's own deletion is still tried below.
        rt::trace(QStringLiteral("The folder cannot be listed : ") + e.toString());
    }
    try {
        folder->deleteFile();
    } catch (const rt::Error&) {
    }
}
