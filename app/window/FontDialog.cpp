/*
 * Lets the user edit a TFont in a modal dialog. Execute loads the font into the controls, runs the
 * dialog and, on OK, reads the controls back through choice and merges them into the caller's font
 * with fontAfterDialog. The sample takes the same route after a change of face, style, size,
 * effect or colour, so it is built from the values OK would hand over. Two flags, cleared by each
 * load, tell a colour or script the user picked from one that was merely displayed.
 */
#include "FontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

const NamedColour classicColours[16] = {
    {"黑色", rgbColor(0, 0, 0)},       {"褐红色", rgbColor(128, 0, 0)},
    {"绿色", rgbColor(0, 128, 0)},     {"橄榄色", rgbColor(128, 128, 0)},
    {"深蓝色", rgbColor(0, 0, 128)},   {"紫色", rgbColor(128, 0, 128)},
    {"深青色", rgbColor(0, 128, 128)}, {"灰色", rgbColor(128, 128, 128)},
    {"银色", rgbColor(192, 192, 192)}, {"红色", rgbColor(255, 0, 0)},
    {"酸橙色", rgbColor(0, 255, 0)},   {"黄色", rgbColor(255, 255, 0)},
    {"蓝色", rgbColor(0, 0, 255)},     {"紫红色", rgbColor(255, 0, 255)},
    {"水绿色", rgbColor(0, 255, 255)}, {"白色", rgbColor(255, 255, 255)},
};

namespace {

// The charset travels as the combo item's data, so rows are looked up by charset and the names are
// only for display.
struct Script {
    const char* name;
    int charset;
};
const Script scripts[] = {
    {"西欧语言", ANSI_CHARSET},         {"中文 GB2312", GB2312_CHARSET},
    {"中文 Big5", CHINESEBIG5_CHARSET}, {"日语", SHIFTJIS_CHARSET},
    {"韩语", HANGEUL_CHARSET},          {"希腊语", GREEK_CHARSET},
    {"土耳其语", TURKISH_CHARSET},      {"希伯来语", HEBREW_CHARSET},
    {"阿拉伯语", ARABIC_CHARSET},       {"波罗的海语", BALTIC_CHARSET},
    {"西里尔语", RUSSIAN_CHARSET},      {"泰语", THAI_CHARSET},
    {"中欧语言", EASTEUROPE_CHARSET},   {"符号", SYMBOL_CHARSET},
    {"OEM/DOS", OEM_CHARSET},           {"默认", DEFAULT_CHARSET},
};
const int pointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// Qt draws text through FreeType, which takes sizes of at most 65535 pixels; larger fonts
// come out as boxes. 49151 points are 65535 pixels at 96 pixels per inch.
constexpr int maxPoints = maxFontPixels * 72 / 96;

// Points at 96 pixels per inch, as the classic dialog converts them.
int heightFromPoints(int points) {
    // Negative, which in the Windows font convention means character height rather than cell
    // height. 12 points give -16; 10 points give 13.33, rounded to -13.
    return -static_cast<int>(std::lround(points * 96.0 / 72.0));
}
int pointsFromHeight(int height) {
    // Either sign is accepted. Whole point sizes survive the round trip: rounding to pixels is off
    // by at most a third of a pixel, a quarter of a point, so -13 gives 9.75 and comes back as 10.
    return static_cast<int>(std::lround(std::abs(height) * 72.0 / 96.0));
}

QPixmap swatch(TColor c) {
    QPixmap p(16, 12);
    p.fill(QColor::fromRgb(pixelFromColor(c)));
    return p;
}

} // namespace

