// The names the page (web/keys.js, web/app.js) gives the viewer's actions in its input.
#pragma once
#include <optional>
#include <string_view>

#include "app/viewer/actions.h"

std::optional<ViewerAction> PageAction(std::string_view name);
