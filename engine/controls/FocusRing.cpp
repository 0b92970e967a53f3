/*
 * Lets keys move a focus among the menu buttons and draws a glowing frame on the focused one.
 * navigate collects the reachable items afresh for each key, then either picks a first item,
 * answers the focused item's centre for Select, or moves to the best neighbour. Changes of item go
 * through focus, which drops the old frame and scrolls the new item into view. The frame shows
 * only while keys are in use: pointer use hides it but keeps the focus.
 */
#include "engine/controls/FocusRing.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/controls/ClipsTouches.h"
#include "engine/controls/Menu.h"
#include "engine/controls/MenuItem.h"
#include "engine/core/Director.h"
#include "engine/render/DrawNode.h"

namespace engine {

namespace {

constexpr float kFrameGap = 3.0f;    // design units between the button and the frame
constexpr float kFrameWidth = 3.0f;  // the frame's bright core
constexpr float kGlowWidth = 4.0f;   // its soft glow around the core
constexpr int kCornerSteps = 6;      // segments of each rounded corner
constexpr float kCornerRadius = 8.0f;

Point centreOf(const MenuItem* item) {
    const Size size = item->contentSize();
    return item->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

// The item and every ancestor shown (clipping aside: a list scrolls to reveal its rows).
bool isShown(const Node* node) {
    for (const Node* n = node; n; n = n->parent()) {
        // A zero determinant means the node is scaled to nothing on some axis, so it cannot be
        // seen even though it is flagged visible.
        if (!n->isVisible() || n->nodeToParentTransform().determinant() == 0.0f) return false;
    }
    return true;
}

ClipsTouches* clippingAncestor(const Node* node) {
    for (const Node* n = node->parent(); n; n = n->parent()) {
        if (auto* clip = dynamic_cast<const ClipsTouches*>(n))
            return const_cast<ClipsTouches*>(clip);
    }
    return nullptr;
}

// A point on a rounded rectangle's outline, walking it counter-clockwise from the bottom edge.
void roundedOutline(Rect r, float radius, std::vector<Point>& out) {
    out.clear();
    const Point corners[4] = {{r.maxX() - radius, r.minY() + radius},
                              {r.maxX() - radius, r.maxY() - radius},
                              {r.minX() + radius, r.maxY() - radius},
                              {r.minX() + radius, r.minY() + radius}};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= kCornerSteps; ++i) {
            // Corner 0 sweeps from -90 to 0 degrees, and each next corner a quarter turn further.
            // With both ends included that makes 4 x 7 = 28 points, and the straight edges arise
            // from joining one corner's last point to the next one's first.
            const float a = (c - 1 + static_cast<float>(i) / kCornerSteps) * 1.5707964f;
            out.push_back(
                {corners[c].x + radius * std::cos(a), corners[c].y + radius * std::sin(a)});
        }
    }
}

// A band between two outlines of the same number of points, as one quad per segment.
void drawBand(DrawNode* node, const std::vector<Point>& inner, const std::vector<Point>& outer,
              Color4F colour) {
    for (size_t i = 0; i < inner.size(); ++i) {
        // The wrap joins the last point to the first and closes the ring.
        const size_t j = (i + 1) % inner.size();
        const Point quad[4] = {inner[i], outer[i], outer[j], inner[j]};
        node->drawPolygon(quad, 4, colour);
    }
}

}  // namespace

FocusRing& FocusRing::shared() {
    static FocusRing ring;
    return ring;
}

std::vector<MenuItem*> FocusRing::reachableItems() const {
    std::vector<MenuItem*> items;
    const Size window = Director::shared()->winSize();
    // Items come out menu by menu in the dispatcher's order; navigate relies on this when it takes
    // the first item's menu as the one to start in.
    Director::shared()->touchDispatcher().visitInOrder([&](TouchDelegate* delegate) {
        auto* menu = dynamic_cast<Menu*>(delegate);
        if (menu && menu->isRunning() && menu->isEnabled()) {
            for (Node* child : menu->children()) {
                auto* item = dynamic_cast<MenuItem*>(child);
                if (!item || !item->isEnabled() || !item->hasCallback() || !isShown(item)) continue;
                const Point c = centreOf(item);
                const bool onScreen =
                    c.x >= 0 && c.y >= 0 && c.x <= window.width && c.y <= window.height;
                // An item whose centre is off screen still counts inside a clipping ancestor,
                // because focus can have it scrolled into view.
                if (onScreen || clippingAncestor(item)) items.push_back(item);
            }
        }
        return !delegate->takesEveryTouch();  // nothing under a modal layer is offered
    });
    return items;
}

