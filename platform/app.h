// The generic program around a game: options, stage, random seed, symbol
// library, then either a headless scenario run or the window's live loop.
// The game hands its hooks: its name, stage, command line and how to build its
// root (game/game.cpp).
#pragma once

#include <functional>
#include <string>

#include "platform/display.h"
#include "platform/fields.h"
#include "platform/launch.h"

namespace platform {

class Library;
class Stage;

// What the game hands back once it has built itself.
struct GameRoot {
  DisplayPtr root;               // added to the stage's top container unless the game placed it
  FieldTable* fields = nullptr;  // root fields by name, for scenarios; owned by the game
  std::function<int()> scene;    // the current scene number
  // Closing the window asks this first (the game's cancelable exiting event).
  std::function<bool()> may_quit;
  // Called once the run is over, while the stage still stands: the game lets
  // go of its root and its services here, in the order it needs.
  std::function<void()> shutdown;
};

// The game's own quit: the program ends once the event being handled is done
// (the window closes; a headless scenario stops there with status 0).
void end_program();
bool program_ending();

struct GameHooks {
  // Called once the stage and the library stand; registers the game's classes
  // and builds the root. A root left null ends the program with status 1.
  std::function<GameRoot(Stage&, Library&, const LaunchOptions&)> build;
  std::string title;                         // the window's title: the game's name
  double stage_width = 0, stage_height = 0;  // the game's stage in points; both must be given
  double frame_rate = 0;                     // at start; 0 keeps the stage's own
  LaunchSetup launch;                        // the game's defaults and options of the command line
};

// Returns the process exit status: 0 or the scenario's status; 2 for a bad
// command line or an assets folder that cannot be read (with one line on
// stderr, before anything starts).
int run_app(int argc, char** argv, const GameHooks& hooks);

}  // namespace platform
