#include "popForm/PopFieldInterface.h"

#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(PopFieldInterface, "popForm.PopFieldInterface", "rt.display.MovieClip")
