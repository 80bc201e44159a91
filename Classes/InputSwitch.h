#pragma once
// InputSwitch turns the engine's whole input (touches, keys) on or off at once: the camera, the
// activities' animations and the end of building every screen switch it here. A layer's own touch
// reception (setTouchEnabled) is another thing and stays with the layer.
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"

inline void setInput(bool on) { eng::Director::getInstance().getEventDispatcher().setEnabled(on); }
