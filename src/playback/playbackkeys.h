#pragma once

#include <Qt>

// The code the playback keys are told apart by, from a key event's key and
// modifiers: N carries its Shift, Control, Alt and Meta modifiers
// (Qt::SHIFT | Qt::Key_N), every other key is its key alone, whatever is
// held with it.
int playbackKeyCode(int key, Qt::KeyboardModifiers modifiers);
