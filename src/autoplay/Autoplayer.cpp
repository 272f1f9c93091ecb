#include "autoplay/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "adversaries/EnemyController.h"
#include "adversaries/ObstacleController.h"
#include "game/GameController.h"
#include "hero/GrondelController.h"
#include "menus/InfoMenuController.h"
#include "menus/SkillsMenuController.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Ui.h"
#include "transition/FadeController.h"
#include "world/GroundController.h"
#include "world/SpawnController.h"

namespace grondel {
namespace {

using Thing = AutoplaySight::Thing;
using Kind = AutoplaySight::Kind;

/// Finger ids of the two thumbs: the left one jumps, the right one attacks.
constexpr int LEFT_THUMB = 1;
constexpr int RIGHT_THUMB = 2;
/// The tent's rows (SkillsMenuController::Rows: speed, lives, fury, bonus; the four ground attacks; jump,
/// jump attack, double-jump attack, roll) in the order a player buys them: the jump first, since pits
/// end runs, then a spare life, the first attack, the air attack; speed last, since it makes the run
/// harder.
constexpr std::array<size_t, 12> PURCHASE_ORDER = {8, 1, 4, 9, 2, 3, 5, 6, 7, 10, 11, 0};
/// Rows per tab of the tent, in row order.
constexpr size_t ROWS_PER_TAB = 4;
/// Share of a jump's speed on paper that the player expects before he has seen one.
constexpr float FIRST_GUESS = 0.8f;
/// Nothing farther behind the hero than this is looked at.
constexpr float LOOK_BEHIND = 20.0f;

/// The union of an entity's collider with those of its active children tagged "Enemy" (an enemy's
/// weapon reaches as far as its swing shows), and the left edge of its own body. False when it has no
/// collider.
bool BoundsOf(const Entity& e, Aabb& out, float& bodyLeft) {
  const Collider* c = e.GetComponent<Collider>();
  if (!c || !c->IsEnabled()) return false;
  out = c->GetBounds();
  bodyLeft = out.min.x;
  for (const Entity* child : e.Children()) {
    if (!child->IsActiveInHierarchy() || !child->CompareTag("Enemy")) continue;
    const Collider* w = child->GetComponent<Collider>();
    if (!w || !w->IsEnabled()) continue;
    const Aabb b = w->GetBounds();
    out.min = {std::min(out.min.x, b.min.x), std::min(out.min.y, b.min.y)};
    out.max = {std::max(out.max.x, b.max.x), std::max(out.max.y, b.max.y)};
  }
  return true;
}

/// How fast it moves across the screen: a simulated body by its velocity; a kinematic or static one, or
/// none, is carried by the world.
float VelocityXOf(const Entity& e, float worldSpeed) {
  const Rigidbody* body = e.GetComponent<Rigidbody>();
  if (body && body->GetBodyType() == Rigidbody::BodyType::Dynamic) return body->Velocity().x;
  return -worldSpeed;
}

}  // namespace

Autoplayer::Autoplayer(const Settings& settings) : settings_(settings), brain_(settings.skill, settings.seed) {}

const AutoplaySight& Autoplayer::Seen(double now) const {
  // The press acts in the next frame: that frame is part of the reaction time.
  const double wanted = now - std::max(0.0, static_cast<double>(settings_.skill.reactionTime) - 1.0 / 60.0) + 1e-6;
  size_t index = newest_;
  for (size_t k = 0; k < sightCount_; ++k) {
    const size_t i = (newest_ + SIGHT_RING - k) % SIGHT_RING;
    index = i;
    if (sights_[i].time <= wanted) break;
  }
  return sights_[index];
}

void Autoplayer::AfterFrame(InputSystem& input) {
  if (quitQueued_) return;
  const double now = Time::UnscaledNow();

  Scene scene = Scene::Other;
  if (GameController* game = GameController::instance) {
    scene = Scene::Main;
    if (game_.Get() != game) {
      game_ = game;
      sceneSince_ = now;
      // The main menu is tapped a reaction time after its opening fade has cleared (see PlayMain).
      nextTap_ = now + MENU_TAP_INTERVAL;
      wasGameOver_ = false;
      heroRunning_ = false;
      sightCount_ = 0;
      brain_.Reset();
      ++menuVisits_;
    }
  } else {
    if (!skills_ && !info_) {
      for (Entity* root : Engine::Get().Roots()) {
        if (auto* s = root->GetComponent<SkillsMenuController>()) skills_ = s;
        if (auto* i = root->GetComponent<InfoMenuController>()) info_ = i;
      }
      if (skills_ || info_) {
        sceneSince_ = now;
        nextTap_ = now + SCENE_SETTLE;
      }
    }
    if (skills_) scene = Scene::Skills;
    else if (info_) scene = Scene::Info;
  }
  scene_ = scene;

  switch (scene_) {
    case Scene::Main: PlayMain(*game_.Get(), input, now); break;
    case Scene::Skills: PlaySkills(*skills_.Get(), input, now); break;
    case Scene::Info: PlayInfo(input, now); break;
    case Scene::Other: break;
  }
}

// --- the main scene ----------------------------------------------------------------------------------

bool Autoplayer::IsFadingIn(const GameController& game) {
  const Entity* fades = game.fadeImageParent.Get();
  if (!fades) return false;
  for (const Entity* fade : fades->Children()) {
    const FadeController* controller = fade->GetComponent<FadeController>();
    if (controller && controller->fadeIn && !fade->IsDestroyRequested()) return true;
  }
  return false;
}

void Autoplayer::PlayMain(GameController& game, InputSystem& input, double now) {
  const GameController::State state = game.GetState();
  if (state == GameController::State::GameOver && !wasGameOver_) {
    wasGameOver_ = true;
    gameOverSince_ = now;
    ++runsFinished_;
    lastRunTiles_ = game.groundController ? game.groundController->GetLastRunTilesTraveled() : 0;
    Log::Info("autoplay: run ", runsFinished_, " (", settings_.skill.name, ") ended after ", lastRunTiles_,
              " tiles at frame ", Time::FrameCount());
  }

  switch (state) {
    case GameController::State::Menu: {
      if (IsFadingIn(game)) {
        nextTap_ = now + MENU_TAP_INTERVAL;
        return;
      }
      if (now < nextTap_) return;
      nextTap_ = now + 1.0;  // tapped again if nothing happened
      if (settings_.runs > 0 && runsFinished_ >= settings_.runs) {
        Quit(input);
        return;
      }
      if (settings_.tour) {
        const Entity* badge = game.upgradeAvailableIndicator.Get();
        // The tent when the badge says something can be bought, the board of deeds now and then.
        if (badge && badge->IsActiveInHierarchy() && menuVisits_ % 2 == 0 && TapButton(input, game.skillsButton.Get())) {
          Log::Info("autoplay: to the tent");
          skills_.Reset();
          return;
        }
        if (menuVisits_ % 5 == 3 && TapButton(input, game.infoButton.Get())) {
          Log::Info("autoplay: to the board of deeds");
          info_.Reset();
          return;
        }
      }
      TapButton(input, game.playButton.Get());
      return;
    }
    case GameController::State::Run: {
      if (const GrondelController* hero = GrondelController::instance) {
        const bool running = hero->GetStateId() == GrondelController::State::Running;
        if (heroRunning_ && !running) {
          Log::Info("autoplay: the hero is down after ", game.groundController ? game.groundController->GetLastRunTilesTraveled() : 0,
                    " tiles at frame ", Time::FrameCount());
        }
        heroRunning_ = running;
      }
      AutoplaySight& sight = sights_[(newest_ + 1) % SIGHT_RING];
      Look(sight);
      if (sightCount_ > 0) LearnFlight(sights_[newest_], sight);
      newest_ = (newest_ + 1) % SIGHT_RING;
      sightCount_ = std::min(sightCount_ + 1, SIGHT_RING);
      const AutoplayAction action = brain_.Decide(Seen(now), now);
      const float w = static_cast<float>(Screen::Width());
      const float h = static_cast<float>(Screen::Height());
      if (action == AutoplayAction::Jump) {
        input.Queue(InputEvent::TouchDown(LEFT_THUMB, {w * 0.25f, h * 0.4f}));
        input.Queue(InputEvent::TouchUp(LEFT_THUMB, {w * 0.25f, h * 0.4f}));
      } else if (action == AutoplayAction::Attack) {
        input.Queue(InputEvent::TouchDown(RIGHT_THUMB, {w * 0.75f, h * 0.4f}));
        input.Queue(InputEvent::TouchUp(RIGHT_THUMB, {w * 0.75f, h * 0.4f}));
      }
      return;
    }
    case GameController::State::Paused:
      if (now >= nextTap_) {
        nextTap_ = now + 1.0;
        Tap(input, {Screen::Width() * 0.5f, Screen::Height() * 0.4f});
      }
      return;
    case GameController::State::GameOver:
      if (now - gameOverSince_ < GAME_OVER_READ || now < nextTap_) return;
      nextTap_ = now + 1.0;
      if (settings_.runs > 0 && runsFinished_ >= settings_.runs) {
        Quit(input);
        return;
      }
      Tap(input, {Screen::Width() * 0.5f, Screen::Height() * 0.4f});
      return;
    case GameController::State::Starting:
    case GameController::State::Restarting: return;
  }
}

void Autoplayer::Look(AutoplaySight& sight) const {
  sight.Clear();
  sight.time = Time::UnscaledNow();
  sight.running = false;
  const GameController* game = GameController::instance;
  const GrondelController* hero = GrondelController::instance;
  if (!game || !hero || hero->GetStateId() != GrondelController::State::Running) return;
  sight.running = true;

  const Entity& h = hero->GetEntity();
  const Vec3 p = h.Position();
  sight.heroX = p.x;
  sight.heroFeet = p.y;
  const Rigidbody* body = h.GetComponent<Rigidbody>();
  sight.heroVelocityY = body ? body->Velocity().y : 0.0f;
  sight.grounded = hero->IsGrounded();
  sight.doubleJumpLeft = hero->IsDoubleJumpAllowed();

  const GrondelStats& stats = hero->GetStats();
  sight.canJump = stats.canJump;
  sight.canDoubleJump = stats.canDoubleJump;
  sight.canJumpAttack = stats.canJumpAttack;
  const float mass = body && body->mass > 0.0f ? body->mass : 1.0f;
  // A jump's force acts for one physics step; until he has seen a flight, the player guesses a little
  // below what it gives on paper, as the hero leaves the ground with about four fifths of it.
  sight.jumpSpeed = FIRST_GUESS * stats.jumpForce * Time::FixedDeltaTime() / mass;
  sight.doubleJumpSpeed = FIRST_GUESS * stats.doubleJumpForce * Time::FixedDeltaTime() / mass;
  sight.gravity = -PhysicsWorld::Get().Gravity().y;
  float radius = 0.0f;
  for (size_t i = 0; i < stats.groundAttacksHitCheckRadius.size(); ++i) {
    const float r = stats.groundAttacksHitCheckRadius[i];
    if (i == 0 || r < radius) radius = r;
  }
  float duration = 0.0f;
  for (size_t i = 0; i < stats.groundAttacksDuration.size(); ++i) {
    const float d = stats.groundAttacksDuration[i];
    if (i == 0 || d < duration) duration = d;
  }
  const Entity* weapon = hero->hitCheckTrigger.Get();
  sight.attackReach = (weapon ? weapon->LocalPosition().x : 0.0f) + radius;
  sight.attackDuration = duration;

  const float worldSpeed = game->GetWorldSpeed();
  sight.worldSpeed = worldSpeed;
  const Camera* camera = Camera::Main();
  sight.screenRight = camera ? camera->WorldRect().Max().x : game->GetWorldSize().x * 0.5f;
  const GroundController* ground = game->groundController.Get();
  sight.groundLine = ground && ground->groundTransform ? ground->groundTransform->Position().y : p.y;

  LookAtThings(sight, worldSpeed);
}

void Autoplayer::LookAtThings(AutoplaySight& sight, float worldSpeed) const {
  const float nearest = sight.heroX - LOOK_BEHIND;
  bool allUnstoppable = false;
  if (const GrondelController* hero = GrondelController::instance) {
    const auto& u = hero->GetStats().groundAttacksUnstoppable;
    allUnstoppable = !u.empty() && std::all_of(u.begin(), u.end(), [](bool b) { return b; });
  }

  // Pits: runs of pit tiles.
  if (const GroundController* ground = GameController::instance->groundController.Get()) {
    const float width = ground->GetTileWidth();
    bool open = false;
    Thing pit;
    pit.kind = Kind::Pit;
    pit.velocityX = -worldSpeed;
    pit.top = sight.groundLine;
    pit.bottom = sight.groundLine - 30.0f;
    for (const Ref<Entity>& ref : ground->Tiles()) {
      const Entity* tile = ref.Get();
      const bool isPit = tile && tile->CompareTag(SpawnController::TRAP_TAG);
      if (isPit) {
        const float x = tile->Position().x;
        if (!open) {
          open = true;
          pit.left = x;
        }
        pit.right = x + width;
      } else if (open) {
        open = false;
        if (pit.right > nearest && pit.left < sight.screenRight) sight.Add(pit);
      }
    }
    if (open && pit.right > nearest && pit.left < sight.screenRight) sight.Add(pit);
  }

  auto look = [&](const Entity& e, Kind kind) {
    if (!e.IsActiveInHierarchy()) return;
    Aabb b;
    float bodyLeft = 0.0f;
    if (!BoundsOf(e, b, bodyLeft) || b.max.x < nearest || b.min.x > sight.screenRight) return;
    Thing t;
    t.kind = kind;
    t.left = b.min.x;
    t.right = b.max.x;
    t.bottom = b.min.y;
    t.top = b.max.y;
    t.velocityX = VelocityXOf(e, worldSpeed);
    if (kind == Kind::Enemy) {
      // The look of an enemy tells from which side he may be struck (a raised shield, a spear).
      if (auto* enemy = e.GetComponent<EnemyController>()) {
        // A weapon held out farther than his blow reaches (a spear) strikes him before his sword
        // reaches the body: no ground attack beats it.
        const bool outreached = bodyLeft - b.min.x > sight.attackReach - AutoplayBrain::HERO_HALF_WIDTH - 1.0f;
        t.breaksOnGround = (allUnstoppable || enemy->CanBeAttackedFromGround()) && !outreached;
        t.breaksInAir = enemy->CanBeAttackedFromAir();
      }
    } else if (kind == Kind::Obstacle) {
      if (const auto* obstacle = e.GetComponent<ObstacleController>()) {
        t.breaksOnGround = allUnstoppable || obstacle->IsDestructible();
        t.breaksInAir = obstacle->IsDestructible();
      }
    }
    sight.Add(t);
  };

  if (const SpawnController* spawner = SpawnController::instance) {
    if (const Entity* parent = spawner->enemiesSpawn.Get()) {
      for (const Entity* e : parent->Children()) {
        if (e->CompareTag("Enemy")) look(*e, Kind::Enemy);
      }
    }
    if (const Entity* parent = spawner->obstaclesSpawn.Get()) {
      for (const Entity* e : parent->Children()) {
        if (e->CompareTag("Obstacle")) look(*e, Kind::Obstacle);
      }
    }
    if (const Entity* parent = spawner->bonusesSpawn.Get()) {
      for (const Entity* e : parent->Children()) {
        if (e->CompareTag("Bonus")) look(*e, Kind::Bonus);
      }
    }
  }
  // Thrown things fly free in the world.
  for (const Entity* e : Engine::Get().Roots()) {
    if (e->CompareTag("Enemy")) look(*e, Kind::Enemy);
  }
}

void Autoplayer::LearnFlight(const AutoplaySight& before, AutoplaySight& now) {
  if (!now.running || now.grounded) {
    flight_ = Flight::None;
  } else if (before.grounded && now.heroVelocityY > 0.0f) {
    flight_ = Flight::Jump;
    flightBase_ = before.heroFeet;
    flightApex_ = now.heroFeet;
  } else if (flight_ != Flight::None && before.doubleJumpLeft && !now.doubleJumpLeft) {
    flight_ = Flight::DoubleJump;
    flightBase_ = before.heroFeet;
    flightSpeedBefore_ = std::max(before.heroVelocityY, 0.0f);
    flightApex_ = now.heroFeet;
  } else if (flight_ != Flight::None) {
    flightApex_ = std::max(flightApex_, now.heroFeet);
    if (now.heroVelocityY <= 0.0f && now.gravity > 0.0f) {
      // The top of the flight: the height gained tells the speed it started with.
      const float speed = std::sqrt(2.0f * now.gravity * std::max(flightApex_ - flightBase_, 0.0f));
      if (flight_ == Flight::Jump) learntJumpSpeed_ = speed;
      if (flight_ == Flight::DoubleJump) learntDoubleJumpSpeed_ = std::max(speed - flightSpeedBefore_, 0.0f);
      flight_ = Flight::None;
    }
  }
  if (learntJumpSpeed_ > 0.0f) now.jumpSpeed = learntJumpSpeed_;
  if (learntDoubleJumpSpeed_ > 0.0f) now.doubleJumpSpeed = learntDoubleJumpSpeed_;
}

// --- the menus ---------------------------------------------------------------------------------------

void Autoplayer::PlaySkills(SkillsMenuController& menu, InputSystem& input, double now) {
  if (now < nextTap_ || menu.IsUiLocked()) return;
  nextTap_ = now + MENU_TAP_INTERVAL;
  // The most useful level he can afford: open its tab, then buy it; with nothing left, back to the run.
  const std::array<SkillsMenuController::SkillData*, 12> rows = menu.Rows();
  for (const size_t i : PURCHASE_ORDER) {
    SkillsMenuController::SkillData* row = rows[i];
    if (!row->CanAffordNextLevel()) continue;
    auto& tab = menu.categoryButtons[i / ROWS_PER_TAB];
    const Entity* panel = tab.panel.Get();
    if (panel && !panel->IsActiveInHierarchy()) {
      if (TapButton(input, tab.button.Get())) return;
      continue;
    }
    Button* buy = row->buyButton.Get();
    if (!TapButton(input, buy)) continue;
    Log::Info("autoplay: buys ", row->skill ? row->skill->name : std::string("a skill"));
    return;
  }
  TapButton(input, menu.backButton.Get());
  nextTap_ = now + 1.0;
}

void Autoplayer::PlayInfo(InputSystem& input, double now) {
  if (now < nextTap_) return;
  nextTap_ = now + 1.0;
  if (InfoMenuController* menu = info_.Get()) TapButton(input, menu->backButton.Get());
}

// --- fingers -----------------------------------------------------------------------------------------

void Autoplayer::Tap(InputSystem& input, Vec2 screen) {
  // Down and up within one frame: the game sees it begin in the next frame and end in the one after.
  input.Queue(InputEvent::TouchDown(LEFT_THUMB, screen));
  input.Queue(InputEvent::TouchUp(LEFT_THUMB, screen));
}

bool Autoplayer::TapButton(InputSystem& input, Button* button) {
  if (!button || !button->GetEntity().IsActiveInHierarchy() || !button->interactable) return false;
  const Graphic* graphic = button->GetEntity().GetComponent<Graphic>();
  if (!graphic) return false;
  const Rect& r = graphic->ScreenRect();
  const Vec2 centre = graphic->ScreenFrame().ToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  Tap(input, centre);
  return true;
}

void Autoplayer::Quit(InputSystem& input) {
  Log::Info("autoplay: ", runsFinished_, " runs played, the last ", lastRunTiles_, " tiles");
  input.Queue(InputEvent::Quit());
  quitQueued_ = true;
}

}  // namespace grondel
