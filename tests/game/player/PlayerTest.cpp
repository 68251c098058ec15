// The player's ship and its shot: steering, slow mode, shooting, hits, respawn, the gauge as life,
// the stage-clear exit.
#include "engine/TaskList.h"
#include "game/enemies/Enemy.h"
#include "game/shots/EnemyShot1.h"
#include "game/scenes/Fade.h"
#include "game/player/PlayerShip.h"
#include "game/player/PlayerShot.h"
#include "game/score/PointItem.h"
#include "game/scenes/SceneManager.h"
#include "game/score/ScoreTable.h"
#include "platform/win32/Win32.h"
#include "tests/game/CombatFixture.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "tests/support/VirtualPad.h"

namespace {

// An enemy that only stands where it is put and counts its damage.
class Target : public Enemy {
public:
    // Places the target by its top-left corner. Its 20-px half sizes give a 40-px hit box centred
    // in the 48-px picture, so a target at x 300 covers 304..344.
    Target(float x, float y)
    {
        this->x = x;
        this->y = y;
        w = h = 48;
        hitHalfSize[0] = hitHalfSize[1] = 20;
        // Five hit points, so one player shot leaves it at 4 and a second target that was not
        // struck stays at 5.
        hp = 5;
        type = TaskType::Enemy;
    }
    // Does nothing each frame: the target never moves or fires, so its position and hp change only
    // through what other tasks do to it.
    void Exec() override {}
    static Target* Create(float x, float y)
    {
        // Inserts into the global task list at enemy priority and casts the returned task back, so
        // tests can read its hp.
        return static_cast<Target*>(g_taskList->Insert(new Target(x, y), PriorityEnemy));
    }
};

class PlayerTest : public CombatFixture {
protected:
    void SetUp() override
    {
        CombatFixture::SetUp();
        // Resets the score table on top of the combat fixture, so each test starts with the full
        // gauge of 100 that the stage-clear test checks.
        g_scoreTable->ResetForGame();
    }
    void TearDown() override
    {
        // Releases every key any test here presses. Otherwise a key still held at the end of one
        // test would steer or fire in the next.
        for (int key : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, int('Z'), int('X')}) {
            KeyUp(key);
        }
        CombatFixture::TearDown();
    }
    // A ship past its entry and its invulnerable time, where the test puts it.
    static PlayerShip* ShipInPlay(float x, float y, PlayerState state = PlayerState::Normal)
    {
        PlayerShip* ship = PlayerShip::Create(PriorityPlayer);
        ship->x = x;
        ship->y = y;
        // Setting the state directly skips the Entering and Invulnerable phases that Create starts
        // with, and the start position at 296,480.
        ship->playerState = state;
        return ship;
    }
    // Counts the live tasks of one type, for example shots on screen.
    int Count(TaskType type) const { return static_cast<int>(LiveOfType(type).size()); }
};

TEST_F(PlayerTest, ArrowKeysSteerInsideTheField)
{
    // The direction is in degrees, counter-clockwise from the right, with -1 for no move. At an
    // edge the blocked part of a diagonal is dropped, and the move stops when both parts are
    // blocked. The cases put the field's x between 128 and 464 and its y between 0 and 432.
    struct Case {
        std::vector<int> keys;
        float x, y;
        int direction;
    } cases[] = {
        {{VK_UP, VK_RIGHT}, 300.0f, 200.0f, 45},
        {{VK_UP, VK_LEFT}, 300.0f, 200.0f, 135},
        {{VK_DOWN, VK_LEFT}, 300.0f, 200.0f, 225},
        {{VK_DOWN, VK_RIGHT}, 300.0f, 200.0f, 315},
        {{VK_UP, VK_RIGHT}, 464.0f, 200.0f, 90},  // at the right edge: straight up
        {{VK_UP, VK_RIGHT}, 464.0f, 0.0f, -1},    // in the top-right corner: no move
        {{VK_DOWN}, 300.0f, 432.0f, -1},
        {{VK_LEFT}, 128.0f, 200.0f, -1},
        {{VK_LEFT}, 129.0f, 200.0f, 180},
        {{VK_RIGHT}, 300.0f, 200.0f, 0},
        {{}, 300.0f, 200.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " from " << c.x << "," << c.y);
        PlayerShip* ship = ShipInPlay(c.x, c.y);
        for (int key : c.keys) {
            KeyDown(key);
        }
        RunTasks();  // the keys are pressed, not yet held
        EXPECT_FLOAT_EQ(ship->x, c.x);
        EXPECT_FLOAT_EQ(ship->y, c.y);
        // The first frame in which the keys are held moves the ship one step of 280 px/s over 60
        // ticks.
        RunTasks();
        EXPECT_EQ(ship->direction, c.direction);
        if (c.direction == -1) {
            EXPECT_FLOAT_EQ(ship->x, c.x);
            EXPECT_FLOAT_EQ(ship->y, c.y);
        } else {
            // Screen y grows downward, so y is compared as c.y minus ship y. For 45 degrees each
            // axis moves 0.7071 * 280 / 60 ≈ 3.30 px.
            EXPECT_NEAR(ship->x - c.x, g_cosTable[c.direction] * 280.0f / 60.0f, 0.01f);
            EXPECT_NEAR(c.y - ship->y, g_sinTable[c.direction] * 280.0f / 60.0f, 0.01f);
        }
        for (int key : c.keys) {
            KeyUp(key);
        }
        // Removes the ship and any leftovers before the next case creates a new ship.
        g_taskList->KillAllLive();
        RunTasks();
    }
}

