/*
 * Pins down the order in which the engine wakes, updates, disables and destroys objects, and how
 * scenes, events, time and transforms behave around that. Recording components append their
 * callbacks to one shared log, which tests compare after creating objects, stepping frames or
 * loading scenes. Calls made outside a frame often take effect at once, while destruction and
 * scene loads asked for during one wait for its end, so where a step stands in a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "platform/Assets.h"
#include "platform/Event.h"
#include "platform/Singleton.h"
#include "platform/Time.h"

namespace slots {
namespace {

// Shared by the components below and outliving each test, hence the clearing in SetUp.
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  explicit Recorder(std::string id) : _id(std::move(id)) {}
  int updates = 0;

 protected:
  void Awake() override { g_calls.push_back(_id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(_id + ".OnEnable"); }
  void Start() override { g_calls.push_back(_id + ".Start"); }
  // Updates are counted rather than logged, so the last entry in the log stays the latest
  // lifecycle change however many frames run.
  void Update() override { ++updates; }
  void OnDisable() override { g_calls.push_back(_id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(_id + ".OnDestroy"); }

 private:
  std::string _id;
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  HeadlessGame game;
};

TEST_F(Lifecycle, CallbacksRunInOrderAndDestructionWaitsForTheFrameEnd) {
  GameObject* go = GameObject::Create("A");
  // Outside a build the component wakes inside AddComponent; Start waits for the next frame and
  // comes before the first Update.
  auto* r = go->AddComponent<Recorder>("a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  game.Step();
  EXPECT_EQ(g_calls.back(), "a.Start");
  EXPECT_EQ(r->updates, 1);

  go->SetActive(false);
  game.Step();
  EXPECT_EQ(r->updates, 1) << "an inactive object is not updated";
  go->SetActive(true);
  EXPECT_EQ(g_calls.back(), "a.OnEnable");

  // A Ref turns empty when its target is destroyed, so it can still be asked afterwards; the raw
  // pointers could not.
  Ref<Recorder> ref(r);
  Ref<GameObject> goRef(go);
  GameObject::Destroy(go);
  EXPECT_TRUE(ref) << "destruction is deferred to the end of the frame";
  game.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
  EXPECT_EQ(goRef.get(), nullptr);
  // Only the last two entries are compared, because the earlier deactivation has already logged an
  // OnDisable of its own.
  const std::vector<std::string> tail(g_calls.end() - 2, g_calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationAndDisabledComponentSkipsOnEnable) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", parent);
  // Nothing wakes under an inactive parent, even though the child itself was never switched off.
  child->AddComponent<Recorder>("c");
  auto* off = child->AddComponent<Recorder>("off");
  off->enabled(false);
  EXPECT_TRUE(g_calls.empty());
  parent->SetActive(true);
  // Waking follows the order of adding. A disabled component still gets its Awake, but no
  // OnEnable.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "off.Awake"}));
  EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(Lifecycle, BuildHoldsAwakeBackUntilReferencesAreSet) {
  Recorder* r = nullptr;
  game.world().Build([&] {
    r = GameObject::Create("A")->AddComponent<Recorder>("a");
    EXPECT_TRUE(g_calls.empty());
  });
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  EXPECT_TRUE(r->isActiveAndEnabled());
}

TEST_F(Lifecycle, DestroyedChildrenAndComponentsReadEmpty) {
  GameObject* root = GameObject::Create("Root");
  GameObject* layout = GameObject::Create("Layout", root);
  GameObject* dbl = GameObject::Create("Double", layout);
  // A path given to an object starts at its children, while one given to the game starts with the
  // root's own name.
  EXPECT_EQ(root->Find("Layout/Double"), dbl);
  EXPECT_EQ(root->Find("Layout/Missing"), nullptr);
  EXPECT_EQ(game.Find("Root/Layout/Double"), dbl);

  auto* rec = dbl->AddComponent<Recorder>("d");
  Ref<Recorder> compRef(rec);
  // Destroying a component leaves its object in place; only the lookup for that component comes
  // back empty.
  GameObject::Destroy(rec);
  game.Step();
  EXPECT_FALSE(compRef);
  EXPECT_EQ(dbl->GetComponent<Recorder>(), nullptr);

  Ref<GameObject> childRef(dbl);
  // No frame is run after this, so the child has to be gone by the time the call returns.
  GameObject::DestroyImmediate(layout);
  EXPECT_FALSE(childRef) << "destroying a parent destroys its children at once";
  EXPECT_EQ(root->Find("Layout"), nullptr);
}

class Counter : public Component {
 public:
  void Tap() {
    ++taps;
    g_calls.push_back("tap");
  }
  void Took(int n) {
    total += n;
    g_calls.push_back("took");
  }
  int taps = 0;
  int total = 0;
};

TEST_F(Lifecycle, BoundHandlersAreDroppedOnceTheirTargetIsGone) {
  auto* counter = GameObject::Create("Counter")->AddComponent<Counter>();
  Event<> tapped;
  Event<int> took;
  tapped.Add(counter, &Counter::Tap);
  took.Add(counter, &Counter::Took);
  took.Add(counter, &Counter::Tap);  // a handler may ignore the event's arguments
  took.Add(counter, [](Counter& c, int n) { c.total += 10 * n; });
  tapped.Invoke();
  // Three handlers answer this one event: Took adds 2, the lambda adds 10 x 2, which makes 22, and
  // Tap brings the taps to 2 after the earlier event.
  took.Invoke(2);
  EXPECT_EQ(counter->taps, 2);
  EXPECT_EQ(counter->total, 22);

  GameObject::Destroy(counter->gameObject());
  game.Step();
  // Clears the taps logged so far, so an empty log afterwards means that neither event reached the
  // dead counter.
  g_calls.clear();
  tapped.Invoke();  // would touch freed memory if the binding outlived its target
  took.Invoke(5);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Lifecycle, FindWithTagSeesOnlyActiveObjects) {
  GameObject* a = GameObject::Create("A");
  a->tag("MessageBox");
  a->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("MessageBox"), nullptr);
  a->SetActive(true);
  EXPECT_EQ(GameObject::FindWithTag("MessageBox"), a);
}

// The base is a template over the service's own type, so this class and OtherService below each
// have their own instance.
class Service : public Singleton<Service> {};

TEST_F(Lifecycle, ServiceSingletonKeepsFirstCopyAcrossScenes) {
  game.world().RegisterScene("One",
                             {[] { GameObject::Create("S1")->AddComponent<Service>(); }, {}});
  game.world().RegisterScene("Two", {[] {
                                       GameObject::Create("Other");
                                       GameObject::Create("S2")->AddComponent<Service>();
                                     },
                                     {}});
  // Between frames a scene loads at once; the instance can be read without a step.
  game.world().LoadScene("One");
  Service* first = Service::instance;
  ASSERT_NE(first, nullptr);
  game.world().LoadScene("Two");
  EXPECT_EQ(Service::instance, first) << "the first copy survives the scene change";
  EXPECT_EQ(game.Find("S2"), nullptr) << "a later copy destroys its own object at once";
  // The duplicate removes only itself: its neighbour from the same scene stays.
  EXPECT_NE(game.Find("Other"), nullptr);
  EXPECT_EQ(game.world().activeScene(), "Two");
}

class OtherService : public Singleton<OtherService> {};

TEST_F(Lifecycle, EveryServiceBuiltInOneSceneWakes) {
  game.world().RegisterScene("Start", {[] {
                                         GameObject::Create("A")->AddComponent<Service>();
                                         GameObject::Create("B")->AddComponent<OtherService>();
                                         // The recorder is built last, so its entries show that
                                         // waking went on past both services.
                                         GameObject::Create("C")->AddComponent<Recorder>("c");
                                       },
                                       {}});
  game.world().LoadScene("Start");
  EXPECT_NE(Service::instance, nullptr);
  EXPECT_NE(OtherService::instance, nullptr);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(Lifecycle, LoadSceneDuringAFrameWaitsForItsEnd) {
  game.world().RegisterScene("Next", {[] { GameObject::Create("InNext"); }, {}});
  struct Loader : Component {
    void Update() override { game->world().LoadScene("Next"); }
    HeadlessGame* game = nullptr;
  };
  // The pointer is set after AddComponent, which is early enough because Update first runs in the
  // step below.
  GameObject::Create("L")->AddComponent<Loader>()->game = &game;
  // One step covers it all: Update asks for the scene, the frame finishes, and then the old
  // objects make way for the new.
  game.Step();
  EXPECT_NE(game.Find("InNext"), nullptr);
  EXPECT_EQ(game.Find("L"), nullptr);
}

TEST_F(Lifecycle, BackgroundLoadHoldsActivationAndReportsProgress) {
  std::vector<std::string> sprites;
  for (int i = 0; i < 8; ++i) sprites.push_back("test/s" + std::to_string(i));
  for (auto& s : sprites) Assets::RegisterSprite(s, 10, 10);
  // Makes sure that none of the eight sprites is loaded yet, so the load has work to spread over
  // frames and its progress can be caught partway.
  Assets::UnloadUnusedAssets();
  game.world().RegisterScene("Big", {[] { GameObject::Create("BigRoot"); }, sprites});
  auto op = game.world().LoadSceneAsync("Big");
  op->allowSceneActivation(false);
  game.Step();
  EXPECT_GT(op->progress(), 0.0f);
  EXPECT_LT(op->progress(), 0.9f);
  game.RunFor(0.5);
  // With activation held back, loading stops at 0.9 and the scene's objects are not built; the
  // rest comes with activation.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(game.Find("BigRoot"), nullptr);
  op->allowSceneActivation(true);
  game.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(game.Find("BigRoot"), nullptr);
  EXPECT_FALSE(Assets::IsLoaded("test/s0")) << "assets nothing holds are released after the load";
}

TEST_F(Lifecycle, TimeScaleScalesDeltaButNotUnscaled) {
  Time::timeScale(0);
  game.Step(0.1);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  Time::timeScale(2);
  game.Step(0.1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.2f);
  // The frame with the scale at 0 counts as well.
  EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(Lifecycle, TransformComposesParentScaleRotationAndPivot) {
  GameObject* parent = GameObject::Create("P");
  parent->transform().localPosition({100, 50});
  parent->transform().localScale({2, 2, 1});
  GameObject* child = GameObject::Create("C", parent);
  child->transform().localPosition({10, 0});
  // The child's offset is scaled by its parent: 100 + 2 x 10 = 120.
  EXPECT_EQ(child->transform().position(), Vec3(120, 50));
  parent->transform().localRotation(90);
  EXPECT_NEAR(child->transform().position().x, 100, 1e-3);
  // A quarter turn takes the scaled offset (20, 0) to (0, 20), so the child lands at (100, 70).
  EXPECT_NEAR(child->transform().position().y, 70, 1e-3);
  child->transform().position({0, 0});
  EXPECT_NEAR(child->transform().position().x, 0, 1e-3);
  child->transform().size({40, 20});
  child->transform().pivot({0, 0});
  // With the pivot at its corner the 40 x 20 rectangle becomes 80 x 40 after scaling, and the turn
  // lays it over x from -40 to 0 and y from 0 to 80. So (-20, 40) is its middle and (20, 40) lies
  // outside.
  EXPECT_TRUE(child->transform().Contains({-20, 40}));  // rotated 90 and scaled 2
  EXPECT_FALSE(child->transform().Contains({20, 40}));
  // A scale of 0 cannot be undone to bring a point into local space, so even the object's own
  // centre must be refused.
  parent->transform().localScale({0, 0, 1});
  EXPECT_FALSE(child->transform().Contains(child->transform().WorldCenter()))
      << "an object scaled to nothing covers no point";
}

}  // namespace
}  // namespace slots
