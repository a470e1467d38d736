#pragma once

// A window of its own that closes on Escape, as a dialog does: only an Escape that nothing inside
// the window took for itself (a menu, an open catalogue, an editor, a board's chosen step) reaches
// the window, so what Escape means in a part of it stays first.

class QWidget;

namespace kv {

void closeOnEscape(QWidget& window);

} // namespace kv
