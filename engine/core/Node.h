// Node: the element of the scene tree. A node has a transform relative to its parent (position,
// anchor, size, scale, rotation), colour and opacity that may cascade to its children, a z-order
// among its siblings (arrival order breaks ties), and a running state: only nodes in the running
// scene run their actions and scheduled selectors. Children are retained by their parent.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Action;
class ActionManager;
class Renderer;
class Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// A new, empty node (autoreleased).
    static Node* create();
    Node();
    ~Node() override;
    /// Second construction step for subclasses; create<T>() calls it.
    virtual bool init() { return true; }

    // --- Tree ---------------------------------------------------------------------------------
    /// Adds `child` (retained) at z-order 0, or the given z-order and tag.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    /// Detaches from the parent; with cleanup, stops actions and selectors (of children too).
    void removeFromParent(bool cleanup = true);
    /// Detaches `child`; safe from inside the child's own callbacks.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    /// Moves `child` to `zOrder`, behind siblings already there.
    virtual void reorderChild(Node* child, int zOrder);
    /// The first child with `tag`, or null.
    Node* getChildByTag(int tag) const;
    /// Children in drawing order: z-order, then arrival.
    const std::vector<Node*>& children() const { return children_; }
    std::size_t childrenCount() const { return children_.size(); }
    Node* parent() const { return parent_; }

    // --- Geometry -----------------------------------------------------------------------------
    Point position() const { return position_; }
    virtual void setPosition(Point position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    /// The anchor as a share of the content size ((0.5, 0.5) is the centre).
    Point anchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(Point anchor);
    /// The anchor in content units.
    Point anchorPointInPoints() const;
    /// When true, the position places the lower-left corner instead of the anchor.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    void ignoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    /// The x scale (the common scale when both are equal).
    float scale() const { return scaleX_; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    /// Rotation in degrees, clockwise.
    float rotation() const { return rotation_; }
    virtual void setRotation(float degrees);
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);
    int zOrder() const { return zOrder_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    /// The rectangle the node covers in its parent's space.
    Rect boundingBox() const;
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToNodeSpace(Point world) const;
    Point convertToWorldSpace(Point local) const;
    /// Like convertToNodeSpace, measured from the anchor.
    Point convertToNodeSpaceAR(Point world) const;
    Point convertToWorldSpaceAR(Point local) const;
    /// A touch's location in this node's space.
    Point convertTouchToNodeSpace(const Touch* touch) const;

    // --- Colour and opacity -------------------------------------------------------------------
    Color3B color() const { return color_; }
    virtual void setColor(Color3B color);
    /// The colour after the parents' cascading colours; what drawing uses.
    Color3B displayedColor() const { return displayedColor_; }
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    /// The opacity after the parents' cascading opacities; what drawing uses.
    uint8_t displayedOpacity() const { return displayedOpacity_; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    /// Recomputes the displayed colour from the parent's and passes it on when cascading.
    virtual void updateDisplayedColor(Color3B parentColor);
    /// Recomputes the displayed opacity from the parent's and passes it on when cascading.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // --- Life cycle ---------------------------------------------------------------------------
    /// True while the node is part of the running scene.
    bool isRunning() const { return running_; }
    /// Called when the node enters the running scene (parent first, then children).
    virtual void onEnter();
    /// Called after onEnter once the scene is fully shown.
    virtual void onEnterTransitionDidFinish();
    /// Called when the node leaves the running scene (the node, then its children).
    virtual void onExit();
    /// Stops the node's actions and selectors, and those of its children.
    virtual void cleanup();

    // --- Drawing ------------------------------------------------------------------------------
    /// Draws the node and its children: negative z-orders before the node itself, the rest after.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws the node itself; empty here.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // --- Actions ------------------------------------------------------------------------------
    /// Starts `action` on this node; it waits until the node runs. Returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int numberOfRunningActions() const;

    // --- Scheduling ---------------------------------------------------------------------------
    /// Calls `method` every `interval` seconds (0: every frame) with the time since its last
    /// call: schedule(&MyLayer::tick, 0.5f).
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0.0f) {
        scheduleSelector(Scheduler::selector(method), interval, Scheduler::kRepeatForever, 0.0f);
    }
    /// Like schedule, `repeat` more times after the first call, which comes after `delay`.
    template <class T>
    void schedule(void (T::*method)(float), float interval, unsigned repeat, float delay) {
        scheduleSelector(Scheduler::selector(method), interval, repeat, delay);
    }
    /// Calls `method` once, after `delay` seconds.
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        scheduleSelector(Scheduler::selector(method), 0.0f, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unscheduleSelector(Scheduler::selector(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isSelectorScheduled(Scheduler::selector(method));
    }
    /// Calls update(dt) every frame, at priority 0 or the given one (lower runs first).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    /// Calls update(dt) every frame whenever the node is in the running scene, also after a
    /// cleanup: scheduled on each enter, unscheduled on each exit.
    void scheduleUpdateWhileRunning();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// Stops the update and every selector of this node.
    void unscheduleAllSelectors();
    /// The per-frame update; empty here.
    virtual void update(float dt);
    /// Holds this node's actions and selectors (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    void scheduleSelector(Scheduler::Selector selector, float interval, unsigned repeat,
                          float delay);
    void unscheduleSelector(Scheduler::Selector selector);
    bool isSelectorScheduled(Scheduler::Selector selector) const;

protected:
    /// Takes the window's size in design units, placed by its lower-left corner (scenes, layers).
    void coverWindow();
    /// Called by visit() around the children and the node's own draw (a clip pushes and pops).
    virtual void beforeVisit(Renderer& renderer, const AffineTransform& nodeToWorld);
    virtual void afterVisit(Renderer& renderer, const AffineTransform& nodeToWorld);

private:
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    /// Calls `call` once on each child; a call may add or remove children.
    template <class Call>
    void forEachChild(Call call);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // sorted by (zOrder_, arrival_)
    Point position_;
    Point anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    int zOrder_ = 0;
    int tag_ = kInvalidTag;
    uint64_t arrival_ = 0;
    Color3B color_;
    Color3B displayedColor_;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;
    bool ignoreAnchorPointForPosition_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool updatesWhileRunning_ = false;
};

}  // namespace engine
