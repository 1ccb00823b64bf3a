/*
 * Keeps the symbols read from art files in one shared state and makes class construction pick up
 * the right art. Text goes through the reader into indexes by library name and class name, then
 * classes are bound, and last the used symbols are looked up. Binding wraps the registered factory
 * of a code class and registers an art-only class for other names. While an object is made, a
 * stack of pending entries carries the chosen symbol to its constructor, which collects it through
 * artFor; art left uncollected is built in afterwards. A further table maps built objects to their
 * symbols, so a variant can report its own name.
 */
#include "runtime/art/ArtLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSet>
#include <functional>
#include <memory>

#include "runtime/art/ArtReader.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/ImageCodec.h"
#include "runtime/display/MovieClip.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/system/Paths.h"

namespace rt {

namespace {

const QString MOVIE_CLIP = QStringLiteral("rt.display::MovieClip");

// A class being made whose art is decided: the first art request of its construction takes it.
struct Pending {
    // The class whose factory is about to run. For an art-only variant this is its base, while the
    // symbol beside it is still the variant's.
    QString className;
    const Symbol* symbol = nullptr;
    // Once set, requests made while this entry is on top, such as those of child objects, get the
    // symbol of their own class.
    bool taken = false;
};

// The reference is weak, so the table keeps no object alive, and a dead entry can be told from a
// new object at the same address.
struct Built {
    WeakRef<Object> object;
    const Symbol* symbol = nullptr;
};

struct State {
    // Replaced symbols stay here too, because the indexes below and the built table hold plain
    // pointers.
    std::vector<std::shared_ptr<Symbol>> all;  // every symbol ever read: instances point into them
    QHash<QString, const Symbol*> byName;
    QHash<QString, const Symbol*> byClass;
    // Holds each factory as it was before bind wrapped it; an entry here also marks the class as
    // already wrapped.
    QHash<QString, std::function<Ref<Object>()>> codeFactories;  // C++ classes whose factories build art
    // Names that bind registered itself. Without this set, a second symbol for such a class would
    // find it in the registry and be treated as art for a class of code.
    QSet<QString> artOnly;
    std::vector<Pending> pending;
    QStringList errors;
    QHash<QString, Ref<BitmapData>> pictures;
    QHash<const Object*, Built> built;
    int builtSweep = 1024;
    bool defaultLoaded = false;
};

State& state() {
    static State s;
    // From the first use on, the class registry names objects of art-only variants by the variant.
    static const bool namesVariants = [] {
        ClassRegistry::setInstanceNamer([](const Object* o) {
            const QString n = ArtLibrary::classNameOf(o);
            return n == o->className() ? QString() : n;
        });
        return true;
    }();
    (void)namesVariants;
    return s;
}

// Loaders compare the length of the error list before and after a step to learn whether it failed,
// so a problem that should make a load return false has to pass through here.
void report(const QStringList& problems) {
    for (const QString& p : problems) Log::write(QStringLiteral("art library: ") + p);
    state().errors << problems;
}

// Builds `symbol` into what `factory` makes, unless the object's own constructor asked for its art.
Ref<Object> constructWithArt(const QString& className, const Symbol* symbol, const std::function<Ref<Object>()>& factory) {
    auto& pending = state().pending;
    // Example: variant V of code class B pushes {B, art of V} and calls B's wrapped factory, which
    // comes back here with B and B's own art. The top entry is B and not yet taken, so the inner
    // call just runs the original factory and V's art stays the choice. Once taken, a nested B,
    // such as a child, is a new construction with its own entry.
    const bool outer = pending.empty() || pending.back().className != className || pending.back().taken;
    if (!outer) return factory();  // a variant of this class is being made and has chosen the art
    pending.push_back({className, symbol, false});
    // Popping in a destructor keeps the stack balanced even when the factory throws.
    struct Pop {
        ~Pop() { state().pending.pop_back(); }
    };
    Ref<Object> o;
    bool taken = false;
    {
        Pop pop;
        o = factory();
        // Must be read inside this block, since the entry is gone once Pop runs.
        taken = state().pending.back().taken;
    }
    // Building again after the constructor took the art would give the object its children twice.
    // A null symbol or an object that is no container is returned as the factory made it.
    if (!taken && symbol)
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(o.get())) symbol->buildInto(c);
    return o;
}

// An art-only class: its base, made with the art of this class (or of a variant of it being made).
Ref<Object> makeArtOnly(const QString& className) {
    State& st = state();
    const Symbol* symbol = st.byClass.value(className);
    // Happens when this class is the base of another art-only class being made. Taking the entry
    // here hands the outer variant's symbol on to the next base and stops the outer call from
    // building the art a second time.
    if (!st.pending.empty() && st.pending.back().className == className && !st.pending.back().taken) {
        symbol = st.pending.back().symbol;
        st.pending.back().taken = true;
    }
    const ClassInfo* self = ClassRegistry::find(className);
    const QString base = self && !self->baseName.isEmpty() ? self->baseName : MOVIE_CLIP;
    const ClassInfo* info = ClassRegistry::find(base);
    std::function<Ref<Object>()> factory;
    if (info && info->factory) factory = info->factory;  // a copy: making objects may register classes
    else factory = [] { return Ref<Object>(Ref<MovieClip>::adopt(new MovieClip())); };
    return constructWithArt(base, symbol, factory);
}

void bind(const Symbol& s) {
    State& st = state();
    const QString cls = s.className;
    const ClassInfo* info = ClassRegistry::find(cls);
    if (info && !st.artOnly.contains(cls)) {
        // A class of code: when the registry makes it, its art is built even if its constructor
        // does not ask for it.
        if (!st.codeFactories.contains(cls) && info->factory) {
            ClassInfo wrapped = *info;
            // Wrapping once is enough, and wrapping again would store the wrapper as the original,
            // which would then call itself.
            st.codeFactories.insert(cls, info->factory);
            // The symbol is looked up on each call, so a symbol read later for the same class
            // replaces the art without another registration.
            wrapped.factory = [cls] {
                State& st = state();
                return constructWithArt(cls, st.byClass.value(cls), st.codeFactories.value(cls));
            };
            ClassRegistry::add(std::move(wrapped));
        }
        if (!s.baseName.isEmpty())
            report({QStringLiteral("%1:%2: the symbol \"%3\" names a base, but its class is defined by code; the base is "
                                   "ignored").arg(s.file).arg(s.line).arg(s.name)});
        return;
    }
    st.artOnly.insert(cls);
    ClassInfo ci;
    ci.name = cls;
    ci.baseName = s.baseName.isEmpty() ? MOVIE_CLIP : s.baseName;
    ci.factory = [cls] { return makeArtOnly(cls); };
    const QString base = ci.baseName;
    ClassRegistry::add(std::move(ci));
    if (!ClassRegistry::find(base))
        report({QStringLiteral("%1:%2: the base class \"%3\" of symbol \"%4\" is not known; a movie clip stands in")
                    .arg(s.file).arg(s.line).arg(base, s.name)});
}

// Inline symbols are searched to any depth. The pointers collected lead into the symbol's own
// parts, so they are good only while that symbol lives.
void collectUses(const Symbol& s, std::vector<const ArtPart*>& out) {
    for (const ArtPart& p : s.parts) {
        if (p.kind == ArtPart::Kind::Use) out.push_back(&p);
        if (p.inlineSymbol) collectUses(*p.inlineSymbol, out);
    }
}

void checkUses(const std::vector<const Symbol*>& symbols) {
    QStringList problems;
    for (const Symbol* s : symbols) {
        std::vector<const ArtPart*> uses;
        collectUses(*s, uses);
        for (const ArtPart* p : uses)
            if (!ArtLibrary::find(p->symbol))
                problems << QStringLiteral("%1:%2: <use symbol=\"%3\">: no such symbol").arg(p->file).arg(p->line).arg(p->symbol);
    }
    report(problems);
}

// Indexes all symbols of one source before binding any. On return, ok is false when the reader had
// errors or a name was taken over from another source; the symbols are added in either case.
std::vector<const Symbol*> readInto(const QString& xml, const QString& baseDir, const QString& source, bool& ok) {
    State& st = state();
    ArtReader reader(source, baseDir);
    std::vector<std::shared_ptr<Symbol>> symbols = reader.read(xml);
    report(reader.errors());
    ok = reader.errors().isEmpty();
    std::vector<const Symbol*> added;
    for (auto& s : symbols) {
        // A name repeated within one source, or the same file read again, replaces the earlier
        // symbol without a message.
        if (const Symbol* old = st.byName.value(s->name); old && old->file != s->file) {
            report({QStringLiteral("%1:%2: the symbol \"%3\" was already read from %4:%5; this one replaces it")
                        .arg(s->file).arg(s->line).arg(s->name, old->file).arg(old->line)});
            ok = false;
        }
        st.byName.insert(s->name, s.get());
        if (!s->className.isEmpty()) st.byClass.insert(s->className, s.get());
        added.push_back(s.get());
        st.all.push_back(std::move(s));
    }
    for (const Symbol* s : added)
        if (!s->className.isEmpty()) bind(*s);
    return added;
}

QString readFile(const QString& path, bool& ok) {
    QFile f(path);
    ok = f.open(QIODevice::ReadOnly);
    if (!ok) {
        report({QStringLiteral("%1: cannot be read: %2").arg(path, f.errorString())});
        return QString();
    }
    return QString::fromUtf8(f.readAll());
}

}  // namespace

