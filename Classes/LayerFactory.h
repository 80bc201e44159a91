#pragma once
// How every screen and panel is made: a new layer built by its own init(), and a scene holding
// it. Each class keeps its create() and createScene() and writes them with these two.
//
//     eng::RefPtr<MOREGAMES> MOREGAMES::create() { return createLayer<MOREGAMES>(); }
//     eng::RefPtr<eng::Scene> MOREGAMES::createScene() { return createSceneWith<MOREGAMES>(); }
#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"

// A new L built by its init(); null when the build fails.
template <class L>
eng::RefPtr<L> createLayer()
{
    auto layer = eng::makeRef<L>();
    if (!layer->init())
        return nullptr;
    return layer;
}

// A scene holding the layer L::create() makes; the scene stays empty when the build fails.
template <class L>
eng::RefPtr<eng::Scene> createSceneWith()
{
    auto scene = eng::Scene::create();
    if (auto layer = L::create())
        scene->addChild(layer);
    return scene;
}
