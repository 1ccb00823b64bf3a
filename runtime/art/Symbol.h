#pragma once
// A library symbol: a piece of art with a timeline, read from Data/art/ (see its README.md), and
// optionally bound to a class.
//
// A screen class bound to a symbol hands the symbol to its base class's constructor, so its
// children exist, named, before its own constructor body runs, and it takes its parts by name:
//
//   class PopButton : public rt::MovieClip {
//       RT_OBJECT("engine.popForm::PopButton")
//   public:
//       PopButton() : rt::MovieClip(rt::Symbol::of<PopButton>()) {
//           title_ = rt::Symbol::part<rt::TextField>(this, u"title_txt"_qs);
//           stop();
//       }
//   };
//   RT_REGISTER_CLASS(PopButton, "engine.popForm.PopButton", "rt.display.MovieClip")
//
// A class that others extend takes the art as a constructor argument and passes its own by
// default, so the most derived class's symbol is the one built:
//
//   LinkItem() : LinkItem(rt::Symbol::of<LinkItem>()) {}
//   explicit LinkItem(const rt::Symbol* art) : rt::MovieClip(art) { ... }
//
// Symbols that name a class without code of their own are art-only variants: the registry makes
// them by name as their base class built with their art (see ArtLibrary).
#include <QString>
#include <vector>

#include "runtime/art/ArtPart.h"
#include "runtime/core/Object.h"
#include "runtime/display/FrameLabel.h"

namespace rt {

class DisplayObject;
class DisplayObjectContainer;
class MovieClip;

class Symbol {
public:
    QString name;       // the library name (defaults to the class name)
    QString className;  // "pkg.sub::Class", or empty for symbols only used inside others
    QString baseName;   // for art-only classes: the class they extend
    int frames = 1;
    std::vector<FrameLabel> labels;
    std::vector<ArtPart> parts;
    std::vector<ArtAction> actions;
    QString file;
    int line = 0;

    /// The art for class T's constructor: T's symbol, or the art of the variant being made.
    template <class T>
    static const Symbol* of() {
        return forClass(T::staticClassName());
    }
    static const Symbol* forClass(const QString& className);

    /// A named child of `container`, of type T; null (and a log line naming the part) when there
    /// is none or it is of another type.
    template <class T>
    static T* part(const DisplayObjectContainer* container, const QString& name) {
        Object* found = findPart(container, name);
        T* typed = dynamic_cast<T*>(found);
        if (found && !typed) reportWrongPart(container, name, T::staticClassName());
        return typed;
    }

    /// Builds this symbol's children, timeline and frame scripts into `target`.
    void buildInto(DisplayObjectContainer* target) const;
    /// A new instance: of the symbol's class when it has one, else a movie clip showing the art.
    Ref<DisplayObject> instantiate() const;

private:
    static Object* findPart(const DisplayObjectContainer* container, const QString& name);
    static void reportWrongPart(const DisplayObjectContainer* container, const QString& name, const QString& typeName);
};

}  // namespace rt
