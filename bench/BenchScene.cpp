/*
 * Assembles a scene graph and hands back raw pointers into it. The sheet's frames are loaded
 * first, since the gems are looked up by frame name; then each node is added under the scene, the
 * gems through their batch node. The gem and particle pointers stay good only as long as the scene
 * keeps those nodes, so a caller has to run or retain the scene before the autorelease pool
 * drains.
 */
#include "BenchScene.h"

#include <cstdio>
#include <string>

#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"

using namespace engine;

namespace {

const char* const kOtherFonts[] = {"acTitle.fnt",  "arialGold.fnt", "arialGrey.fnt", "caption.fnt",
                                   "itemInfo.fnt", "lbScore.fnt",   "time.fnt"};

}  // namespace

BenchScene makeBenchScene(bool everyFont) {
    BenchScene bench;
    SpriteFrameCache::shared().addSpriteFramesWithFile("tiles_default.plist");
    Scene* scene = bench.scene = Scene::create();
    Sprite* background = Sprite::create("gp_bg01.png");
    background->setScale(0.5f);
    background->setPosition(160, 240);
    scene->addChild(background);
    Sprite* board = Sprite::create("gp_board.png");
    board->setScale(0.5f);
    board->setPosition(160, 242);
    scene->addChild(board);
    SpriteBatchNode* gems = SpriteBatchNode::create("tiles_default.png", 64);
    gems->setPosition(0, 82);
    scene->addChild(gems);
    // Slot i is column i % 8, row i / 8 from the top: i = 63 lands at (300, 20) in the batch,
    // which is (300, 102) in the scene.
    for (int i = 0; i < 64; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "gp_gem%02d.png", i % 6 + 1);
        Sprite* gem = Sprite::createWithSpriteFrameName(name);
        gem->setScale(40.0f / gem->contentSize().width);
        gem->setPosition(40.0f * (i % 8) + 20, 300.0f - 40.0f * (i / 8));
        gems->addChild(gem);
        bench.moving = gem;
    }
    for (int i = 0; i < 10; ++i) {
        LabelBMFont* label = LabelBMFont::create(std::to_string(1000 * i + 250), "arial.fnt");
        label->setScale(0.5f);
        label->setPosition(40.0f + 25 * i, 450.0f - 4 * i);
        scene->addChild(label, 10);
    }
    if (everyFont) {
        float y = 60.0f;
        for (const char* font : kOtherFonts) {
            LabelBMFont* label = LabelBMFont::create("Score 12345", font);
            label->setScale(0.5f);
            // y grows before it is used, so the seven labels stand at 74, 88 and on up to 158.
            label->setPosition(160, y += 14.0f);
            scene->addChild(label, 10);
        }
        LabelTTF* text = LabelTTF::create("Level 3 - 1,250 coins", "Arial-BoldMT", 14);
        text->setPosition(160, 40);
        scene->addChild(text, 10);
    }
    ParticleSystem* sparks = bench.sparks = ParticleSystem::create("glassShatter.plist");
    sparks->setTotalParticles(100);
    sparks->setDuration(-1);
    // At 100 sparks a second the system fills in about one second, and none dies before 30 s, so
    // the count holds steady meanwhile.
    sparks->setLife(30);
    sparks->setLifeVariance(0);
    sparks->setEmissionRate(100);
    sparks->setPosition(160, 240);
    scene->addChild(sparks, 5);
    return bench;
}
