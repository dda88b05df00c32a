// The states of a level scene. The frame keeps one of them at all times and
// every handler checks that it is allowed in the state the scene is in, so a
// press that reaches a button under a panel, a late advert event or a second
// goal in one tick changes nothing.
#pragma once

namespace levels {

enum class SceneState {
  sceneAwaitingStart,   // the start panel shows; nothing runs
  sceneRunning,         // the clock and the game timers run
  scenePaused,          // the curtain and `ply` show; nothing runs
  sceneLifeLost,        // a hit: the fall or burst plays, the offer may show
  sceneContinuePrompt,  // the continue panel waits
  sceneGameOver,        // the game-over panel waits, the HUD is blank
  sceneExitPrompt,      // the exit confirmation over the halted scene
  sceneEndWalk,         // the fairy walks out
  sceneEndPanels,       // the tally and the end panels
  // Level 8's own.
  sceneAwaitingBegin,  // started: the clock runs, the play waits for the begin button
  // Level 7's own.
  sceneObjectsTable,  // the objects table shows; the level's timers rest
  scenePoisoned,      // the poisoned fairy shows until the poison timer ends
};

const char* state_name(SceneState s);

}  // namespace levels
