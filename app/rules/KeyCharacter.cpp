/*
 * Recognises the key presses that enter a carriage return; Alt rules out all of them.
 */
#include "KeyCharacter.h"

bool typesCarriageReturn(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::AltModifier) return false;
    const bool control = modifiers & Qt::ControlModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return !control;
    return key == Qt::Key_M && control;
}