TEST_F(PlayerTest, XCallsTheItemsOnItsPressAndSlowsTheShipWhileHeld)
{
    PlayerShip* ship = ShipInPlay(300.0f, 300.0f);
    PointItem* first = PointItem::Create(PriorityEnemy, 200.0f, 100.0f);
    PointItem* second = PointItem::Create(PriorityEnemy, 400.0f, 100.0f);
    KeyDown(VK_UP);
    KeyDown('X');
    RunTasks();
    EXPECT_EQ(first->type, TaskType::HomingItem);
    EXPECT_EQ(second->type, TaskType::HomingItem);
    // The press frame also moves nothing, because the arrow is only pressed then. y is taken after
    // this frame.
    EXPECT_FLOAT_EQ(ship->speed, 280.0f) << "unchanged in the frame of the press";
    float y = ship->y;
    RunTasks();
    EXPECT_FLOAT_EQ(ship->speed, 140.0f);
    RunTasks();
    // The first held frame still moves at 280 and the next moves at 140: 4.67 + 2.33 = 7.0 px in
    // the two frames.
    EXPECT_NEAR(y - ship->y, 280.0f / 60.0f + 140.0f / 60.0f, 0.01f) << "slow from the frame after";
    // This item is created after the press while X is still held, so it keeps falling.
    PointItem* late = PointItem::Create(PriorityEnemy, 300.0f, 100.0f);
    RunTasks();
    EXPECT_EQ(late->type, TaskType::FallingItem) << "only the press calls the items";
    KeyUp('X');
    // Two frames let the release register and the speed return to full.
    RunTasks(2);
    EXPECT_FLOAT_EQ(ship->speed, 280.0f);
}

