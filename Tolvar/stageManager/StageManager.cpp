/*
 * Turns the screen size into offsets in design units and hands them to the placed items. A
 * measurement, started by setUp, the frame listener or an explicit call, announces the change,
 * recomputes the shared static sizes, repositions the items and announces the result. Items arrive
 * by another path: a new rule, or a clip added to the stage, leads to a name match that creates an
 * item, and the item leaves the list when it reports its removal. All state is static, and
 * measuring throws until setUp has given the manager a stage.
 */
#include "Tolvar/stageManager/StageManager.h"

#include <algorithm>
#include <cmath>

#include "Tolvar/DevicePrefrence.h"
#include "Tolvar/stageManager/StageManagerEvent.h"
#include "Tolvar/utils/NullReference.h"
#include "runtime/display/DisplayConstants.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"

rt::Ref<rt::Stage> StageManager::myStage;
const rt::Ref<StageEventDispatcher> StageManager::eventDispatcher = rt::make<StageEventDispatcher>();
std::vector<StageOption> StageManager::OptionsList;
std::vector<rt::Ref<StageItem>> StageManager::Items;
double StageManager::stageWidth0 = NAN;
double StageManager::stageHeight0 = NAN;
double StageManager::debugW = 0;
double StageManager::debugH = 0;
double StageManager::stageWidth = 0;
double StageManager::stageHeight = 0;
double StageManager::deltaStageWidth = 0;
double StageManager::deltaStageHeight = 0;
double StageManager::stageScaleWidth = 0;
double StageManager::stageScaleHeight = 0;
// NaN equals nothing, not even itself, so the "unchanged size" return in controllStageSizes cannot
// be taken while these hold it.
double StageManager::lastStageFW = NAN;
double StageManager::lastStageFH = NAN;
bool StageManager::controlleLocked = false;

// The manager's listeners on the stage and on its items.
class StageWatcher : public rt::Object {
public:
    // One instance held for the rest of the run, so that removing a listener names the same object
    // that was used to add it.
    static StageWatcher* instance() {
        static rt::Ref<StageWatcher> w = rt::make<StageWatcher>();
        return w.get();
    }
    void onFrame(rt::Event&) { StageManager::controllStageSizes(); }
    // Only movie clips are matched here; other added objects are ignored.
    void controllFromMe(rt::Event& e) {
        auto* clip = e.targetAs<rt::MovieClip>();
        if (!clip) return;
        StageManager::controllOptionForThis(clip);
        StageManager::ManageAllPositions();
    }
    void deleteItem(rt::Event& e) {
        auto* item = e.targetAs<StageItem>();
        if (!item) return;
        // This reference keeps the item alive through its removal and gives the erase below
        // something to compare with.
        rt::Ref<StageItem> keep(item);
        StageItem::remove(item);
        auto& items = StageManager::Items;
        items.erase(std::remove(items.begin(), items.end(), keep), items.end());
    }
};

namespace {
// Math.round: halves go up.
double roundHalfUp(double v) { return std::floor(v + 0.5); }
}  // namespace

void StageManager::setUp(rt::Stage* stage, double debugWidth, double debugHeight, bool listenToRotation) {
    // Throws on a null stage before any state has been touched.
    tolvar::requireObject(stage);
    StageWatcher* w = StageWatcher::instance();
    // A second set-up moves the manager to the new stage; the old one stops reporting to it.
    if (myStage) {
        myStage->removeEventListener(rt::Event::ENTER_FRAME, w, &StageWatcher::onFrame);
        myStage->removeEventListener(rt::Event::ADDED, w, &StageWatcher::controllFromMe);
    }
    myStage = stage;
    // Rules go together with the items, so add has to be called after setUp; a rule recorded
    // earlier is lost here. The lock is left as it was.
    OptionsList.clear();
    Items.clear();
    debugW = debugWidth;
    debugH = debugHeight;
    lastStageFW = lastStageFH = NAN;
    // Must be known before the measurement below, which divides by both values.
    stageWidth0 = stage->stageWidth();
    stageHeight0 = stage->stageHeight();
    if (listenToRotation) stage->addEventListener(rt::Event::ENTER_FRAME, w, &StageWatcher::onFrame);
    controllStageSizes();
    stage->addEventListener(rt::Event::ADDED, w, &StageWatcher::controllFromMe, false, 1);
    // The forced variant is needed: the plain one would return at once if the screen size still
    // equals the one just recorded.
    rt::setTimeout([] { controllStageSizesOnFullScreen(); }, 0);
}

// Without a stage, or while locked, the rule is only stored; otherwise the whole display tree is
// searched for it at once.
void StageManager::add(const QString& name, int XPose, int YPose, bool resizeX, bool resizeY) {
    OptionsList.emplace_back(name, XPose, YPose, resizeX, resizeY);
    if (!controlleLocked) controllAllOptions();
}

// Holds back only the search made by add. Clips added to the stage meanwhile are still matched
// against the rules recorded so far.
void StageManager::lock() { controlleLocked = true; }

void StageManager::unLock() {
    controlleLocked = false;
    controllAllOptions();
}

void StageManager::deactiveRotationListening() {
    if (myStage) myStage->removeEventListener(rt::Event::ENTER_FRAME, StageWatcher::instance(), &StageWatcher::onFrame);
}

