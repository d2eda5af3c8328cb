#include "StrokeEngine.h"

StrokeTool& StrokeEngine::toolFor(StrokeKind kind) {
    switch (kind) {
    case StrokeKind::Erase:
        return eraser_;
    case StrokeKind::Freehand:
    case StrokeKind::Highlight:
        return freehand_;
    case StrokeKind::Line:
    case StrokeKind::Rectangle:
    case StrokeKind::Ellipse:
        return figure_;
    case StrokeKind::Text:
        return text_;
    case StrokeKind::Mark:
        return mark_;
    case StrokeKind::Pointer:
    case StrokeKind::Select:
    case StrokeKind::EraseWhole:
        break;
    }
    return laser_; // nothing on the layer
}

StrokeTarget StrokeEngine::target(const ToolRow& tool, int eraserSize) {
    return {
        back_,       edit_,         eraseSource_, tool,    surface_, eraserSize, highlighterWidth_,
        markNumber_, markDiameter_, arrowLength_, smooth_, scale_,   input_};
}

bool StrokeEngine::MouseDown(const ToolRow& tool, QPoint at, const TFont& labelFont,
                             int eraserSize) {
    startPt_ = at;
    lastPt_ = at;
    TCanvas& c = edit_.Canvas();
    c.Font = labelFont;
    c.Pen.SetColor(labelFont.Color);
    if (tool.brush == PressBrush::Clear) {
        c.Brush.SetStyle(TBrushStyle::bsClear);
    } else {
        c.Brush.SetStyle(TBrushStyle::bsSolid);
        c.Brush.SetColor(c.Pen.Color());
    }
    StrokeTarget t = target(tool, eraserSize);
    if (tool.kind == StrokeKind::Text) {
        text_.begin(t, at);
        return true;
    }
    c.MoveTo(at.x(), at.y());
    toolFor(tool.kind).begin(t, at);
    drawing_ = true;
    return false;
}

void StrokeEngine::Resume(const ToolRow& tool, QPoint at, int eraserSize) {
    startPt_ = at;
    lastPt_ = at;
    edit_.Canvas().MoveTo(at.x(), at.y());
    if (tool.kind != StrokeKind::Erase) { // only an eraser goes on past a text
        StrokeTarget t = target(tool, eraserSize);
        toolFor(tool.kind).begin(t, at);
    }
    drawing_ = true;
}

void StrokeEngine::MouseMove(const ToolRow& tool, QPoint at, int eraserSize) {
    if (!drawing_) return;
    const QPoint prev = lastPt_;
    lastPt_ = at;
    StrokeTarget t = target(tool, eraserSize);
    toolFor(tool.kind).motion(t, prev, at, pressedWidth_);
}

void StrokeEngine::MouseUp(const ToolRow& tool, QPoint at, int eraserSize) {
    if (!drawing_) return;
    drawing_ = false;
    StrokeTarget t = target(tool, eraserSize);
    toolFor(tool.kind).end(t, lastPt_, at, pressedWidth_);
}

void StrokeEngine::Cancel(const ToolRow& tool) {
    if (!drawing_) return;
    drawing_ = false;
    StrokeTarget t = target(tool, 0);
    toolFor(tool.kind).cancel(t);
}

void StrokeEngine::CommitText(const QString& text) {
    if (!text_.isOpen()) return;
    text_.close();
    PaintText(text_.point(), text_.font(), text);
}

void StrokeEngine::PaintText(QPoint at, const TFont& font, const QString& text) {
    TextTool::PaintText(edit_.Canvas(), at, font, text);
}

void StrokeEngine::EraseAt(int x, int y, int size) {
    StrokeTarget t = target(toolRow(Tool::Eraser), size);
    EraserTool::EraseAt(t, x, y, size);
}

void StrokeEngine::EraseAlong(QPoint from, QPoint to, int size) {
    StrokeTarget t = target(toolRow(Tool::Eraser), size);
    EraserTool::EraseAlong(t, from, to, size);
}
