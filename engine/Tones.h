#pragma once
// The interface sounds the windows, the number badge and the menu entries ask for. They are
// silent in this application; only playTone plays, a sound of the content page "sounds".
#include <cstdint>

#include "runtime/core/Ref.h"

class PageData;

class Tones {
public:
    static inline uint32_t baseId = 1000;
    static inline uint32_t totalTones = 0;
    static rt::Ref<PageData> toneData;

    static void pop1Tone() {}
    static void pop2Tone() {}
    static void popNumber() {}
    static void inboxChanges() {}
    /// Plays tone number `index` of the page "sounds" (registered on the first call).
    static void playTone(uint32_t index);

private:
    static void setUp();
};
