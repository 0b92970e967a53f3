/*
 * Ends an effect; detaching comes last because it may free the node.
 */
#include "presentation/KoParticleEffect.h"

void KoParticleEffect::stopEffect(float) {
    unscheduleAllSelectors();
    removeFromParent(true);
}
