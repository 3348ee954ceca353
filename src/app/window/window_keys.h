// The window's keys: which viewer action an SDL key press asks for.
#pragma once
#include <SDL.h>

#include <optional>

#include "app/viewer/actions.h"

std::optional<ViewerAction> ActionForKey(const SDL_KeyboardEvent& key);
