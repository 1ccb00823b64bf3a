/*
 * Parses a language file and serves its texts from one shared table. load replaces the static
 * document and language code and fills the table; t and label only read that table, so before a
 * successful load they return a null text.
 */
#include "Lang.h"

#include "runtime/core/Error.h"
#include "runtime/lang/Xml.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileMode.h"
#include "runtime/storage/FileStream.h"
#include "runtime/system/Log.h"

rt::Ref<rt::XML> Lang::loadedXML;
rt::Ref<rt::XML> Lang::textXML;
QString Lang::currentLang;

rt::Object& Lang::table() {
    static const rt::Ref<rt::Object> t = rt::Object::create();
    return *t;
}

bool Lang::load(const QString& path) {
    rt::Ref<rt::XML> xml;
    try {
        auto file = rt::File::applicationDirectory()->resolvePath(path);
        auto stream = rt::make<rt::FileStream>();
        stream->open(file, rt::FileMode::READ);
        const QString text = stream->readUTFBytes(stream->bytesAvailable());
        stream->close();
        xml = rt::XML::parse(text);
    } catch (const rt::Error& e) {
        rt::Log::write(QStringLiteral("The language file %1 cannot be read: %2").arg(path, e.toString()));
        return false;
    }
    loadedXML = xml;
    const rt::Ref<rt::XMLList> texts = xml->elements(QStringLiteral("texts"));
    textXML = texts->at(0);
    currentLang = xml->elements(QStringLiteral("currentlang"))->toString();
    // A file without a texts element still counts as read: the language changes and the table
    // keeps its earlier entries.
    if (!textXML) return true;
    for (const rt::Ref<rt::XML>& entry : textXML->childNodes()) {
        if (entry->kind() != rt::XML::Kind::Element) continue;
        // Only the wording for the language just read is stored, so changing currentLang later has
        // no effect on entries already in the table.
        table().set(entry->localName(), rt::Value(entry->elements(currentLang)));
    }
    return true;
}

QString Lang::t(const QString& key) {
    const rt::Value entry = table().get(key);
    if (entry.isNullish()) return QString();
    return entry.toString();
}

QString Lang::label(const QString& key) {
    QString text = t(key);
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(' '))) text += QLatin1Char(' ');
    return text;
}
