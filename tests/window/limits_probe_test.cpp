/*
 * Runs one parameterised test over a table with a row per capacity. A row first lowers its limit
 * in a WorldLimits, or leaves that alone where the size comes from a constructor argument or the
 * code itself. The test then builds a world from those limits and lets the row go one step past
 * the capacity. Afterwards it reads every hit counter, the captured log and the capacity's printed
 * name, so a row that touches a second limit fails too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "audio/AudioSystem.h"
#include "audio/SoundSource.h"
#include "core/Log.h"
#include "core/World.h"
#include "input/Input.h"
#include "nav/NavAgent.h"
#include "nav/NavMesh.h"
#include "nav/Navigation.h"
#include "physics/BoxCollider.h"
#include "render/Appearance.h"
#include "render/MarkRing.h"
#include "render/ParticleField.h"
#include "render/SceneView.h"
#include "tests/nav/NavTestLevel.h"
#include "tween/Tweens.h"
#include "window/AudioOutput.h"

// Every fixed capacity of a world, each overflowed once: the world's limit probe counts it once,
// under its own name, and the first time logs one warning.
namespace {

using namespace engine;

class Waiter : public Component {
 public:
  // The wait is far longer than any test, so a started routine still holds its place when the next
  // one starts.
  Routine waitLong() { co_await waitSeconds(1e9f); }
  void later() {}
};

// The name must equal toString(capacity), which the test compares. The narrow step runs before the
// world exists, overflow on the finished world.
struct ProbeCase {
  const char* name;
  Capacity capacity;
  std::function<void(WorldLimits&)> narrow;
  std::function<void(World&)> overflow;  // reaches the capacity exactly once
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

// Turns the audio events of this frame into voices, as the window does each frame.
void throughTheSpeakers(World& world, const std::function<void(AudioOutput&)>& sounds) {
  // Must come before open(), which picks the driver; the 1 replaces a value already in the
  // environment.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioOutput output(world);
  // The skip returns from this helper alone, so the test body has to ask IsSkipped() itself.
  if (!output.open()) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
  sounds(output);
  output.update(world);
}

const ProbeCase kCases[] = {
    {"tweens", Capacity::Tweens, [](WorldLimits& l) { l.tweens = 1; },
     [](World& w) {
       Tweens& tweens = w.service<Tweens>();
       // No frame runs between the two, so the first tween is still active when the second asks
       // for room.
       for (int i = 0; i < 2; ++i) tweens.moveLocal(w.createObject("o").transform(), {1, 0, 0}, 1.0f);
     }},
    {"navAgents", Capacity::NavAgents, [](WorldLimits& l) { l.navAgents = 1; },
     [](World& w) {
       navigation(w).setMesh(*NavMesh::build(test::smallLevel(), test::smallLevelSettings()));
       for (float z : {0.0f, 4.0f}) {
         GameObject& o = w.createObject("agent");
         o.transform().setPosition({-12.0f, 0.0f, z});
         o.addComponent<NavAgent>();
       }
     }},
    {"oneShots", Capacity::OneShots, [](WorldLimits& l) { l.oneShotsPerSource = 1; },
     [](World& w) {
       SoundSource& s = w.createObject("radio").addComponent<SoundSource>();
       for (int i = 0; i < 2; ++i) s.playOneShot({"bell", 10.0f});
     }},
    {"particles", Capacity::Particles, [](WorldLimits&) {},
     [](World& w) {
       // The room is the constructor's 4, hence the empty narrow step. The first burst of 4 fills
       // it; the second finds none for its 4 particles, yet one hit is expected: per burst, not
       // per particle.
       ParticleField& field = w.createObject("dust").addComponent<ParticleField>(4);
       ParticleField::Burst burst;
       burst.count = 4;
       field.burst(burst);
       field.burst(burst);
     }},
    {"objects", Capacity::Objects, [](WorldLimits& l) { l.objects = 3; },
     [](World& w) {
       for (int i = 0; i < 4; ++i) w.createObject("o");
     }},
    {"components", Capacity::Components, [](WorldLimits& l) { l.components = 2; },
     [](World& w) {
       GameObject& o = w.createObject("o");
       for (int i = 0; i < 3; ++i) o.addComponent<Waiter>();
     }},
    {"routines", Capacity::Routines, [](WorldLimits& l) { l.routines = 2; },
     [](World& w) {
       Waiter& waiter = w.createObject("o").addComponent<Waiter>();
       for (int i = 0; i < 3; ++i) waiter.startRoutine(waiter.waitLong());
     }},
    {"routineFrameBytes", Capacity::RoutineFrameBytes, [](WorldLimits& l) { l.routineFrameBytes = 512; },
     [](World& w) {
       // Eight blocks of the frame's class are more than 512 bytes: the pool cannot carve them.
       Waiter& waiter = w.createObject("o").addComponent<Waiter>();
       waiter.startRoutine(waiter.waitLong());
     }},
    {"delayedCalls", Capacity::DelayedCalls, [](WorldLimits& l) { l.delayedCalls = 2; },
     [](World& w) {
       Waiter& waiter = w.createObject("o").addComponent<Waiter>();
       for (int i = 0; i < 3; ++i) waiter.invoke(&Waiter::later, 10.0f);
     }},
    {"colliders", Capacity::Colliders, [](WorldLimits& l) { l.colliders = 2; },
     [](World& w) {
       for (int i = 0; i < 3; ++i) w.createObject("box").addComponent<BoxCollider>();
     }},
    {"voices", Capacity::Voices, [](WorldLimits& l) { l.voices = 2; },
     [](World& w) {
       throughTheSpeakers(w, [&w](AudioOutput&) {
         for (int i = 0; i < 3; ++i) {
           AudioPlacement at;
           // Gives ids 1, 2 and 3, so the three sounds come from different sources.
           at.sourceId = static_cast<std::uint32_t>(i + 1);
           audio(w).record(AudioEventKind::OneShot, "src", "bell", 1.0f, 0.0f, at);
         }
       });
     }},
    {"drawnInstances", Capacity::DrawnInstances, [](WorldLimits& l) { l.drawnInstances = 2; },
     [](World& w) {
       for (int i = 0; i < 3; ++i)
         w.createObject("rock").addComponent<Appearance>().look = Appearance::Look::Rock;
       // Creating the rocks overflows nothing; the single gather meets three with room for two.
       SceneView view;
       view.gather(w, 1.0f);
     }},
    {"marks", Capacity::Marks, [](WorldLimits&) {},
     [](World& w) {
       MarkRing& ring = w.createObject("marks").addComponent<MarkRing>(2);
       for (int i = 0; i < 3; ++i) ring.add({0, 0, 0}, {0, 1, 0}, 0.1f, {0, 0, 0, 1});
     }},
    {"inputNames", Capacity::InputNames, [](WorldLimits&) {},
     [](World& w) {
       Input& input = w.service<Input>();
       // The loop ends at the first refused name, so the capacity need not be known here and is
       // passed just once.
       for (int i = 0; input.setKey("extra" + std::to_string(i), false); ++i) {
       }
     }},
    {"audioEvents", Capacity::AudioEvents, [](WorldLimits&) {},
     [](World& w) {
       throughTheSpeakers(w, [&w](AudioOutput&) {
         // The <= records one event more than the capacity, all before the update. Stop events ask
         // for no voices, whose counter must stay at zero.
         for (std::size_t i = 0; i <= AudioSystem::kEventCapacity; ++i) {
           audio(w).record(AudioEventKind::Stop, "src", "", 1.0f, 0.0f);
         }
       });
     }},
};

class WorldLimitsProbe : public testing::TestWithParam<ProbeCase> {};

TEST_P(WorldLimitsProbe, CountsOneOverflowOnceWithOneWarning) {
  const ProbeCase& c = GetParam();
  WorldLimits limits;
  c.narrow(limits);
  // Limits are handed over at construction, so narrowing has to come first.
  World world(std::make_unique<ManualClock>(), nullptr, limits);
  LogCapture log;
  c.overflow(world);
  if (testing::Test::IsSkipped()) return;
  EXPECT_EQ(world.limitHits()[static_cast<std::size_t>(c.capacity)], 1u);
  for (std::size_t i = 0; i < world.limitHits().size(); ++i) {
    if (i != static_cast<std::size_t>(c.capacity)) {
      EXPECT_EQ(world.limitHits()[i], 0u) << toString(Capacity(i));
    }
  }
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
  EXPECT_STREQ(toString(c.capacity), c.name);
}

INSTANTIATE_TEST_SUITE_P(EveryCapacity, WorldLimitsProbe, testing::ValuesIn(kCases));

// Count, as the last enumerator, equals the number of capacities, so a new one without a row fails
// here.
TEST(WorldLimitsProbe, TheTableNamesEveryCapacity) {
  EXPECT_EQ(std::size(kCases), static_cast<std::size_t>(Capacity::Count));
}

}  // namespace
