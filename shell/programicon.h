#pragma once

#include <QIcon>

// The program's icon, drawn from its SVG at the usual sizes: the windows' icon and the About
// box's picture.
QIcon programicon();