void StageManager::controllStageSizes() {
    rt::Stage* stage = tolvar::requireObject(myStage.get());
    if (stage->fullScreenWidth() == lastStageFW && stage->fullScreenHeight() == lastStageFH) return;

    // Sent before anything is recomputed, so the deltas are still the old ones; the size is NaN
    // because the new one is not known yet.
    eventDispatcher->dispatchEvent(rt::make<StageManagerEvent>(
        StageManagerEvent::STAGE_RESIZING,
        rt::Rectangle(-deltaStageWidth * 0.5, -deltaStageHeight * 0.5, NAN, NAN)));
    lastStageFW = stage->fullScreenWidth();
    lastStageFH = stage->fullScreenHeight();

    double W, H;
    if (DevicePrefrence::isFullScreen()) {
        W = stage->fullScreenWidth();
        H = stage->fullScreenHeight();
    } else {
        // The stage reports the screen's own size only while it does not scale.
        const QString mode = stage->scaleMode();
        stage->setScaleMode(rt::StageScaleMode::NO_SCALE);
        W = stage->stageWidth();
        H = stage->stageHeight();
        stage->setScaleMode(rt::StageScaleMode::SHOW_ALL);
    }
    // Both debug values must be nonzero to replace the measured size; one alone has no effect.
    if (debugW != 0 && debugH != 0) controlStageProperties(debugW, debugH);
    else controlStageProperties(W, H);
    ManageAllPositions();

    eventDispatcher->dispatchEvent(rt::make<StageManagerEvent>(
        StageManagerEvent::STAGE_RESIZED, rt::Rectangle(-deltaStageWidth * 0.5, -deltaStageHeight * 0.5, W, H)));
}

void StageManager::controllStageSizesOnFullScreen() {
    lastStageFW = NAN;
    lastStageFH = NAN;
    controllStageSizes();
}

// The smaller ratio is the show-all scale, so that axis comes back to its design size and the
// other gets the extra room. A design of 800 x 600 on a 1920 x 1080 screen gives min(2.4, 1.8) =
// 1.8, hence 1067 x 600 design units, deltas 267 and 0, and a width scale of about 1.33.
void StageManager::controlStageProperties(double W, double H) {
    const double scale = std::min(W / stageWidth0, H / stageHeight0);
    stageWidth = roundHalfUp(W / scale);
    stageHeight = roundHalfUp(H / scale);
    deltaStageWidth = stageWidth - stageWidth0;
    deltaStageHeight = stageHeight - stageHeight0;
    stageScaleWidth = stageWidth / stageWidth0;
    stageScaleHeight = stageHeight / stageHeight0;
}

void StageManager::ManageAllPositions() {
    // Placing may not add or remove items, but a copy keeps the walk safe if it ever does.
    const std::vector<rt::Ref<StageItem>> items = Items;
    for (const auto& item : items) item->resetPose(deltaStageWidth, deltaStageHeight, stageScaleWidth, stageScaleHeight);
}

void StageManager::controllAllOptions() {
    if (!myStage) return;
    detectItemsIn(myStage.get());
    ManageAllPositions();
}

// Walks the tree depth first, parent before children. Only children that are containers themselves
// are visited, so a name on any other kind of child finds no match here.
void StageManager::detectItemsIn(rt::DisplayObject* object) {
    controllOptionForThis(object);
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(object);
    if (!container) return;
    for (int i = 0; i < container->numChildren(); ++i)
        if (auto* child = dynamic_cast<rt::DisplayObjectContainer*>(container->getChildAt(i))) detectItemsIn(child);
}

void StageManager::controllOptionForThis(rt::DisplayObject* object) {
    const QString name = object->name();
    // Unnamed objects carry automatic names "instance1", "instance2", ...
    if (name.isNull() || name.startsWith(QLatin1String("insta")) || !StageItem::isNew(object)) return;
    // The copy keeps the loop's references valid should creating an item lead to add, which may
    // reallocate OptionsList.
    const std::vector<StageOption> rules = OptionsList;
    for (const StageOption& rule : rules) {
        if (rule.name != name) continue;
        auto item = rt::make<StageItem>(object, rule);
        Items.push_back(item);
        // The item itself sends this event, which is why deleteItem expects a StageItem as the
        // target.
        item->addEventListener(rt::Event::REMOVED_FROM_STAGE, StageWatcher::instance(), &StageWatcher::deleteItem);
    }
}

rt::Rectangle StageManager::stageRect() { return rt::Rectangle(0, 0, stageWidth, stageHeight); }

rt::Rectangle StageManager::stageOldRect() { return rt::Rectangle(0, 0, stageWidth0, stageHeight0); }

rt::Rectangle StageManager::stageDelta() { return rt::Rectangle(0, 0, deltaStageWidth, deltaStageHeight); }

// The design area is centred, so half of the extra room lies before the origin: deltas of 267 and
// 0 give (-133.5, 0, 1067, 600).
rt::Rectangle StageManager::stageVisibleArea() {
    return rt::Rectangle(-deltaStageWidth * 0.5, -deltaStageHeight * 0.5, stageWidth, stageHeight);
}
