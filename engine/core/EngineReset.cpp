/*
 * Tears the engine down from users to resources: the focus ring, scenes and pooled objects go
 * before the sound engine and the caches they may draw on. The log is cleared near the end, so
 * messages from the earlier steps go too. Nothing is deferred to a later frame.
 */
#include "engine/core/EngineReset.h"

#include "engine/controls/FocusRing.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/sound/SoundEngine.h"
#include "engine/storage/UserDefaults.h"

namespace engine {

void resetEngine() {
    FocusRing::shared().reset();
    Director::shared()->reset();
    AutoreleasePool::shared().drain();
    SoundEngine::shutdown();
    BitmapFont::removeAll();
    LabelTTF::forgetFontChoices();
    SpriteFrameCache::shared().removeSpriteFrames();
    TextureCache::shared().removeAll();
    Texture::setPictureLimits(PictureLimits{});
    UserDefaults::shared().close();  // the next use opens the writable directory's store
    FileUtils::shared().restoreDefaults();
    seedRandom(0);
    clearLog();
    setLogToStderr(true);
}

}  // namespace engine
