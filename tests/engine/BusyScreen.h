/*
 * Builds a scene with one chain of nodes, each the child of the one before, whose actions, timers
 * and touch listeners hold counted pointers back to the parent.
 */
#pragma once
// A screen's worth of everything for lifetime tests: layers, sprites, menus, emitters, actions
// and timers that hold other nodes, listeners.
#include "engine/action/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

namespace scene_test {

inline eng::RefPtr<eng::Scene> busyScreen(int depth) {
    using namespace eng;
    auto scene = Scene::create();
    auto layer = Layer::create();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    Node* parent = layer.get();
    for (int i = 0; i < depth; ++i) {
        auto n = (i % 3 == 0) ? RefPtr<Node>(Sprite::create()) : Node::create();
        parent->addChild(n, i % 5 - 2);
        // The parent keeps n and n's closures keep the parent, a cycle that lasts until teardown
        // drops the actions, timers and listener.
        RefPtr<Node> keep(parent);
        n->runAction(repeatForever(sequence({moveBy(0.1f, {1, 0}), callFunc([keep] { keep->setTag(3); })})));
        n->schedule("tick", [keep](float) { keep->setTag(4); });
        n->scheduleOnce("once", [keep](float) { keep->setTag(5); }, 0.05f);
        auto listener = TouchListener::create();
        // The tags set here are 3 to 6, so this stays false and no touch is claimed.
        listener->onTouchBegan = [keep](Touch*) { return keep->getTag() == 99; };
        n->addTouchListener(listener);
        if (i % 10 == 0) {
            auto item = MenuItemImage::create("", "", [keep](Ref*) { keep->setTag(6); });
            parent->addChild(Menu::create({item.get()}));
            ParticleConfig pc;
            pc.maxParticles = 5;
            pc.life = 0.5f;
            parent->addChild(ParticleSystem::createWithConfig(pc));
        }
        // n ends with this pass; its parent's reference keeps the raw pointer good.
        parent = n.get();
    }
    return scene;
}

} // namespace scene_test
