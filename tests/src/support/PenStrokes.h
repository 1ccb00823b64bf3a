#pragma once
// A pen drawing made as a user makes it: a tap on a locked pad opens the full-screen editor, two
// strokes, then the done button.
#include <gtest/gtest.h>

#include "FullScreenDrawPad.h"
#include "runtime/display/Stage.h"
#include "support/RootTestSupport.h"

namespace apptest {

inline void drawTwoStrokesThroughTheEditor(rt::Stage& stage, const rt::DisplayObject* pad) {
    roottest::tap(pad);
    FullScreenDrawPad* editor = FullScreenDrawPad::instance();
    ASSERT_TRUE(editor && editor->visible()) << "a tap on the drawing opens the full-screen editor";
    roottest::drag(&stage, rt::Point(200, 400), rt::Point(500, 300), 8);
    roottest::drag(&stage, rt::Point(220, 520), rt::Point(560, 520), 8);
    roottest::tick();
    roottest::tap(editor->doneMC.get());
}

}  // namespace apptest
