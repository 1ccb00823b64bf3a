#pragma once
// Fits the design area to the real screen and keeps named parts glued to the screen's edges.
//
// The runtime shows the design area scaled uniformly and centred (show-all). The manager measures
// how much room the screen gives beyond the design area on each axis, in design units, and moves
// (and, when asked, stretches) every display object whose instance name has a rule, so that it
// keeps its design distance to the real screen's edge instead of the design area's:
//
//   StageManager::setUp(stage);
//   StageManager::add("topBar", 0, -1, true);   // stays at the top, stretches across the width
//   StageManager::eventDispatcher->addEventListener(StageManagerEvent::STAGE_RESIZED, this, &Page::relayout);
#include <vector>

#include "Tolvar/stageManager/StageEventDispatcher.h"
#include "Tolvar/stageManager/StageItem.h"
#include "Tolvar/stageManager/StageOption.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class DisplayObject;
class Stage;
}  // namespace rt

class StageManager {
public:
    static rt::Ref<rt::Stage> myStage;
    static const rt::Ref<StageEventDispatcher> eventDispatcher;
    static std::vector<StageOption> OptionsList;
    static std::vector<rt::Ref<StageItem>> Items;

    /// The design size, from the stage at setUp (NaN before).
    static double stageWidth0;
    static double stageHeight0;
    /// A forced screen size for trying layouts; 0 means none.
    static double debugW;
    static double debugH;
    /// The whole screen in design units, and its extra room beyond the design size.
    static double stageWidth;
    static double stageHeight;
    static double deltaStageWidth;
    static double deltaStageHeight;
    static double stageScaleWidth;
    static double stageScaleHeight;
    /// The screen size in pixels at the last measurement (NaN forces the next one).
    static double lastStageFW;
    static double lastStageFH;
    /// While set, add only records rules.
    static bool controlleLocked;

    /// Starts the manager on the stage: takes the design size, measures the screen now, on every
    /// frame (when listenToRotation) and once more on the next turn of the event loop, and
    /// anchors named objects added to the stage later.
    static void setUp(rt::Stage* stage, double debugW = 0, double debugH = 0, bool listenToRotation = true);
    /// A rule for every display object of that instance name, now and later.
    static void add(const QString& name, int XPose = 0, int YPose = 0, bool resizeX = false, bool resizeY = false);
    static void lock();
    /// Applies every rule recorded while locked.
    static void unLock();
    /// Stops measuring on every frame; explicit measurements still work.
    static void deactiveRotationListening();
    /// Measures the screen and relayouts when its size changed since the last measurement.
    static void controllStageSizes();
    /// Measures again even when the screen size looks unchanged.
    static void controllStageSizesOnFullScreen();

    /// (0, 0, stageWidth, stageHeight): the screen in design units.
    static rt::Rectangle stageRect();
    /// (0, 0, stageWidth0, stageHeight0): the design area.
    static rt::Rectangle stageOldRect();
    /// (0, 0, deltaStageWidth, deltaStageHeight).
    static rt::Rectangle stageDelta();
    /// The whole screen in stage coordinates.
    static rt::Rectangle stageVisibleArea();

private:
    friend class StageWatcher;
    static void controlStageProperties(double W, double H);
    static void ManageAllPositions();
    static void controllAllOptions();
    static void detectItemsIn(rt::DisplayObject* object);
    static void controllOptionForThis(rt::DisplayObject* object);
};
