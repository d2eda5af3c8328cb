#pragma once
// How the tool and thickness buttons look: one row a button, by the tool's or thickness's
// tag (its position on its bar). The tool buttons' rows come from the tool table (Tools.h),
// which also says what each tool does; the thickness buttons' are here.

#include "Tools.h"

#include <array>

struct ButtonLook {
    int tag;                // the tool's number (1 to 10) or the thickness (1 to 4)
    const char* hint;       // the button's hint
    const char* icon;       // name of the button's picture
    const char* objectName; // the button's name
};

// The look of a tool's button, from its row of the tool table.
constexpr ButtonLook buttonLookOf(const ToolRow& t) {
    return {static_cast<int>(t.tag), t.hint, t.icon, t.name};
}

inline constexpr std::array<ButtonLook, 4> thicknessLooks = {{
    {1, "1号", "thickness1", "ToolButton2"},
    {2, "2号", "thickness2", "ToolButton3"},
    {3, "3号", "thickness3", "ToolButton4"},
    {4, "4号", "thickness4", "ToolButton5"},
}};
