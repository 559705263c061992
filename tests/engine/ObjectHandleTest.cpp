/*
 * Checks that handles to scene objects and components resolve while their target exists and give
 * null afterwards. Destroy only marks an object, and the following Scene::Step frees it, so the
 * tests look at a handle on both sides of that step. They also cover the reuse of freed slots and
 * handles that outlive the whole scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ComponentRef.h"
#include "engine/ObjectHandle.h"
#include "engine/Scene.h"

using namespace Engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

class Pad : public Component {
public:
    int size = 3;
};

}  // namespace

TEST(ObjectHandle, ResolvesUntilTheObjectIsFreedAndNeverToItsSuccessor) {
    Scene scene;
    SceneObject& frog = scene.CreateObject("frog");
    SceneObject& body = frog.CreateChild("body");
    const ObjectHandle handle = frog.Handle();
    const ObjectHandle bodyHandle(&body);
    EXPECT_EQ(handle.Get(), &frog);
    EXPECT_EQ(handle, ObjectHandle(&frog));
    EXPECT_FALSE(handle == bodyHandle);

    frog.Destroy();
    EXPECT_EQ(handle.Get(), &frog);  // destruction waits for the end of the frame
    EXPECT_TRUE(handle->IsDestroyed());
    scene.Step(DT);
    EXPECT_EQ(handle.Get(), nullptr);
    // The child was not destroyed by name; it goes with its parent.
    EXPECT_EQ(bodyHandle.Get(), nullptr);
    EXPECT_FALSE(handle);

    // New objects reuse the freed slots; the old handles stay dead.
    std::vector<ObjectHandle> fresh;
    // Ten creations against two freed slots give reuse ample chance to happen. A handle that
    // remembered only its slot would now resolve to one of these objects.
    for (int i = 0; i < 10; ++i) {
        fresh.push_back(scene.CreateObject("new").Handle());
    }
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(bodyHandle.Get(), nullptr);
    for (const ObjectHandle& h : fresh) {
        ASSERT_NE(h.Get(), nullptr);
        EXPECT_EQ(h->Name(), "new");
    }
    EXPECT_EQ(ObjectHandle().Get(), nullptr);
    EXPECT_EQ(ObjectHandle(nullptr).Get(), nullptr);
}

TEST(ObjectHandle, OutlivesItsScene) {
    ObjectHandle handle;
    ComponentRef<Pad> pad;
    {
        Scene scene;
        SceneObject& o = scene.CreateObject("lily");
        handle = o.Handle();
        pad = ComponentRef<Pad>(&o.AddComponent<Pad>());
        EXPECT_EQ(pad->size, 3);
    }
    // The scene is gone by now, so both must find out that their target is dead without relying on
    // it.
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(pad.Get(), nullptr);
}

TEST(ComponentRef, FollowsItsObject) {
    Scene scene;
    SceneObject& o = scene.CreateObject("lily");
    Pad& p = o.AddComponent<Pad>();
    ComponentRef<Pad> ref(&p);
    EXPECT_EQ(ref.Get(), &p);
    EXPECT_EQ(ref.ObjectRef().Get(), &o);
    o.SetActive(false);  // inactive is still there
    EXPECT_EQ(ref.Get(), &p);
    o.Destroy();
    scene.Step(DT);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(ComponentRef<Pad>(nullptr).Get(), nullptr);
}
