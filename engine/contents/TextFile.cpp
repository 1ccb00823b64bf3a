/*
 * Converts between whole files and UTF-8 text, with FileManager doing the disk access. A null or
 * missing file, or a read that yields no bytes object, loads as an empty string, just as an empty
 * file does.
 */
#include "TextFile.h"

#include "Tolvar/FileManager.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/system/Log.h"

QString TextFile::load(const rt::Ref<rt::File>& file) {
    if (!file || !file->exists()) {
        rt::trace((file ? file->name() : QStringLiteral("null")) + QStringLiteral(" file is not exists"));
        return QStringLiteral("");
    }
    auto bytes = FileManager::loadFile(file);
    return bytes ? QString::fromUtf8(bytes->data()) : QStringLiteral("");
}

void TextFile::save(const rt::Ref<rt::File>& file, const QString& text) {
    FileManager::seveFile(file, rt::ByteArray::fromBytes(text.toUtf8()), false);
}