TEST_F(PlayerTest, HoldingZFiresTwiceASecondAndANewPressAtOnce)
{
    PlayerShip* ship = ShipInPlay(300.0f, 432.0f);  // its shots stay in the field for 38 frames
    KeyDown('Z');
    RunTasks();
    EXPECT_EQ(Count(TaskType::PlayerShot), 0) << "the frame of the press fires nothing";
    RunTasks();
    auto shots = LiveOfType(TaskType::PlayerShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(SoundRequested(11), 1);
    auto* shot = static_cast<PlayerShot*>(shots[0]);
    EXPECT_FLOAT_EQ(shot->x, 308.0f) << "centred on the ship";
    EXPECT_FLOAT_EQ(shot->y, 432.0f);
    // The loop ends when the count leaves 1. A second shot at 30 ticks comes before the first
    // leaves the field at 38 frames, so the frame count measures the firing interval.
    int frames = 0;
    while (Count(TaskType::PlayerShot) == 1 && frames < 60) {
        RunTasks();
        ++frames;
    }
    EXPECT_NEAR(frames, 31, 1) << "one shot every 30 ticks";
    KeyUp('Z');
    RunTasks();
    // Clearing the cooldown here is what lets the next press fire at once instead of waiting for
    // the rest of the 30 ticks.
    EXPECT_EQ(ship->shotCooldown, 0.0) << "the release clears the cooldown";
    RunTasks();  // up
    KeyDown('Z');
    // The count is taken before the press frame, and the earlier shots may still be in flight.
    int before = Count(TaskType::PlayerShot);
    RunTasks();
    EXPECT_EQ(Count(TaskType::PlayerShot), before);
    RunTasks();
    EXPECT_EQ(Count(TaskType::PlayerShot), before + 1) << "a new press fires on its first held frame";
}

TEST_F(PlayerTest, ShotDamagesOnlyTheFirstEnemyItOverlaps)
{
    Target* first = Target::Create(276.0f, 200.0f);
    Target* second = Target::Create(300.0f, 200.0f);
    // The shot flies up (90 degrees) from below both targets, and its x 310 lies inside both hit
    // boxes, 280..320 and 304..344. Only the target inserted first loses hp.
    PlayerShot* shot = PlayerShot::Create(PriorityPlayerShot, 310.0f, 250.0f, 90);
    RunTasks();
    EXPECT_FALSE(IsLive(shot));
    EXPECT_EQ(first->hp, 4);
    EXPECT_EQ(second->hp, 5);
    EXPECT_EQ(SpritesFrom(20).size(), 1u) << "drawn in the frame it hit";

    // This shot starts at x 150, clear of both targets, and near the top, so it leaves the field
    // within a few frames.
    PlayerShot* high = PlayerShot::Create(PriorityPlayerShot, 150.0f, 10.0f, 90);
    float lastY = high->y;
    while (IsLive(high)) {
        lastY = high->y;
        RunTasks();
    }
    // One more step of 700 / 60 ≈ 11.67 px from the last y seen would put y + 16 above the top,
    // and that is when the shot is removed.
    EXPECT_LT(lastY - 700.0f / 60.0f + 16.0f, 0.0f) << "gone once above the field";
    EXPECT_EQ(first->hp, 4);
}

TEST_F(PlayerTest, ShipIsLostOnAShotAndReturnsFromTheBottom)
{
    PlayerShip* ship = ShipInPlay(300.0f, 300.0f);
    // The shot sits on the ship's centre, 300 + 24, and does not move, so it touches the ship in
    // the first frame.
    EnemyShot1::Create(PriorityPlayer, 324.0f, 324.0f, 0.0f, 0, 0.0f);
    RunTasks();
    EXPECT_EQ(ship->playerState, PlayerState::Hit);
    EXPECT_EQ(SoundRequested(2), 1);
    EXPECT_EQ(SoundRequested(0), 1);
    float y = ship->y;
    // Five ticks in the Hit state and then falling. Over six frames the ship sinks 6 * 3 = 18 px
    // at 180 px/s.
    RunTasks(6);
    EXPECT_EQ(ship->playerState, PlayerState::Falling) << "5 ticks of sinking";
    EXPECT_NEAR(ship->y - y, 6 * 180.0f / 60.0f, 0.01f);
    int frames = 0;
    while (ship->playerState == PlayerState::Falling && frames < 600) {
        RunTasks();
        ++frames;
    }
    EXPECT_EQ(ship->playerState, PlayerState::Entering);
    // Losing the ship costs 30 of the gauge, from 100 to 70. This is why a gauge of 30 ends the
    // game in the gauge test.
    EXPECT_EQ(g_scoreTable->GetGauge(), 70);
    EXPECT_FLOAT_EQ(ship->x, 296.0f);
    EXPECT_FLOAT_EQ(ship->y, 480.0f);
    EXPECT_EQ(ship->direction, -1);
    EXPECT_EQ(Count(TaskType::EnemyShot), 1) << "the shot that hit is not touched";

    // Back in through y 384, then 180 ticks that cannot be hit.
    while (ship->playerState == PlayerState::Entering && frames < 1200) {
        RunTasks();
        ++frames;
    }
    EXPECT_EQ(ship->playerState, PlayerState::Invulnerable);
    EXPECT_LT(ship->y, 384.0f);
    // A shot placed on the ship's centre while it cannot be hit. It is still there when the ship
    // turns Normal, and it hits one frame later.
    EnemyShot1::Create(PriorityPlayer, ship->x + 24.0f, ship->y + 24.0f, 0.0f, 0, 0.0f);
    int invulnerable = 0;
    while (ship->playerState == PlayerState::Invulnerable && invulnerable < 400) {
        RunTasks();
        ++invulnerable;
    }
    // About 180 ticks of invulnerability, plus the frame in which the state changes.
    EXPECT_NEAR(invulnerable, 181, 1);
    EXPECT_EQ(ship->playerState, PlayerState::Normal);
    RunTasks();
    EXPECT_EQ(ship->playerState, PlayerState::Hit);
}

TEST_F(PlayerTest, ShipIsHitOnlyAtItsCentrePoint)
{
    struct Case {
        float tx, ty;  // the enemy's top-left
        bool hit;
    } cases[] = {
        {300.0f, 300.0f, true},   // hit box 304..344 over the centre 324
        {325.0f, 300.0f, false},  // hit box from 329: overlaps the ship's picture, not its centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tx);
        PlayerShip* ship = ShipInPlay(300.0f, 300.0f);
        Target::Create(c.tx, c.ty);
        RunTasks();
        EXPECT_EQ(ship->playerState == PlayerState::Hit, c.hit);
        g_taskList->KillAllLive();
        RunTasks();
    }
}

TEST_F(PlayerTest, UsedUpGaugeStartsTheGameOverFade)
{
    struct Case {
        int gauge;
        bool lose;  // the ship is lost below the field in this frame
        bool over;
    } cases[] = {
        {30, true, true},
        {31, true, false},
        {0, false, true},  // used up by grades or escapes
        {-4, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        g_scoreTable->ResetForGame();
        // Brings the gauge from the full 100 down to the case's value. For -4 this takes 104.
        g_scoreTable->ReduceGauge(100 - c.gauge);
        PlayerShip* ship =
            ShipInPlay(300.0f, c.lose ? 577.0f : 300.0f, c.lose ? PlayerState::Falling : PlayerState::Normal);
        RunTasks();
        EXPECT_EQ(IsLive(ship), !c.over);
        auto fades = LiveOfType(TaskType::Screen);
        EXPECT_EQ(fades.size(), c.over ? 1u : 0u);
        if (c.over) {
            // The Screen task has to be a Fade. The case runs it to its end, which is when the
            // scene request is set.
            Fade* fade = dynamic_cast<Fade*>(fades[0]);
            ASSERT_NE(fade, nullptr);
            while (IsLive(fade)) {
                RunTasks();
            }
            EXPECT_EQ(g_sceneManager->GetRequestedState(), SceneState::GameOver);
            g_sceneManager->SetNextScene(SceneState::Blank);
        }
        g_taskList->KillAllLive();
        RunTasks();
    }
}

TEST_F(PlayerTest, StageClearFlightEndsInTheWhiteFade)
{
    PlayerShip* ship = ShipInPlay(300.0f, 300.0f);
    ship->OnStageClear();
    EXPECT_EQ(ship->playerState, PlayerState::Cleared);
    // A shot on the ship's centre while Cleared. The gauge stays at 100 at the end, so it never
    // hits.
    EnemyShot1::Create(PriorityPlayer, 324.0f, 324.0f, 0.0f, 0, 0.0f);
    KeyDown(VK_LEFT);
    int frames = 0;
    while (ship->playerState == PlayerState::Cleared && frames < 600) {
        RunTasks();
        ++frames;
    }
    // About 300 ticks of free flight before the ship turns to Leaving.
    EXPECT_NEAR(frames, 301, 1);
    EXPECT_LT(ship->x, 300.0f) << "free movement while cleared";
    EXPECT_EQ(ship->playerState, PlayerState::Leaving);
    KeyUp(VK_LEFT);
    float x = ship->x;
    float y = ship->y;
    RunTasks();
    EXPECT_FLOAT_EQ(ship->x, x);
    // Leaving ignores the held left arrow and only climbs at 280 px/s: x stays the same and y
    // drops 4.67 px a frame.
    EXPECT_NEAR(y - ship->y, 280.0f / 60.0f, 0.01f);
    float lastY = ship->y;
    while (IsLive(ship) && frames < 1200) {
        lastY = ship->y;
        RunTasks();
        ++frames;
    }
    // The ship is removed once one more step from its last y would put its 48-px height above the
    // top. The fade follows.
    EXPECT_LT(lastY - 280.0f / 60.0f + 48.0f, 0.0f);
    auto fades = LiveOfType(TaskType::Screen);
    ASSERT_EQ(fades.size(), 1u);
    int fadeFrames = 0;
    while (IsLive(fades[0]) && fadeFrames < 200) {
        RunTasks();
        ++fadeFrames;
    }
    EXPECT_GT(fadeFrames, 55) << "step 4, not the quick step 16";
    EXPECT_EQ(g_sceneManager->GetRequestedState(), SceneState::StageClear);
    g_sceneManager->SetNextScene(SceneState::Blank);
    EXPECT_EQ(g_scoreTable->GetGauge(), 100) << "never hit on the way out";
}

TEST_F(PlayerTest, EntryFromTheBottomIntoInvulnerability)
{
    PlayerShip* ship = PlayerShip::Create(PriorityPlayer);
    // Create alone starts the ship below the field, 96 px beneath the y 384 it enters through.
    EXPECT_FLOAT_EQ(ship->x, 296.0f);
    EXPECT_FLOAT_EQ(ship->y, 480.0f);
    RunTasks();
    auto drawn = SpritesFrom(0);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].srcY, 48) << "the entering row";
    int frames = 1;
    while (ship->playerState == PlayerState::Entering && frames < 200) {
        RunTasks();
        ++frames;
    }
    // 96 px at 280 / 60 ≈ 4.67 px a frame is 20.6 frames, so about 21.
    EXPECT_NEAR(frames, 21, 1) << "96 px at 280 px/s";
    EXPECT_EQ(ship->frame, 2);
}