TFontDialog::TFontDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("字体"));
    setModal(true);
    faces_ = new QListWidget(this);
    faces_->setObjectName(QStringLiteral("faces"));
    faces_->addItems(QFontDatabase::families());
    styles_ = new QListWidget(this);
    styles_->setObjectName(QStringLiteral("styles"));
    // The row number is a code that load and choice both rely on: 1 stands for italic, 2 for bold,
    // 3 for both. Reordering these entries means changing both methods.
    styles_->addItems({QStringLiteral("常规"), QStringLiteral("倾斜"), QStringLiteral("粗体"),
                       QStringLiteral("粗偏斜体")});
    sizes_ = new QComboBox(this);
    sizes_->setObjectName(QStringLiteral("sizes"));
    sizes_->setEditable(true); // any typed size, up to the largest text Qt can draw
    // The validator still lets an empty field stand while the user types, so choice has to cope
    // with text that is no number.
    sizes_->setValidator(new QIntValidator(1, maxPoints, sizes_));
    for (int p : pointSizes)
        sizes_->addItem(QString::number(p));
    strikeOut_ = new QCheckBox(QStringLiteral("删除线(&K)"), this);
    strikeOut_->setObjectName(QStringLiteral("strikeOut"));
    underline_ = new QCheckBox(QStringLiteral("下划线(&U)"), this);
    underline_->setObjectName(QStringLiteral("underline"));
    colours_ = new QComboBox(this);
    colours_->setObjectName(QStringLiteral("colours"));
    for (const NamedColour& c : classicColours)
        colours_->addItem(swatch(c.colour), QString::fromUtf8(c.name),
                          QVariant::fromValue(c.colour));
    scripts_ = new QComboBox(this);
    scripts_->setObjectName(QStringLiteral("scripts"));
    for (const Script& s : scripts)
        scripts_->addItem(QString::fromUtf8(s.name), s.charset);
    sample_ = new QLabel(QStringLiteral("AaBbYyZz 微软中文软件"), this);
    sample_->setObjectName(QStringLiteral("sample"));
    sample_->setMinimumSize(220, 60);
    sample_->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("字体(&F):")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("字形(&Y):")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("大小(&S):")), 0, 2);
    grid->addWidget(faces_, 1, 0);
    grid->addWidget(styles_, 1, 1);
    grid->addWidget(sizes_, 1, 2, Qt::AlignTop);
    auto* effects = new QGroupBox(QStringLiteral("效果"));
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(strikeOut_);
    effectsLayout->addWidget(underline_);
    effectsLayout->addWidget(new QLabel(QStringLiteral("颜色(&C):")));
    effectsLayout->addWidget(colours_);
    grid->addWidget(effects, 2, 0);
    auto* sampleBox = new QGroupBox(QStringLiteral("示例"));
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(sample_);
    sampleLayout->addWidget(new QLabel(QStringLiteral("字符集(&R):")));
    sampleLayout->addWidget(scripts_);
    grid->addWidget(sampleBox, 2, 1, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Connected after the lists are filled, because updateSample reads nearly all the controls and
    // filling the size list already changes its text. The signal activated comes only from the
    // user, never from setCurrentIndex, so load and faceChanged can move the colour and script
    // lists without setting the picked flags.
    connect(colours_, &QComboBox::activated, this, [this] {
        colourPicked_ = true;
        updateSample();
    });
    connect(scripts_, &QComboBox::activated, this, [this] { scriptPicked_ = true; });
    connect(faces_, &QListWidget::currentRowChanged, this, [this] { faceChanged(); });
    connect(styles_, &QListWidget::currentRowChanged, this, [this] { updateSample(); });
    connect(sizes_, &QComboBox::currentTextChanged, this, [this] { updateSample(); });
    connect(underline_, &QCheckBox::toggled, this, [this] { updateSample(); });
    connect(strikeOut_, &QCheckBox::toggled, this, [this] { updateSample(); });
}

