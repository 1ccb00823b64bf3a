/*
 * Turns library symbols into live display objects. Building sets up a Timeline for the target,
 * ties it and the frame actions to the movie clip if the target is one, then shows the current
 * frame, which creates the children. Creating a child can lead back into building, so a shared
 * stack of symbols in progress cuts off endless nesting. Parts are afterwards looked up by name,
 * with a log line for a failed lookup.
 */
#include "runtime/art/Symbol.h"

#include <algorithm>
#include <map>
#include <memory>

#include "runtime/art/ArtLibrary.h"
#include "runtime/art/Timeline.h"
#include "runtime/display/MovieClip.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

namespace rt {

namespace {

// The symbols being built right now, innermost last: a symbol that holds itself is cut off.
std::vector<const Symbol*>& building() {
    static std::vector<const Symbol*> stack;
    return stack;
}

// A command outside these five does nothing and logs nothing.
void runAction(MovieClip* clip, const ArtAction& a) {
    if (a.command == QLatin1String("stop")) clip->stop();
    else if (a.command == QLatin1String("play")) clip->play();
    else if (a.command == QLatin1String("gotoAndStop")) clip->gotoAndStop(Value(a.argument));
    else if (a.command == QLatin1String("gotoAndPlay")) clip->gotoAndPlay(Value(a.argument));
    else if (a.command == QLatin1String("dispatch")) clip->dispatchEvent(make<Event>(a.argument));
}

}  // namespace

const Symbol* Symbol::forClass(const QString& className) { return ArtLibrary::artFor(className); }

void Symbol::buildInto(DisplayObjectContainer* target) const {
    if (!target) return;
    auto& stack = building();
    // Also catches longer loops, such as A holding B holding A. The same symbol twice side by side
    // is fine, since the first has been popped by then.
    if (std::find(stack.begin(), stack.end(), this) != stack.end()) {
        Log::write(QStringLiteral("%1:%2: the symbol \"%3\" contains itself; the inner one is left empty")
                       .arg(file).arg(line).arg(name));
        return;
    }
    stack.push_back(this);
    ArtLibrary::noteBuilt(target, this);
    // Shared because the clip's frame callback keeps it after this call returns. It holds
    // references to this symbol and the target, so the symbol must stay alive and in place while
    // the clip can still change frames.
    auto timeline = std::make_shared<Timeline>(*this, *target);
    auto* clip = dynamic_cast<MovieClip*>(target);
    if (clip) {
        clip->setTimeline(frames, labels);
        clip->setFrameShower([timeline](int frame) { timeline->show(frame); });
        // Actions on one frame run in the order written, as one frame script.
        std::map<int, std::vector<ArtAction>> byFrame;
        for (const ArtAction& a : actions) byFrame[a.frame].push_back(a);
        // Frames count from 1 in the art but from 0 in addFrameScript, so an action on frame 1 is
        // registered at 0. The lambda copies the list because the map ends with this call.
        for (const auto& [frame, list] : byFrame)
            clip->addFrameScript(frame - 1, [clip, list = list] {
                for (const ArtAction& a : list) runAction(clip, a);
            });
    } else if (frames > 1) {
        Log::write(QStringLiteral("%1:%2: the symbol \"%3\" has %4 frames but its object is no movie clip; only frame 1 "
                                  "is shown")
                       .arg(file).arg(line).arg(name).arg(frames));
    }
    // Must come before the pop: the children are made here, and a nested build has to find this
    // symbol on the stack.
    timeline->show(clip ? clip->currentFrame() : 1);
    stack.pop_back();
}

Ref<DisplayObject> Symbol::instantiate() const {
    if (!className.isEmpty()) {
        // The art is not built here, as a class bound to a symbol hands it to its base
        // constructor. A class that gives no display object falls through to the plain clip.
        Ref<Object> o = ClassRegistry::create(className);
        if (auto d = o.cast<DisplayObject>()) return d;
        Log::write(QStringLiteral("%1:%2: the class \"%3\" of symbol \"%4\" makes no display object; a plain clip "
                                  "shows the art")
                       .arg(file).arg(line).arg(className, name));
    }
    return make<MovieClip>(this);
}

// A null container is allowed: it is logged and answers null, like a missing part.
Object* Symbol::findPart(const DisplayObjectContainer* container, const QString& name) {
    DisplayObject* found = container ? container->getChildByName(name) : nullptr;
    if (!found)
        Log::write(QStringLiteral("The art of %1 has no part named \"%2\"")
                       .arg(container ? ArtLibrary::classNameOf(container) : QStringLiteral("null"), name));
    return found;
}

void Symbol::reportWrongPart(const DisplayObjectContainer* container, const QString& name, const QString& typeName) {
    Log::write(QStringLiteral("The part \"%1\" of %2 is no %3").arg(name, ArtLibrary::classNameOf(container), typeName));
}

}  // namespace rt
