#pragma once

// Makes every screen area known to the accessibility bus as a terminal whose rows are its lines,
// so a screen reader presents what is printed and reviews it row by row. Safe to call often.
void installscreenaccessible();