bool ArtLibrary::load(const QString& path) {
    bool ok = false;
    const QString xml = readFile(path, ok);
    if (!ok) return false;
    const auto added = readInto(xml, QFileInfo(path).absolutePath(), path, ok);
    // Counted after readInto, whose own problems are already in ok, so the comparison below sees
    // just what checkUses adds.
    const int before = int(state().errors.size());
    checkUses(added);
    return ok && state().errors.size() == before;
}

bool ArtLibrary::loadDirectory(const QString& dir) {
    const QDir d(dir);
    if (!d.exists()) {
        report({QStringLiteral("%1: no such folder").arg(dir)});
        return false;
    }
    bool all = true;
    std::vector<const Symbol*> added;
    for (const QString& name : d.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        bool ok = false;
        const QString path = d.absoluteFilePath(name);
        const QString xml = readFile(path, ok);
        if (ok) {
            const auto some = readInto(xml, d.absolutePath(), path, ok);
            added.insert(added.end(), some.begin(), some.end());
        }
        // A file that fails does not stop the loop; the rest are still read, and the failure shows
        // in the result.
        all = all && ok;
    }
    const int before = int(state().errors.size());
    checkUses(added);  // after every file, so symbols may use symbols of later files
    return all && state().errors.size() == before;
}

bool ArtLibrary::loadDefault() {
    State& st = state();
    if (st.defaultLoaded) return true;
    // Set before loading, because checkUses calls find, which calls this function again; the flag
    // ends that recursion. Later calls return true whatever the first load gave, so its problems
    // have to be read from errors().
    st.defaultLoaded = true;
    const QString dir = Paths::applicationDirectory() + QStringLiteral("/Data/art");
    if (!QDir(dir).exists()) return true;  // an application without art
    return loadDirectory(dir);
}

