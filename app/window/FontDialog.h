#pragma once
// The font dialog of the label "字": faces, styles, sizes, underline and strikeout, a colour
// list with the sixteen classic colours, a script list and a sample. Modal over the program.

#include "DrawingSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

class TFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFontDialog(QWidget* parent = nullptr);

    // Opens showing font (face, size, style, colour, script); on OK font takes what the
    // user confirmed and the result is true. Cancel changes nothing.
    bool Execute(TFont& font);

    // Loads the dialog with a font without running it (Execute does this first).
    void load(const TFont& font);
    // What the dialog holds now.
    FontDialogChoice choice() const;

private:
    void updateSample();
    void faceChanged();

    QListWidget* faces_;
    QListWidget* styles_;
    QComboBox* sizes_;
    QCheckBox* strikeOut_;
    QCheckBox* underline_;
    QComboBox* colours_;
    QComboBox* scripts_;
    QLabel* sample_;
    bool colourPicked_ = false;
    bool scriptPicked_ = false;
    TColor openedColour_ = clBlack;
};

// The sixteen classic colours of the colour list, as shown and as TColor.
struct NamedColour {
    const char* name;
    TColor colour;
};
extern const NamedColour classicColours[16];
