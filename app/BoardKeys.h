#pragma once
// The keys of whiteboard mode as data: Ctrl+Z undoes the last finished stroke, Ctrl+Shift+Z
// and Ctrl+Y redo it, Ctrl+C copies the picture "存" would save. Exactly these modifiers:
// with Alt, or Shift added to the others, a key means nothing here.

#include <Qt>

enum class BoardKey { None, Undo, Redo, Copy };

BoardKey boardKeyOf(int key, Qt::KeyboardModifiers modifiers);
