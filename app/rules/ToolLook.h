#pragma once
// How the tool and thickness buttons look: one row a button, by the tool's or thickness's
// tag (its position on its bar). What a tool does is the board's (Tools.h).

#include "Tools.h"

#include <array>

struct ButtonLook {
    int tag;                // the tool's number (1 to 10) or the thickness (1 to 4)
    const char* hint;       // the button's hint
    const char* icon;       // name of the button's picture
    const char* objectName; // the button's name
};

inline constexpr std::array<ButtonLook, 10> toolLooks = {{
    // clang-format off
    {int(Tool::Eraser),          "橡皮擦",   "eraser",           "SchwammBtn"},
    {int(Tool::Pen),             "笔",       "pen",              "StiftBtn"},
    {int(Tool::Line),            "直线",     "line",             "LinieBtn"},
    {int(Tool::Rectangle),       "矩形",     "rectangle",        "RechteckBtn"},
    {int(Tool::FilledRectangle), "填充矩形", "filled-rectangle", "RechteckGefuelltBtn"},
    {int(Tool::Ellipse),         "椭圆",     "ellipse",          "EllipseBtn"},
    {int(Tool::FilledEllipse),   "填充椭圆", "filled-ellipse",   "EllipseGefuelltBtn"},
    {int(Tool::Arrow),           "箭头",     "arrow",            "PfeilBtn"},
    {int(Tool::DoubleArrow),     "双向箭头", "double-arrow",     "DoppelpfeilBtn"},
    {int(Tool::Text),            "文本",     "text",             "TextBtn"},
    // clang-format on
}};

inline constexpr std::array<ButtonLook, 4> thicknessLooks = {{
    {1, "1号", "thickness1", "ToolButton2"},
    {2, "2号", "thickness2", "ToolButton3"},
    {3, "3号", "thickness3", "ToolButton4"},
    {4, "4号", "thickness4", "ToolButton5"},
}};
