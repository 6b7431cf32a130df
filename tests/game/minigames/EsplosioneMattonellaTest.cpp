/*
 * Tests an explosion object that waits, switches on its trigger volume with a camera shake and
 * then removes itself. The first test builds a bare object and steps it frame by frame with chosen
 * delays; the other two spawn the full template, one to follow an avatar standing in it through
 * warning, bang and removal, the other to check the names of its parts. Shakes are seen through
 * the VibraCam flag of the match controller's interface.
 */
#include <set>

#include "content/objects/TileExplosion.h"
#include "game/minigames/EsplosioneMattonella.h"
#include "tests/game/minigames/OneClient.h"

namespace party {
namespace {

class TileExplosions : public test::OneClient {};

TEST_F(TileExplosions, TheVolumeGoesLiveOnceAfterItsDelayAndTheObjectGoesAfterItsLife) {
  struct Case {
    float live, removal;
    bool everLive;
  };
  // Removed before its volume would switch on; equal times do both in one frame.
  for (const Case& k : {Case{0.5f, 0.8f, true}, Case{0.8f, 0.5f, false}, Case{0.5f, 0.5f, true}}) {
    SCOPED_TRACE(testing::Message() << k.live << " / " << k.removal);
    SceneObject& o = scene().create("Esplosione");
    auto& box = o.add<BoxCollider>(Vec3(1));
    box.setTrigger(true);
    box.setEnabled(false);
    auto& e = o.add<EsplosioneMattonella>();
    e.AttivazioneCollider = k.live;
    e.DistruzioneOggetto = k.removal;
    Ref<SceneObject> ref = &o;
    m().interface().VibraCam.Vibra = false;
    const double start = sim.seconds();
    int shakes = 0;
    bool live = false, liveEarly = false;
    while (ref && sim.seconds() - start < 2.0) {
      sim.step();
      // The flag is cleared after each frame, so one request counts once and a second one would
      // raise the count to 2.
      if (m().interface().VibraCam.Vibra) ++shakes;
      m().interface().VibraCam.Vibra = false;
      // box and e are references into the removed object, so they must not be read past this
      // point. With 0.5 / 0.5 the shake is already counted above, but live stays false because the
      // loop ends here.
      if (!ref) break;  // the components are gone with it
      live |= box.enabled();
      liveEarly |= box.enabled() && e.TempoAttuale <= k.live;
    }
    EXPECT_FALSE(ref);
    EXPECT_NEAR(sim.seconds() - start, k.removal, 1.5 / 60) << "removed once its life is exceeded";
    EXPECT_EQ(shakes, k.everLive ? 1 : 0) << "one shake, when the volume goes live";
    EXPECT_FALSE(liveEarly);
    // With equal times the volume goes live in the frame the object goes.
    EXPECT_EQ(live, k.everLive && k.live < k.removal);
  }
}

TEST_F(TileExplosions, AnAvatarInsideIsHarmlessUntilTheVolumeSwitchesOn) {
  floor({60, -0.5f, 60});
  SceneObject* carrier = scene().spawn("Pg20", {60, 0, 60});
  ASSERT_NE(carrier, nullptr);
  run(0.5);
  scene().spawn(std::string(content::kTileExplosion), {60, 0.4f, 60}, eulerDegrees(-90, 0, 0));
  ASSERT_NE(scene().find("EsplosioneFx(Clone)"), nullptr);
  // Stops 0.1 s short of the switch; the 0.2 s run below ends 0.1 s past it, so the two groups of
  // checks stand on either side of that moment.
  run(content::kExplosionWarningSeconds - 0.1);
  EXPECT_FALSE(m().state().Caduto[Slot(2)]) << "only a warning so far";
  EXPECT_TRUE(scene().find("EsplosioneFx(Clone)")->findChild("Contenuto/Avviso")->activeSelf());
  auto* bang = scene().find("SuonoEsplosione")->get<AudioSource>();
  EXPECT_FALSE(bang->isPlaying());
  run(0.2);
  EXPECT_TRUE(m().state().Caduto[Slot(2)]) << "the live volume counts as a fall";
  EXPECT_TRUE(bang->isPlaying()) << "it bangs as it goes live";
  EXPECT_TRUE(m().interface().VibraCam.Vibra);
  EXPECT_FALSE(scene().find("EsplosioneFx(Clone)")->findChild("Contenuto/Avviso")->activeSelf());
  run(content::kExplosionLifeSeconds - content::kExplosionWarningSeconds);
  EXPECT_EQ(scene().find("EsplosioneFx(Clone)"), nullptr);
}

// The controller and the punch find the playing interface by name, so no part of the warning
// may carry one of its names.
TEST_F(TileExplosions, NoPartTakesANameOfThePlayingInterface) {
  SceneObject* fx = scene().spawn(std::string(content::kTileExplosion), {60, 0.4f, 60});
  ASSERT_NE(fx, nullptr);
  const std::set<std::string> interface {
    "Joystick", "SkillPugno", "Anello", "Punt1", "Punt2", "Punt3", "Punt4", "Tempo", "TempoSecondi"
  };
  // Walks the whole tree with a stack, the root included, so names at any depth are checked.
  std::vector<const SceneObject*> open{fx};
  while (!open.empty()) {
    const SceneObject* o = open.back();
    open.pop_back();
    EXPECT_FALSE(interface.contains(o->name())) << o->name();
    for (const Ref<SceneObject>& child : o->children()) open.push_back(child.get());
  }
}

}  // namespace
}  // namespace party
