/*
 * Translates one script event into what the engine understands. Touches, hovering and keys become
 * input events queued on the shared director, while background and foreground call the engine
 * directly with `app`. Nothing is kept between calls, so the caller decides the frame and the
 * order in which events arrive.
 */
#include "host/ScriptPlayer.h"

#include "engine/platform/Platform.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/runtime/Frame.h"

namespace desktop {
namespace {

using Kind = ScriptEvent::Kind;

eng::InputEvent touch(eng::InputEvent::Type type, float x, float y)
{
    eng::InputEvent e;
    e.type = type;
    e.location = {x, y};
    return e;
}

} // namespace

void playScriptEvent(const ScriptEvent& e, eng::Application& app)
{
    eng::Director& director = eng::Director::getInstance();
    // There is no default: a Kind added without a case here would be dropped silently at run time.
    switch (e.kind) {
    case Kind::Down: director.queueEvent(touch(eng::InputEvent::Type::TouchDown, e.x, e.y)); break;
    case Kind::Move: director.queueEvent(touch(eng::InputEvent::Type::TouchMove, e.x, e.y)); break;
    case Kind::Up: director.queueEvent(touch(eng::InputEvent::Type::TouchUp, e.x, e.y)); break;
    case Kind::Tap: break; // split into down and up by planFrames
    case Kind::Back: {
        eng::InputEvent key;
        // A key is queued as its release alone, with no press before it.
        key.type = eng::InputEvent::Type::KeyRelease;
        key.keyCode = eng::KeyCode::Back;
        director.queueEvent(key);
        break;
    }
    case Kind::Next:
    case Kind::Previous:
    case Kind::Choose: {
        eng::InputEvent key;
        key.type = eng::InputEvent::Type::KeyRelease;
        key.keyCode = e.kind == Kind::Next ? eng::KeyCode::Tab : e.kind == Kind::Previous ? eng::KeyCode::BackTab : eng::KeyCode::Choose;
        director.queueEvent(key);
        break;
    }
    case Kind::Hover: director.queueEvent(touch(eng::InputEvent::Type::PointerMove, e.x, e.y)); break;
    // This does not go through queueEvent, so it takes effect during this call.
    case Kind::Background: eng::enterBackground(app); break;
    case Kind::Foreground: eng::enterForeground(app); break;
    }
}

} // namespace desktop
