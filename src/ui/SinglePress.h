// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One press, one start: a Return key held down would press a window's
// button again with every repeat, starting the engine some 25 times a
// second. The repeats of Return and Enter are dropped.

class QWidget;

namespace kb {

// Drops the repeats that reach `window` itself (which presses its default
// button) or any of its push buttons (which press themselves).
void PressOncePerReturn(QWidget& window);

} // namespace kb
