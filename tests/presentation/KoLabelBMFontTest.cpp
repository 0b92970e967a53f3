// KoLabelBMFont under the engine's tween action: only "scaleX" and "scaleY" move it.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/files/FileUtils.h"
#include "presentation/KoLabelBMFont.h"
#include "presentation/TestPictures.h"
#include "support/HeadlessRig.h"

namespace {

TEST(KoLabelBMFont, TweensScaleXAndScaleYOnly) {
    HeadlessRig rig(320, 480);
    // The directory must be set and the font written before the label is created, since the label
    // looks up caption.fnt by its bare name.
    engine::FileUtils::shared().setResourceDirectory(rig.dataDir());
    ASSERT_TRUE(writeBlockFont(rig.dataDir(), "caption"));
    auto* layer = rig.runLayer<engine::Layer>();
    KoLabelBMFont* label = KoLabelBMFont::labelWithString("READY", "caption.fnt");
    layer->addChild(label);
    EXPECT_EQ(label->string(), "READY");
    EXPECT_GT(label->contentSize().width, 50.0f);  // five 12-unit glyph advances

    // Spawn runs the four tweens side by side, so the ignored properties get the same time to
    // change as the scales.
    label->runAction(engine::Spawn::create(engine::ActionTween::create(0.5f, "scaleX", 1, 3),
                                           engine::ActionTween::create(0.5f, "scaleY", 1, 0.5f),
                                           engine::ActionTween::create(0.5f, "opacity", 255, 0),
                                           engine::ActionTween::create(0.5f, "rotation", 0, 90)));
    // Halfway through, scaleX should be near 1 + 2 * 0.5 = 2; the wide bounds tolerate a frame or
    // so of offset.
    rig.stepSeconds(0.25f);
    EXPECT_GT(label->scaleX(), 1.5f);
    EXPECT_LT(label->scaleX(), 2.5f);
    // At 0.55 s the 0.5 s tweens are over, so exact end values can be compared.
    rig.stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(label->scaleX(), 3.0f);
    EXPECT_FLOAT_EQ(label->scaleY(), 0.5f);
    EXPECT_EQ(label->opacity(), 255);
    EXPECT_EQ(label->rotation(), 0.0f);
}

}  // namespace
