// TileClass: one gem. It shows the gem picture with its decoration (a bomb's glow, a super
// gem's two rings, the time-bonus badge) and plays every animation of a single gem on its
// inner `container`; the board moves the gem node itself. It decides no game rule: where an
// animation ends in something the board must know, it calls the board that holds it (the
// parent of its parent, the tile batch).
#pragma once

#include <cstdint>

#include "board/MatchMark.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Sprite.h"

class GameBoardFactory;

/// The special kind of a gem; stored in saved boards, so any 32-bit value is a value (an
/// unknown one behaves as a normal gem).
enum TILE_EFFECT : int32_t {
    TILE_EFFECT_NONE = 0,  // plain: a malformed saved cell; behaves as a normal gem
    TILE_EFFECT_NORMAL = 1,
    TILE_EFFECT_BOMB = 2,   // clears its neighbourhood when cleared
    TILE_EFFECT_SUPER = 3,  // clears its row and column when cleared
};

/// What changeVisualEffect shows.
enum TILE_VISUAL_EFFECT : int32_t {
    TILE_VISUAL_NONE = 1,    // the picture at rest
    TILE_VISUAL_WOBBLE = 2,  // endless small rocking
    TILE_VISUAL_SHINE = 3,   // one highlight flash after a delay
};

class TileClass : public engine::Sprite {
public:
    /// A gem of `type` on a square of `size` points (autoreleased).
    static TileClass* initWithType(int type, float size);
    /// A gem of a random type from 0 to maxType - 1 (autoreleased).
    static TileClass* initWithRandomMaxType(int maxType, float size);
    /// The colour of a gem type (white for a type without one).
    static engine::Color3B colorOfType(int type);

    /// Turns the gem into a normal gem, a bomb or a super gem (the delay is not used).
    void changeEffect(TILE_EFFECT effect, float delay);
    /// Resets, wobbles or shines the picture; only a gem at rest reacts.
    void changeVisualEffect(TILE_VISUAL_EFFECT effect, float delay);
    /// Adds or removes the time-bonus badge.
    void setTimeBonus(bool on);
    /// The landing hop of a resting normal gem (a plain, bomb or super gem does not hop).
    void smallBounceUp();
    /// The lift of a resting, undecided gem before it falls into a gap below; at its top the
    /// gem is at rest again and asks the board to drop gems.
    void bigBounceUpDelay(float delay);
    /// Clears the gem: it vanishes after `delay`, leaves the grid 0.2 s later and is freed 3 s
    /// after that.
    void deleteEffectWithDelay(float delay);
    /// Lets the gem fall off the board after `delay`, then leaves the grid and is freed.
    void deleteDropDelay(float delay);
    /// Frees the gem two seconds from now.
    void deleteAfter2Secs();

    /// Leaving the scene also removes the bomb glow, which lives outside the gem's tree.
    void onExit() override;

private:
    void build(int type, float size);
    /// The board holding the gem (its tile batch's parent), or null.
    GameBoardFactory* board() const;
    void removeBombParticle();
    void removeSuperSprites();
    // The steps the gem's own actions call back into.
    void bigBounceUpDone();
    void playDeleteEffect();
    void setForDelete();
    void completeEffectDelete();

public:
    int type = 0;  // 0-based; the picture number is type + 1
    TILE_EFFECT effect = TILE_EFFECT_NORMAL;
    bool stable = false;  // at rest: neither moving nor being cleared
    bool locked = false;  // saved and restored with the board
    bool timeBonus = false;
    int matchMark = MARK_NONE;
    bool deleting = false;  // has started to leave the board; never false again
    float tileSize = 0.0f;
    float halfSize = 0.0f;
    float gemScale = 1.0f;                // tileSize / width of the gem picture
    engine::Sprite* container = nullptr;  // carries picture, highlight and badge
    engine::Sprite* gemSprite = nullptr;
    engine::Sprite* highlightSprite = nullptr;  // null when the sheet has no highlight picture
    engine::Sprite* superSprites[2] = {};       // the rings while the gem is a super gem
    engine::Node* bombParticle = nullptr;       // the glow while a bomb, in the board's batch
    engine::Sprite* timeBonusSprite = nullptr;

private:
    engine::RefPtr<engine::Sequence> shine;        // the highlight's flash, kept for the next wave
    engine::RefPtr<engine::DelayTime> shineDelay;  // its first part: the wait before the flash
};