bool ArtLibrary::loadText(const QString& xml, const QString& baseDir, const QString& sourceName) {
    bool ok = false;
    const auto added = readInto(xml, baseDir, sourceName, ok);
    const int before = int(state().errors.size());
    checkUses(added);
    return ok && state().errors.size() == before;
}

const Symbol* ArtLibrary::find(const QString& nameOrClass) {
    loadDefault();
    const State& st = state();
    // The library name wins when one symbol's name equals another's class name.
    if (const Symbol* s = st.byName.value(nameOrClass)) return s;
    return st.byClass.value(ClassRegistry::qualified(nameOrClass));
}

Ref<DisplayObject> ArtLibrary::instantiate(const QString& nameOrClass) {
    const Symbol* s = find(nameOrClass);
    if (!s) {
        Log::write(QStringLiteral("art library: no symbol \"%1\"").arg(nameOrClass));
        return {};
    }
    return s->instantiate();
}

const Symbol* ArtLibrary::artFor(const QString& className) {
    loadDefault();
    State& st = state();
    const QString cls = ClassRegistry::qualified(className);
    // The object being made may be of a subclass, or an art-only variant: its art comes first.
    if (!st.pending.empty() && !st.pending.back().taken) {
        Pending& p = st.pending.back();
        const ClassInfo* made = ClassRegistry::find(p.className);
        // The base case matters when a base constructor asks for art under its own name while a
        // subclass is being made: it receives the subclass's symbol. A request for an unrelated
        // class leaves the entry untouched for the constructor it is meant for.
        if (p.className == cls || (made && made->isOrDerivesFrom(cls))) {
            p.taken = true;
            return p.symbol;
        }
    }
    return st.byClass.value(cls);
}

void ArtLibrary::noteBuilt(const Object* object, const Symbol* symbol) {
    State& st = state();
    // Dead entries are dropped in bulk when the table reaches the limit, which then becomes twice
    // the survivors but at least 1024. With 900 alive the next sweep comes at 1800, with 300 alive
    // at 1024, so the cost per insertion stays low on average.
    if (st.built.size() >= st.builtSweep) {
        for (auto it = st.built.begin(); it != st.built.end();)
            it = it->object.expired() ? st.built.erase(it) : std::next(it);
        st.builtSweep = std::max(1024, int(st.built.size()) * 2);
    }
    // Inserting replaces an entry left by a dead object at the same address, or an earlier symbol
    // of the same object.
    st.built.insert(object, {WeakRef<Object>(object), symbol});
}

QString ArtLibrary::classNameOf(const Object* object) {
    if (!object) return QStringLiteral("null");
    const State& st = state();
    const QString own = object->className();
    auto it = st.built.constFind(object);
    // An expired entry belongs to an earlier object at this address and says nothing about the
    // present one.
    if (it == st.built.constEnd() || it->object.expired() || !it->symbol || it->symbol->className.isEmpty()) return own;
    // The art's class names the object when it is the object's class or a variant of it (a
    // subclass of code that shows its base's art is still itself).
    const QString art = it->symbol->className;
    const ClassInfo* info = ClassRegistry::find(art);
    // With V a variant of B: a B object built from V's art answers V, as V derives from B. An
    // object of code class C, a subclass of B showing B's art, answers C, as B does not derive
    // from C.
    return art == own || (info && info->isOrDerivesFrom(own)) ? art : own;
}

QStringList ArtLibrary::errors() { return state().errors; }

Ref<BitmapData> ArtLibrary::picture(const QString& path) {
    State& st = state();
    auto it = st.pictures.constFind(path);
    if (it != st.pictures.constEnd()) return *it;
    Ref<BitmapData> data;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        bool transparent = false;
        QString why;
        const QImage image = ImageCodec::decode(f.readAll(), &transparent, &why);
        if (!image.isNull()) data = make<BitmapData>(image, transparent);
    }
    // A failed read or decode is stored as null as well, so the file is not tried again. The key
    // is the path as given, so two spellings of one path are decoded separately.
    st.pictures.insert(path, data);
    return data;
}

}  // namespace rt
