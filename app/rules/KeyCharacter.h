#pragma once
// The character a key press types, as the text box's key handler counts it: Return and keypad
// Enter type a carriage return (13), with or without Shift, and so does Ctrl+M; Ctrl+Return
// types a line feed (10); with Alt held a key types no character.

#include <Qt>

bool typesCarriageReturn(int key, Qt::KeyboardModifiers modifiers);
