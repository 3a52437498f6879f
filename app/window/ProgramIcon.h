#pragma once

#include <QIcon>

// Icon 128, the player's icon, in every size drawn for it.
QIcon WindowIcon();