// A game pad plugged in when the game starts.
class PadPlayerTest : public PlayerTest {
protected:
    void SetUp() override
    {
        // The pad is plugged in before the fixture starts, so the input set up again below finds
        // it.
        ASSERT_TRUE(pad.PlugIn()) << SDL_GetError();
        PlayerTest::SetUp();
        // The fixture opens its window without the program's instance handle, which DirectInput
        // needs: input is set up again as the program has it.
        g_instance = GetModuleHandleA(nullptr);
        // Input is released and set up again with the instance handle in place. g_joystick then
        // shows whether the pad was taken up.
        g_input->Release();
        ASSERT_TRUE(g_input->Init());
        ASSERT_NE(g_joystick, nullptr) << "the game took up the pad";
    }
    void TearDown() override
    {
        PlayerTest::TearDown();
        // Clears the handle after the base teardown, leaving it as the other tests expect.
        g_instance = nullptr;
    }
    VirtualPad pad{0x0003};
};

// The pad is unplugged while its stick is held left and its fire button down: the ship no longer
// follows it and the keyboard steers; the pad plugged back in steers again (now to the right).
TEST_F(PadPlayerTest, UnpluggedPadLetsTheKeyboardSteerAndSteersAgainWhenPluggedBackIn)
{
    PlayerShip* ship = ShipInPlay(300.0f, 200.0f);
    // Full left on the stick. Two frames pass for the press and then the hold, as with keys.
    pad.Set(-32768, true);  // stick left, fire
    RunTasks(2);
    ASSERT_EQ(ship->direction, 180) << "the pad steers left";
    ASSERT_GT(Count(TaskType::PlayerShot), 0) << "and fires";

    pad.Unplug();
    KeyDown(VK_RIGHT);
    // Two frames for the unplugging and the key to take effect, then one more frame to measure a
    // step to the right.
    RunTasks(2);
    float x = ship->x;
    RunTasks();
    EXPECT_EQ(ship->direction, 0) << "the keyboard's right arrow steers";
    EXPECT_GT(ship->x, x);
    KeyUp(VK_RIGHT);
    RunTasks(2);
    // After the key is up, the stick last held left no longer steers the ship, so it stands still.
    EXPECT_EQ(ship->direction, -1) << "nothing holds the ship's course";
    g_taskList->KillAllLive();
    RunTasks();

    // A new ship, because the old one was removed together with every other live task.
    ship = ShipInPlay(300.0f, 200.0f);
    ASSERT_TRUE(pad.PlugIn()) << SDL_GetError();
    // Full right, with fire released, so only steering is checked.
    pad.Set(32767, false);  // stick right
    RunTasks(2);
    EXPECT_EQ(ship->direction, 0) << "the pad plugged back in steers";
    EXPECT_GT(ship->x, 300.0f);
}

}  // namespace