void TFontDialog::load(const TFont& font) {
    colourPicked_ = false;
    scriptPicked_ = false;
    openedColour_ = font.Color;
    // The match ignores case, so "arial" selects "Arial", and choice then returns the list's
    // spelling.
    QList<QListWidgetItem*> found = faces_->findItems(font.Name, Qt::MatchFixedString);
    if (found.isEmpty()) {
        faces_->insertItem(0, font.Name); // a face not installed here keeps its name
        found = faces_->findItems(font.Name, Qt::MatchFixedString);
    }
    // Selecting the row would otherwise run faceChanged, which resets the script as for a newly
    // chosen face; here the script comes from font.Charset further down.
    faces_->blockSignals(true);
    faces_->setCurrentItem(found.first());
    faces_->blockSignals(false);
    styles_->setCurrentRow((font.Bold ? 2 : 0) + (font.Italic ? 1 : 0));
    // A size missing from the list is still shown, since the box is editable: a height of -17
    // appears as 13.
    sizes_->setCurrentText(QString::number(pointsFromHeight(font.Height)));
    underline_->setChecked(font.Underline);
    strikeOut_->setChecked(font.StrikeOut);
    int colourIndex = -1;
    for (int i = 0; i < 16; ++i)
        if (classicColours[i].colour == font.Color) colourIndex = i;
    if (colourIndex < 0) {
        colours_->insertItem(0, swatch(font.Color), QStringLiteral("自定义"),
                             QVariant::fromValue(font.Color));
        colourIndex = 0;
    }
    colours_->setCurrentIndex(colourIndex);
    const int script = scripts_->findData(font.Charset);
    // A charset without a row shows the default one. choice then reports that row's charset, with
    // scriptPicked still false to mark that the user did not ask for it.
    scripts_->setCurrentIndex(script >= 0 ? script : scripts_->findData(DEFAULT_CHARSET));
    updateSample();
}

void TFontDialog::faceChanged() {
    // A new face shows its first script.
    const QString face = faces_->currentItem() ? faces_->currentItem()->text() : QString();
    // Both charsets used here have a row in scripts, so the lookup succeeds.
    const bool chinese =
        QFontDatabase::writingSystems(face).contains(QFontDatabase::SimplifiedChinese);
    scripts_->setCurrentIndex(scripts_->findData(chinese ? GB2312_CHARSET : ANSI_CHARSET));
    updateSample();
}

FontDialogChoice TFontDialog::choice() const {
    FontDialogChoice c;
    c.face = faces_->currentItem() ? faces_->currentItem()->text() : QString();
    // Empty or unreadable text converts to 0 and is raised to 1 point, which keeps the height from
    // becoming zero.
    const int points = std::max(1, sizes_->currentText().toInt());
    c.height = heightFromPoints(points);
    // With no style selected the row is -1, which reads as regular weight and upright.
    c.weight = styles_->currentRow() >= 2 ? 700 : 400;
    c.italic = styles_->currentRow() == 1 || styles_->currentRow() == 3;
    c.underline = underline_->isChecked();
    c.strikeOut = strikeOut_->isChecked();
    c.charset = scripts_->currentData().toInt();
    c.scriptPicked = scriptPicked_;
    c.colourPicked = colourPicked_;
    // This is the selected row's colour even when the user picked none, so callers must look at
    // colourPicked before using it.
    c.colour = colours_->currentData().value<TColor>();
    return c;
}

void TFontDialog::updateSample() {
    const FontDialogChoice c = choice();
    // Starts from a default TFont, not the opened one, so the opened colour has to be supplied
    // separately below.
    TFont f = fontAfterDialog(TFont{}, c);
    sample_->setFont(toQFont(f, FontUse::Controls));
    QPalette pal = sample_->palette();
    // A QFont carries no colour, so the label's palette does. Until the user picks a colour, the
    // sample keeps the one the dialog was opened with.
    pal.setColor(QPalette::WindowText,
                 QColor::fromRgb(pixelFromColor(c.colourPicked ? c.colour : openedColour_)));
    sample_->setPalette(pal);
}

bool TFontDialog::Execute(TFont& font) {
    load(font);
    if (exec() != QDialog::Accepted) return false;
    // The caller's font is both the base of the merge and its target, and is written only here,
    // after OK.
    font = fontAfterDialog(font, choice());
    return true;
}
