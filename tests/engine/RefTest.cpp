/*
 * Checks when counted references free an object: the pool's delayed release, the reference a
 * parent holds, and creation that fails. The tests read the counts directly, so each extra holder,
 * such as a RefPtr, changes the expected number.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "support/HeadlessRig.h"

namespace {

// Counts destructions so a test can see when the pool frees an object.
struct Tracked : engine::Ref {
    explicit Tracked(int* deaths) : deaths_(deaths) {}
    ~Tracked() override { ++*deaths_; }
    int* deaths_;
};

TEST(AutoreleasePool, DrainFreesUnretainedAndKeepsRetained) {
    HeadlessRig rig;
    int deaths = 0;
    auto* loose = engine::autoreleased(new Tracked(&deaths));
    auto* kept = engine::autoreleased(new Tracked(&deaths));
    kept->retain();
    // The pool takes over the reference from new and adds none, so the count stays 1 until the
    // drain.
    EXPECT_EQ(loose->referenceCount(), 1);
    EXPECT_TRUE(engine::AutoreleasePool::shared().contains(loose));
    rig.step();  // the director drains the pool after every frame
    EXPECT_EQ(deaths, 1);
    // The count was 2 after retain, and the drain took the pool's share. The release below drops
    // the last one and destroys the object at once, without another frame.
    EXPECT_EQ(kept->referenceCount(), 1);
    EXPECT_FALSE(engine::AutoreleasePool::shared().contains(kept));
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(AutoreleasePool, ObjectAddedToTreeSurvivesUntilRemoved) {
    HeadlessRig rig;
    engine::Scene* scene = rig.runScene(engine::Scene::create());
    engine::Node* child = engine::Node::create();
    scene->addChild(child);
    rig.step();
    EXPECT_EQ(child->referenceCount(), 1);  // the parent's reference only
    // Raises the count to 2, so the child is still there to be inspected once its parent lets go.
    engine::RefPtr<engine::Node> watch(child);
    child->removeFromParent();
    EXPECT_EQ(child->referenceCount(), 1);  // now only the RefPtr's
    EXPECT_EQ(child->parent(), nullptr);
}

TEST(AutoreleasePool, CreateReturnsNullWhenInitFails) {
    struct Refuses : engine::Node {
        bool init() override { return false; }
    };
    HeadlessRig rig;
    EXPECT_EQ(engine::create<Refuses>(), nullptr);
    // A refused object must not stay behind in the pool either.
    EXPECT_EQ(engine::AutoreleasePool::shared().size(), 0u);
}

}  // namespace
