// The scenario runner: drives a whole game from a script, without a window,
// on the stage's virtual clock (docs/scenarios.md has the format). Pointer
// commands go through the stage's ordinary dispatch, so a script taps what a
// finger would reach; `wait` and `until` move the clock, so frames, timers and
// server answers come as in play, only faster.
//
// Exit status: 0 every line ran and every expect held; 1 an expect or until
// failed; 2 a script error (unknown command, path, property or field).
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/fields.h"

namespace platform {

class Stage;

// What a script acts on.
struct ScenarioTarget {
  Stage* stage = nullptr;
  DisplayPtr root;               // paths start here, then at the stage's top container
  FieldTable* fields = nullptr;  // bare names are its fields
  std::function<int()> scene;    // the root's current scene (for `scene`)
  std::function<bool()> ended;   // true once the game ended itself: the run stops with 0
};

struct ScenarioResult {
  int status = 0;       // 0, 1 or 2 as above
  int line = 0;         // the line that failed, 0 when all ran
  std::string message;  // what failed, as written to err
};

// `source` names the script in messages. print writes to out; failures to err.
ScenarioResult run_scenario(std::string_view script, const std::string& source, const ScenarioTarget& target,
                            std::ostream& out, std::ostream& err);

// Reads the file and runs it; a file that cannot be read is status 2.
ScenarioResult run_scenario_file(const std::string& path, const ScenarioTarget& target, std::ostream& out,
                                 std::ostream& err);

}  // namespace platform