std::optional<Point> FocusRing::navigate(NavigationKey key) {
    keysInUse_ = true;
    const std::vector<MenuItem*> items = reachableItems();
    // A focused item that has since been disabled, hidden or covered by a modal layer is not in
    // the list and counts as no focus.
    const bool known =
        focused_ && std::find(items.begin(), items.end(), focused_.get()) != items.end();
    if (!known) {
        // The first key shows where the focus is: the top-left button of the most urgent menu.
        MenuItem* first = nullptr;
        for (MenuItem* item : items) {
            // Stops at the first item of another menu. With no items the loop does not run, and
            // focus receives null.
            if (item->parent() != items.front()->parent()) break;
            const Point c = centreOf(item), b = first ? centreOf(first) : Point();
            // World y grows upwards, so the larger y is the higher item. Centres within half a
            // unit count as one row, where the smaller x wins.
            if (!first || c.y > b.y + 0.5f || (std::fabs(c.y - b.y) <= 0.5f && c.x < b.x))
                first = item;
        }
        focus(first);
        return std::nullopt;
    }
    if (key == NavigationKey::Select) return centreOf(focused_.get());

    const Point from = centreOf(focused_.get());
    const Point way = key == NavigationKey::Up     ? Point(0, 1)
                      : key == NavigationKey::Down ? Point(0, -1)
                      : key == NavigationKey::Left ? Point(-1, 0)
                                                   : Point(1, 0);
    MenuItem* best = nullptr;
    float bestScore = 0.0f;
    for (MenuItem* item : items) {
        if (item == focused_.get()) continue;
        const Point to = centreOf(item) - from;
        const float along = to.x * way.x + to.y * way.y;
        if (along <= 0.5f) continue;  // not that way
        const float across = std::fabs(to.x * way.y - to.y * way.x);
        // The lowest score wins. Going right, an item 100 ahead in line scores 100, while one 50
        // ahead and 40 to the side scores 50 + 80 = 130 and loses.
        const float score = along + 2.0f * across;  // straight ahead beats a diagonal
        if (!best || score < bestScore) {
            best = item;
            bestScore = score;
        }
    }
    if (best) focus(best);
    return std::nullopt;
}

// Picks the axis with the larger distance, vertical on a tie. Without a focus any key will do,
// since navigate spends the first one on showing the focus.
NavigationKey FocusRing::keyTowards(const MenuItem* target) const {
    if (!focused_ || !target) return NavigationKey::Down;
    const Point d = centreOf(target) - centreOf(focused_.get());
    if (std::fabs(d.x) > std::fabs(d.y))
        return d.x > 0 ? NavigationKey::Right : NavigationKey::Left;
    return d.y > 0 ? NavigationKey::Up : NavigationKey::Down;
}

void FocusRing::keysUsed() {
    keysInUse_ = true;
    if (focused_) showFrame();
}

void FocusRing::pointerUsed() {
    keysInUse_ = false;
    hideFrame();
}

void FocusRing::refresh() {
    if (!focused_) return;
    const bool steered = Director::shared()->keypadDispatcher().navigationTaker() != nullptr;
    // While something else takes the navigation keys the list stays empty, so the ring gives up
    // its focus and does not pick a new one below.
    const std::vector<MenuItem*> items = steered ? std::vector<MenuItem*>() : reachableItems();
    if (std::find(items.begin(), items.end(), focused_.get()) != items.end()) return;
    focus(nullptr);
    // The screen changed under the keys (a dialog opened, another screen came): its first
    // button takes the focus at once.
    if (keysInUse_ && !items.empty()) navigate(NavigationKey::Select);
}

void FocusRing::focus(MenuItem* item) {
    if (item == focused_.get()) return;
    if (frame_ && frame_->parent()) frame_->removeFromParent(true);
    // The frame was built for the old item's size and scale, so it is not reused; showFrame builds
    // another.
    frame_ = nullptr;
    focused_ = item;
    if (!item) return;
    if (ClipsTouches* clip = clippingAncestor(item)) clip->reveal(item);
    if (keysInUse_) showFrame();
}

void FocusRing::showFrame() {
    if (!focused_) return;
    if (!frame_) {
        // Drawn in the item's own units, so that it follows the item's scale and moves.
        const AffineTransform toWorld = focused_->nodeToWorldTransform();
        // The root of the determinant is the item's average scale, and the floor avoids dividing
        // by zero. At scale 2 the gap of 3 becomes 1.5 item units, which shows as 3 again.
        const float scale = std::max(1e-3f, std::sqrt(std::fabs(toWorld.determinant())));
        const Size size = focused_->contentSize();
        auto outline = [&](float out, std::vector<Point>& points) {
            const float o = out / scale;
            roundedOutline({-o, -o, size.width + 2 * o, size.height + 2 * o},
                           (kCornerRadius + out) / scale, points);
        };
        std::vector<Point> inner, core, glow;
        outline(kFrameGap, inner);
        outline(kFrameGap + kFrameWidth, core);
        outline(kFrameGap + kFrameWidth + kGlowWidth, glow);
        frame_ = DrawNode::create();
        // With the constants above, the core lies 3 to 6 units outside the button and the glow 6
        // to 10, at 35 percent of the colour's opacity.
        drawBand(frame_.get(), core, glow, {colour_.r, colour_.g, colour_.b, colour_.a * 0.35f});
        drawBand(frame_.get(), inner, core, colour_);
    }
    // Added once per frame, at the highest order so that it draws over the item's other children.
    if (frame_->parent() != focused_.get()) focused_->addChild(frame_.get(), INT_MAX);
    frame_->setVisible(true);
}

void FocusRing::hideFrame() {
    if (frame_) frame_->setVisible(false);
}

// Returns to the starting state, including the default colour, and takes the frame out of its item
// before letting go of it.
void FocusRing::reset() {
    if (frame_ && frame_->parent()) frame_->removeFromParent(true);
    frame_ = nullptr;
    focused_ = nullptr;
    keysInUse_ = false;
    colour_ = kGold;
}

}  // namespace engine
