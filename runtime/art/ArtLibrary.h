#pragma once
// The symbols of the art library, read from the XML files of Data/art/ (format: Data/art/README.md),
// and their binding to classes.
//
// Load the library once at start-up, before classes are made by name:
//
//   rt::ArtLibrary::loadDefault();                                  // every Data/art/*.xml
//   auto page = rt::ClassRegistry::create(u"delmora.pages.InboxPage"_qs);
//
// A symbol whose class is registered by C++ code is that class's art: the class's constructor
// takes it (see Symbol), and a class made by name that does not ask for its art still gets it
// before postConstruct. A symbol whose class nobody registered becomes an art-only class: it is
// registered under that name as a subclass of its `base` (a movie clip when none is given), and
// is made as an instance of the base built with the symbol's art, so it tests as the base class.
// ClassRegistry::create makes both kinds; classNameOf answers the library class of any instance.
//
// Problems in the files (unknown elements and attributes, bad values, unknown symbols) are logged
// with file and line and kept in errors(); what can be read is still loaded.
#include <QString>
#include <QStringList>

#include "runtime/core/Ref.h"

namespace rt {

class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class Object;
class Symbol;

class ArtLibrary {
public:
    /// Reads one library file; false when it could not be read or had errors.
    static bool load(const QString& path);
    /// Reads every *.xml file of a folder, in name order.
    static bool loadDirectory(const QString& dir);
    /// Reads Data/art/ of the application directory (once; later calls do nothing).
    static bool loadDefault();
    /// Reads a library from text; pictures are found relative to `baseDir`.
    static bool loadText(const QString& xml, const QString& baseDir = QString(),
                         const QString& sourceName = QStringLiteral("<text>"));

    /// A symbol by library name or class name ("pkg.sub.Class" or "pkg.sub::Class").
    static const Symbol* find(const QString& nameOrClass);
    /// A new instance of a symbol by name: its class's (through the class registry) or a movie
    /// clip with its art; null (and a log line) for an unknown name.
    static Ref<DisplayObject> instantiate(const QString& nameOrClass);

    /// The library class of an object: an art-only variant's own name, else the object's class.
    static QString classNameOf(const Object* object);
    /// Every problem found while loading, as "file:line: message".
    static QStringList errors();

    // ---- for Symbol and the art's parts ----------------------------------------------------------

    /// The art for a class's constructor: the variant being made, when one is, else the class's symbol.
    static const Symbol* artFor(const QString& className);
    /// Remembers the symbol an object was built from.
    static void noteBuilt(const Object* object, const Symbol* symbol);
    /// A picture of the library, decoded once.
    static Ref<BitmapData> picture(const QString& path);
};

}  // namespace rt
