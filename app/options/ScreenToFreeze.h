#pragma once
// The monitor "开始" freezes, as the option says: "primary" (the default), "pointer" (the one
// under the pointer), or a monitor by its number from 1; the primary when there is no such
// monitor.

#include <QString>

class QScreen;

QScreen* screenToFreeze(const QString& option);
