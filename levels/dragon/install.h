// Level 8 and the end of the game: registers the level clip, its drawn clips
// with scripts and its end panel (after the level frame's registrations).
#pragma once

#include "platform/library.h"
#include "shell/scripted.h"

void install_dragon(platform::Library& library, shell::Anasahne& root);
