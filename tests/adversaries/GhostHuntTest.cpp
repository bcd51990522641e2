// The hunt over time: the patrol, a lost chase, the catch, noises, the end of the hunt, and
// the markers she keeps to.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/adversaries/GhostWorld.h"

namespace nw::test {
namespace {

const Vec3 kMarkers[] = {{-10, 0, 12}, {10, 0, 8}, {10, 0, -10}};

std::string FloorMarkers() {
  std::string s;
  for (const Vec3& m : kMarkers) s += (s.empty() ? "" : ", ") + Marker(m);
  return s;
}

float Flat(Vec3 a, Vec3 b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

// Whether `eye` (world) is inside the skinned figure as posed now or nearer its skin than `near`:
// a ray straight up from inside a closed skin crosses it an odd number of times.
bool WithinSkin(const SkinnedMeshRenderer& skin, Vec3 eye, float near) {
  std::vector<Vec3> p;
  SkinPositions(*skin.mesh, skin.BoneMatrices(), p);
  const Vec3 e = skin.transform().InverseTransformPoint(eye);
  int crossings = 0;
  const std::vector<uint32_t>& idx = skin.mesh->indices;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vec3 a = p[idx[t]], b = p[idx[t + 1]], c = p[idx[t + 2]];
    for (const Vec3& v : {a, b, c})
      if (glm::distance(v, e) < near) return true;
    // Where the vertical line through the eye meets the triangle, if it does, above the eye.
    const Vec2 ab(b.x - a.x, b.z - a.z), ac(c.x - a.x, c.z - a.z), ae(e.x - a.x, e.z - a.z);
    const float det = ab.x * ac.y - ab.y * ac.x;
    if (std::abs(det) < 1e-12f) continue;
    const float u = (ae.x * ac.y - ae.y * ac.x) / det, v = (ab.x * ae.y - ab.y * ae.x) / det;
    if (u < 0 || v < 0 || u + v > 1) continue;
    if (a.y + (b.y - a.y) * u + (c.y - a.y) * v > e.y) ++crossings;
  }
  return crossings % 2 == 1;
}

bool Roaring(const Animator& a) {
  const std::string& s = a.isInTransition() ? a.nextStateName() : a.currentStateName();
  return s.rfind("roar", 0) == 0;
}

class GhostHunt : public GhostLevel {
 protected:
  // `blind`: her sight range is 0 in every difficulty, so only noises move her off her patrol.
  void LoadHouse(bool blind, const std::string& extra = "") {
    GhostLevelOptions o;
    if (blind) o.ghostFields = R"("rayDistance": 0)";
    o.objects = FloorMarkers() + (extra.empty() ? "" : ", " + extra);
    Load(o);
  }
  // Starts the hunt and puts her at `at`, facing +Z.
  void StartAt(Vec3 at, Difficulty mode = Difficulty::Medium) {
    ghost->InitGhost(mode);
    ASSERT_TRUE(ghost->agent->Warp(at));
    ghost->transform().SetRotation(Quat(1, 0, 0, 0));
  }
  bool voiceSounds() const { return ghost->myAudSrc->isPlaying(); }
};

TEST_F(GhostHunt, PatrolCycleAtTheAnimationsPace) {
  LoadHouse(true, Marker({0, 3.0f, 0}));  // a marker a floor up is not hers to patrol
  PlacePlayer({0, 0.9f, 0});
  ghost->InitGhost(Difficulty::Medium);
  EXPECT_TRUE(Logged("Init Ghost"));
  ASSERT_EQ(ghost->useFollowPositions.size(), 3u);
  const Vec3 target = ghost->followPos;
  EXPECT_GT(Flat(ghostPosition(), target), 1.0f) << "the spawn point is never the first target";
  for (auto& r : ghost->ren) EXPECT_TRUE(r->enabled());

  EXPECT_NEAR(StepUntilLogged("Vesper:Walk", 3), 1.0, 0.05) << "the first frame's walk waits 1 s";
  const Vec3 legStart = ghostPosition();
  const double leg = StepUntilLogged("Vesper:ReachedPosition", 40);
  ASSERT_GT(leg, 0);
  EXPECT_LE(Flat(ghostPosition(), target), ghost->agent->stoppingDistance + 0.1f);
  // Root motion of 1.5 m/s at MEDIUM's playback speed 1, not the agent's own 1.2 m/s.
  const float walked = Flat(legStart, ghostPosition());
  EXPECT_NEAR(walked / leg, 1.5, 0.15);
  EXPECT_TRUE(ghost->R5Wait);
  EXPECT_EQ(ghost->routineState, Ghost::State::Walking) << "the pause holds the walking state";
  EXPECT_NE(ghost->followPos, target) << "the next target is chosen on arrival";

  const double pause = StepUntilLogged("Vesper:Walk", 8);
  EXPECT_GE(pause, 2.0 - 0.05) << "1..4 s of pause, then 1 s";
  EXPECT_LE(pause, 5.0 + 0.1);
  EXPECT_FALSE(ghost->R5Wait);

  const int init = world.log().IndexOf("Init Ghost");
  const int leg1 = world.log().IndexOf("Routine5", init);
  const int walk1 = world.log().IndexOf("Vesper:Walk", leg1);
  const int reached = world.log().IndexOf("Vesper:ReachedPosition", walk1);
  const int leg2 = world.log().IndexOf("Routine5", reached);
  const int walk2 = world.log().IndexOf("Vesper:Walk", leg2);
  EXPECT_TRUE(init >= 0 && leg1 > init && walk1 > leg1 && reached > walk1 && leg2 > reached && walk2 > leg2);
}

TEST_F(GhostHunt, ALostChaseSearchesWhereThePlayerWasLastSeen) {
  LoadHouse(false);
  PlacePlayer({0, 0.9f, -2});
  StartAt({0, 0, -8});
  EXPECT_GE(StepUntilLogged("Vesper:Chase", 0.1), 0);
  world.StepSeconds(1.0);
  EXPECT_TRUE(ghost->newChase);
  EXPECT_LT(Flat(ghostPosition(), {0, 0, -2}), 5.0f);
  EXPECT_TRUE(ghost->runSrc->isPlaying());

  PlacePlayer({14, 0.9f, 14});  // far out of her sight: she sees it at her next look
  StepToHerLook();
  EXPECT_EQ(ghost->routineState, Ghost::State::Walking);
  EXPECT_LT(Flat(ghost->lastChasePosition, {0, 0, -2}), 0.1f);
  const double toRoar = StepUntil([&] { return Roaring(*ghost->myAnim); }, 10);
  ASSERT_GT(toRoar, 0);
  EXPECT_LE(Flat(ghostPosition(), {0, 0, -2}), ghost->ChaseStoppingDistance + 0.1f);
  EXPECT_FALSE(ghost->runSrc->isPlaying());
  EXPECT_NEAR(StepUntilLogged("Vesper:Walk", 10), 6.5, 0.1) << "5 s of looking, then 1.5 s";
  EXPECT_FALSE(ghost->newChase) << "the search's Reset ends the episode";
  EXPECT_FALSE(ghost->noiseSrc->isPlaying());
  EXPECT_EQ(world.log().Count("Vesper:Chase"), 1);
}

TEST_F(GhostHunt, AttackTimeline) {
  LoadHouse(false);
  PlacePlayer({0, 0.9f, -7.3f});
  StartAt({0, 0, -8});
  StepToHerLook();
  ASSERT_TRUE(Logged("Vesper:Attack"));
  EXPECT_EQ(ghost->routineState, Ghost::State::Attacking);
  EXPECT_EQ(player->HP, 3) << "caught";
  EXPECT_FALSE(Logged("Vesper:Chase"));

  world.StepSeconds(1.5);
  EXPECT_FALSE(voiceSounds()) << "the blow is over";
  world.StepSeconds(0.65);
  EXPECT_TRUE(voiceSounds()) << "the laugh at 2.1 s";
  EXPECT_EQ(ghost->routineState, Ghost::State::Attacking);

  // The respawn warps her to the marker farthest from where the player was caught.
  const double warped = StepUntil([&] { return Flat(ghostPosition(), kMarkers[0]) < 0.2f; }, 4);
  ASSERT_GT(warped, 0);
  EXPECT_NEAR(2.15 + warped, 5.0, 0.1);
  EXPECT_EQ(ghost->lastSpawnPosition, kMarkers[0]);
  EXPECT_EQ(ghost->routineState, Ghost::State::Attacking);
  const double freed = StepUntil([&] { return ghost->routineState != Ghost::State::Attacking; }, 1);
  EXPECT_NEAR(2.15 + warped + freed, 5.1, 0.05);
  EXPECT_FALSE(Logged("Vesper:Chase")) << "nothing begins during the attack";
  EXPECT_EQ(world.log().Count("Vesper:Attack"), 1);
}

// However near the chase brought her, the catch is played at arm's length: she steps back to
// 1 m, her lunge does not carry her in, and at no moment of the blow is the player's camera
// within her figure (or nearer to its skin than its near plane).
TEST_F(GhostHunt, TheCatchNeverPutsThePlayersViewInsideHer) {
  LoadHouse(false);
  const Camera* camera = Camera::main(world.engine());
  ASSERT_NE(camera, nullptr);
  constexpr float kNearPlane = 0.05f;  // the player prefab's camera
  for (float startDistance : {0.5f, 0.6f, 0.7f, 0.8f, 0.85f, 0.9f}) {
    SCOPED_TRACE(startDistance);
    PlacePlayer({0, 0.9f, -8 + startDistance});
    StartAt({0, 0, -8});
    // She sees the player at her next look (twenty a second) and attacks at once.
    ASSERT_GE(StepUntil([&] { return ghost->routineState == Ghost::State::Attacking; }, 0.1), 0);
    for (double t = 0; t < 2.1; t += TestWorld::kDt) {
      const Vec3 eye = camera->transform().position();
      for (Renderer* part : ghost->gameObject().GetComponentsInChildren<Renderer>()) {
        if (auto* skin = dynamic_cast<SkinnedMeshRenderer*>(part)) {
          // Her skinned body, as posed this frame, vertex by vertex (its skin lies closer than
          // 2 cm to its vertices).
          ASSERT_FALSE(WithinSkin(*skin, eye, kNearPlane + 0.02f))
              << "her body at " << t << " s of " << ghost->myAnim->currentStateName();
          continue;
        }
        // In the part's own frame, its box grown by the near plane.
        const Mat4& placed = part->transform().localToWorldMatrix();
        const Vec3 local = Vec3(glm::inverse(placed) * Vec4(eye, 1.0f));
        const Vec3 scale(glm::length(Vec3(placed[0])), glm::length(Vec3(placed[1])), glm::length(Vec3(placed[2])));
        const Vec3 grow = Vec3(kNearPlane) / scale;
        Bounds b = part->localBounds();
        b.min -= grow;
        b.max += grow;
        ASSERT_FALSE(b.Contains(local)) << part->gameObject().name() << " at " << t << " s of "
                                        << ghost->myAnim->currentStateName();
      }
      const Vec3 apart = ghostPosition() - player->transform().position();
      ASSERT_GT(std::hypot(apart.x, apart.z), 0.95f) << t << " s";
      world.Step();
    }
    world.StepSeconds(4);  // free again
    StagesOf(world)->attempt = 0;  // as many catches as the test likes, never the last
  }
}

TEST_F(GhostHunt, ANoiseCutsThePauseShort) {
  LoadHouse(true);
  PlacePlayer({0, 0.9f, 0});
  ghost->InitGhost(Difficulty::Medium);
  ASSERT_GT(StepUntilLogged("Vesper:ReachedPosition", 40), 0);
  ASSERT_TRUE(ghost->R5Wait);

  ghost->SetFollowPosition({3, 0.5f, 3});
  EXPECT_FALSE(ghost->R5Wait);
  EXPECT_EQ(ghost->routineState, Ghost::State::Walking);
  EXPECT_LT(Flat(ghost->lastChasePosition, {3, 0, 3}), 0.1f);
  EXPECT_TRUE(voiceSounds()) << "she was heard to hear it";
  ASSERT_GT(StepUntil([&] { return Roaring(*ghost->myAnim); }, 20), 0);
  EXPECT_LE(Flat(ghostPosition(), {3, 0, 3}), ghost->ChaseStoppingDistance + 0.1f);
}

TEST_F(GhostHunt, ANoiseCutsTheAttackShortAndItsResetNeverRuns) {
  LoadHouse(false);
  PlacePlayer({0, 0.9f, -7.3f});
  StartAt({0, 0, -8});
  StepToHerLook();
  ASSERT_EQ(ghost->routineState, Ghost::State::Attacking);
  world.StepSeconds(1.0);
  PlacePlayer({14, 0.9f, 14});  // out of her sight, or she would catch him again at once
  ghost->SetFollowPosition({3, 0.5f, 3});
  EXPECT_EQ(ghost->routineState, Ghost::State::Walking);
  const double freed = StepUntil([&] { return ghost->routineState == Ghost::State::Free; }, 4.5);
  EXPECT_LT(freed, 0) << "the attack's Reset would have freed her at 5.1 s";
  EXPECT_EQ(world.log().Count("Vesper:Attack"), 1);
}

TEST_F(GhostHunt, NoisesSheCannotReachOrBeforeTheHunt) {
  LoadHouse(true);
  ghost->SetFollowPosition({3, 0.5f, 3});
  world.Step();
  EXPECT_FALSE(voiceSounds()) << "not hunting yet: not heard";
  EXPECT_EQ(ghost->routineState, Ghost::State::Free);

  ghost->InitGhost(Difficulty::Medium);
  world.StepSeconds(1.5);
  const Vec3 lastChase = ghost->lastChasePosition;
  ASSERT_EQ(ghost->routineState, Ghost::State::Walking);
  ghost->SetFollowPosition({50, 0.5f, 50});  // off the floor and the mesh
  EXPECT_TRUE(voiceSounds());
  EXPECT_EQ(world.log().Count("Cant Calculate Path"), 1);
  world.StepSeconds(2);
  for (int i = 0; i < 60; ++i) ghost->DestinationReachable({50, 0.5f, 50});
  EXPECT_EQ(world.log().Count("Cant Calculate Path"), 1) << "said when she loses her way, not every frame";
  EXPECT_TRUE(ghost->DestinationReachable({3, 0.5f, 3}));
  ghost->DestinationReachable({50, 0.5f, 50});
  EXPECT_EQ(world.log().Count("Cant Calculate Path"), 2) << "and again after she had found it";
  EXPECT_EQ(ghost->lastChasePosition, lastChase);
  EXPECT_TRUE(ghost->CoRoutine5.running()) << "the patrol leg goes on";
}

TEST_F(GhostHunt, EndLetsTheChaseRunOnAndActsOnce) {
  LoadHouse(false);
  PlacePlayer({0, 0.9f, 2});
  StartAt({0, 0, -8});
  world.StepSeconds(0.5);
  ASSERT_EQ(ghost->routineState, Ghost::State::Chasing);
  world.StepSeconds(2.5);  // the sighting roar is over
  ASSERT_FALSE(voiceSounds());

  ghost->End();
  EXPECT_FALSE(ghost->alive);
  EXPECT_TRUE(ghost->end);
  EXPECT_TRUE(voiceSounds()) << "her end sound";
  const Vec3 before = ghostPosition();
  world.StepSeconds(1.5);
  EXPECT_EQ(ghost->routineState, Ghost::State::Chasing);
  EXPECT_TRUE(ghost->CoRoutine2.running());
  EXPECT_LT(Flat(ghostPosition(), {0, 0, 2}), Flat(before, {0, 0, 2})) << "still after him";
  ASSERT_FALSE(voiceSounds());
  ghost->End();
  EXPECT_FALSE(voiceSounds()) << "a second End is silent";
  ghost->SetFollowPosition({3, 0.5f, 3});
  EXPECT_FALSE(voiceSounds()) << "noises are ignored once the hunt is over";
}

TEST_F(GhostHunt, StopWhileWalkingLeavesHerIdleUntilANoise) {
  LoadHouse(true);
  PlacePlayer({0, 0.9f, 0});
  ghost->InitGhost(Difficulty::Medium);
  ASSERT_GT(StepUntilLogged("Vesper:Walk", 3), 0);
  world.Step(10);
  ghost->Stop();
  EXPECT_EQ(ghost->routineCount(), 0u);
  EXPECT_EQ(ghost->routineState, Ghost::State::Walking);
  world.log().Clear();
  world.StepSeconds(6);
  EXPECT_FALSE(Logged("Vesper:Walk"));
  EXPECT_FALSE(Logged("Routine5"));
  EXPECT_EQ(ghost->routineState, Ghost::State::Walking);

  ghost->SetFollowPosition({3, 0.5f, 3});
  EXPECT_TRUE(ghost->CoRoutine1.running());
  ASSERT_GT(StepUntil([&] { return Roaring(*ghost->myAnim); }, 20), 0);
}

// Too few markers on her floor: she must neither crash nor wait for a spawn point forever. She
// appears where she stands, heads for the one marker there is (or stays), and is seen.
class GhostFewMarkers : public GhostLevel, public testing::WithParamInterface<int> {};

TEST_P(GhostFewMarkers, InitShowsHerWithoutWaiting) {
  const int n = GetParam();
  GhostLevelOptions o;
  o.ghostFields = R"("rayDistance": 0)";
  for (int i = 0; i < n; ++i) o.objects += std::string(i ? ", " : "") + Marker(kMarkers[i]);
  Load(o);
  PlacePlayer({0, 0.9f, 0});
  const Vec3 start = ghostPosition();
  ghost->InitGhost(Difficulty::Medium);
  for (auto& r : ghost->ren) EXPECT_TRUE(r->enabled());
  EXPECT_EQ(Logged("Cant Calculate FollowPositions / Choose Alternatives"), n <= 1);
  if (n == 2) {
    // One marker is her spawn point, the other her target.
    const bool onFirst = Flat(ghostPosition(), kMarkers[0]) < 0.1f;
    EXPECT_TRUE(onFirst || Flat(ghostPosition(), kMarkers[1]) < 0.1f);
    EXPECT_EQ(ghost->followPos, onFirst ? kMarkers[1] : kMarkers[0]);
  } else {
    EXPECT_EQ(ghostPosition(), start) << "she spawns where she stands";
    EXPECT_EQ(ghost->followPos, n == 1 ? kMarkers[0] : start);
  }
  world.StepSeconds(20);
  EXPECT_TRUE(ghost->alive);
  if (n >= 1) {
    EXPECT_TRUE(Logged("Vesper:ReachedPosition")) << "she still walks to what she has";
  }
}
INSTANTIATE_TEST_SUITE_P(Markers, GhostFewMarkers, testing::Values(0, 1, 2),
                         [](const auto& info) { return std::to_string(info.param) + "_markers"; });

TEST_F(GhostHunt, UsePositionsFollowThePlayersFloor) {
  LoadHouse(true, Marker({0, 3.0f, 0}) + ", " + Marker({0, 3.2f, 4}));
  PlacePlayer({0, 0.9f, 0});
  ghost->CalcUsePositions();
  EXPECT_EQ(ghost->useFollowPositions, std::vector<Vec3>(std::begin(kMarkers), std::end(kMarkers)));
  EXPECT_EQ(ghost->srcFollowPositions.size(), 5u) << "every marker is gathered";
  EXPECT_FALSE(Logged("Cant Calculate FollowPositions / Choose Alternatives"));

  // A floor up: nearest first; both there are enough.
  PlacePlayer({0, 4.1f, 0});
  world.Step();
  ghost->CalcUsePositions();
  EXPECT_EQ(ghost->useFollowPositions, (std::vector<Vec3>{{0, 3.2f, 4}, {0, 3.0f, 0}}));

  // Two use positions: the target alternates; the reset point avoids the last spawn point.
  ghost->followPos = ghost->useFollowPositions[0];
  ghost->ResetFollowPosition();
  EXPECT_EQ(ghost->followPos, Vec3(0, 3.0f, 0));
  ghost->ResetFollowPosition();
  EXPECT_EQ(ghost->followPos, Vec3(0, 3.2f, 4));
}

}  // namespace
}  // namespace nw::test
