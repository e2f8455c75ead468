/*
 * Tells N with modifiers from plain N, dropping other modifier bits such as the keypad's.
 */
#include "playback/playbackkeys.h"

int playbackKeyCode(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_N)
        return key;
    const Qt::KeyboardModifiers held
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return key | int(held);
}
