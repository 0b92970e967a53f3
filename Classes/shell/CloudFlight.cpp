/*
 * Keeps a cloud flying forever without a timer: each flight is one action sequence whose last step
 * calls moveCloud() again on the same node.
 */
#include "shell/CloudFlight.h"

#include "common/KoMath.h"
#include "engine/actions/Actions.h"
#include "engine/core/Node.h"

void CloudFlight::moveCloud(engine::Node* cloud) {
    using namespace engine;
    // Clears any earlier flight, since two running sequences would both set the cloud's position
    // and scale.
    cloud->stopAllActions();
    cloud->setVisible(false);
    cloud->setScale(KoMath::RandomFloatStartAtendAt(3.0f, 5.0f));
    const int x = KoMath::RandomIntStartAtendAt(-300, 620);
    const int y = KoMath::RandomIntStartAtendAt(-100, 200);
    cloud->setPosition(float(x), float(y));
    cloud->runAction(Sequence::create(
        DelayTime::create(KoMath::RandomFloatStartAtendAt(0.0f, 2.0f)), Show::create(),
        Spawn::create(EaseExponentialOut::create(MoveTo::create(1.2f, {160, 240})),
                      EaseExponentialOut::create(ScaleTo::create(1.2f, 1.0f))),
        CallFuncN::create([](Node* node) { moveCloud(node); })));
}
