#pragma once

#include <QIcon>

// The program's icon, drawn from its SVG at the sizes of a window's icon, up to 64 pixels: the
// windows' icon and the About box's picture.
QIcon programicon();
