#pragma once
// LayerFactory makes every screen and panel: a new layer is built by its own init(), and a scene
// holds it. Each class derives from MadeLayer, which gives it create() and createScene():
//
//     class MOREGAMES : public MadeLayer<MOREGAMES, FittedLayer> { ... };
//     MOREGAMES::MOREGAMES() : MadeLayer(fitting::moreGames) {}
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

// The base of a screen or panel L built on Base: Base's constructors, and L's create() and
// createScene().
template <class L, class Base>
class MadeLayer : public Base {
public:
    using Base::Base;

    // Null when the layer cannot be built.
    static eng::RefPtr<L> create() { return createLayer<L>(); }
    static eng::RefPtr<eng::Scene> createScene() { return createSceneWith<L>(); }
};
