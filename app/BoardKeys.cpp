#include "BoardKeys.h"

#include <array>

namespace {
struct KeyEntry {
    int key;
    Qt::KeyboardModifiers modifiers;
    BoardKey action;
};
const std::array<KeyEntry, 4> keyTable = {{
    {Qt::Key_Z, Qt::ControlModifier, BoardKey::Undo},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, BoardKey::Redo},
    {Qt::Key_Y, Qt::ControlModifier, BoardKey::Redo},
    {Qt::Key_C, Qt::ControlModifier, BoardKey::Copy},
}};
} // namespace

BoardKey boardKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    modifiers &= ~Qt::KeypadModifier; // where the key lies plays no part
    for (const KeyEntry& e : keyTable)
        if (e.key == key && e.modifiers == modifiers) return e.action;
    return BoardKey::None;
}
