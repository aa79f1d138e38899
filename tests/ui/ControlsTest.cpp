// Gradients, title panels and the file dialogs' preset cutting.
#include "ui/controls/QMCustomizeBevel.h"
#include "ui/controls/QMCustomizePanel.h"
#include "ui/controls/QMFileDialogs.h"
#include "ui/controls/QMGradient.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Fill colour for pixels no draw reached. Its red, green and blue differ, so a grey check fails on
// any skipped pixel, and an equality check shows whether a draw touched a pixel.
constexpr QRgb kUntouched = 0xFF123456;

// Returns an image filled with kUntouched, so a test can tell drawn pixels from skipped ones.
QImage Blank(int Width, int Height) {
    QImage image(Width, Height, QImage::Format_ARGB32);
    image.fill(kUntouched);
    return image;
}

// Reads Count pixels downwards from (X, Top). It records a non-fatal failure for any pixel whose
// red, green and blue differ, and returns the red levels from top to bottom.
std::vector<int> GreyColumn(const QImage& Image, int X, int Top, int Count) {
    std::vector<int> levels;
    for (int y = Top; y < Top + Count; ++y) {
        const QColor c = Image.pixelColor(X, y);
        EXPECT_EQ(c.red(), c.green());
        EXPECT_EQ(c.red(), c.blue());
        levels.push_back(c.red());
    }
    return levels;
}

// Expected grey levels, top to bottom, of a title gradient 15 pixels high. They run from 200 down
// to 182, falling by one or two per row.
const std::vector<int> kTitleLevels15 = {200, 199, 198, 196, 195, 194, 192, 191, 190, 188, 187, 186, 184, 183, 182};

} // namespace

TEST(GradientTest, FifteenPixelTitlePanelGetsTheDesignedGreyLevels) {
    QImage image = Blank(4, 15);
    {
        QPainter painter(&image);
        // RectLTRB takes left, top, right and bottom, with right and bottom exclusive. So this
        // covers columns 0 to 3 and rows 0 to 14.
        DrawVerticalGradient(painter, RectLTRB(0, 0, 4, 15), kTitleTopColor, kTitleBottomColor);
    }
    // The first and last columns must match, so the level depends only on the row.
    EXPECT_EQ(GreyColumn(image, 0, 0, 15), kTitleLevels15);
    EXPECT_EQ(GreyColumn(image, 3, 0, 15), kTitleLevels15);
}

TEST(GradientTest, OffsetRectangleGetsTheSameRowsAndLeavesItsEdgesAlone) {
    QImage image = Blank(10, 30);
    {
        QPainter painter(&image);
        // Columns 2 to 5 and rows 7 to 21 are 15 rows, the same height as before. So the same
        // levels are expected, shifted down by seven rows.
        DrawVerticalGradient(painter, RectLTRB(2, 7, 6, 22), kTitleTopColor, kTitleBottomColor);
    }
    EXPECT_EQ(GreyColumn(image, 2, 7, 15), kTitleLevels15);
    EXPECT_EQ(GreyColumn(image, 5, 7, 15), kTitleLevels15);
    // Right column and bottom row are outside the rectangle, as are the rows above it.
    EXPECT_EQ(image.pixel(6, 10), kUntouched);
    // Row 22 is the exclusive bottom, so it must keep the fill colour.
    EXPECT_EQ(image.pixel(3, 22), kUntouched);
    EXPECT_EQ(image.pixel(3, 6), kUntouched);
    EXPECT_EQ(image.pixel(1, 10), kUntouched);
}

TEST(GradientTest, HorizontalGradientRunsAlongColumns) {
    QImage image = Blank(15, 3);
    {
        QPainter painter(&image);
        // The horizontal gradient should give column x the level that the vertical gradient gives
        // row x.
        DrawHorizontalGradient(painter, RectLTRB(0, 0, 15, 3), kTitleTopColor, kTitleBottomColor);
    }
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(image.pixelColor(x, y).red(), kTitleLevels15[std::size_t(x)]) << x << "," << y;
}

TEST(GradientTest, EmptyRectanglesDrawNothingAndEqualColoursFillSolid) {
    QImage image = Blank(8, 8);
    {
        QPainter painter(&image);
        // Four empty cases: top equal to bottom, top below bottom, left equal to right, and left
        // right of right. None of them may touch a pixel.
        DrawVerticalGradient(painter, RectLTRB(0, 4, 8, 4), 0x0000FF, 0xFF0000);
        DrawVerticalGradient(painter, RectLTRB(0, 5, 8, 3), 0x0000FF, 0xFF0000);
        DrawHorizontalGradient(painter, RectLTRB(4, 0, 4, 8), 0x0000FF, 0xFF0000);
        DrawHorizontalGradient(painter, RectLTRB(5, 0, 2, 8), 0x0000FF, 0xFF0000);
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(image.pixel(x, y), kUntouched);

    {
        QPainter painter(&image);
        // Colours are passed as BGR, so 0x3366CC means red 0xCC, green 0x66 and blue 0x33. Equal
        // end colours must give one solid colour in every row.
        DrawVerticalGradient(painter, RectLTRB(0, 0, 8, 8), 0x3366CC, 0x3366CC);
    }
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(image.pixelColor(0, y), QColor(0xCC, 0x66, 0x33));
}

TEST(GradientTest, ColoursAreReadInBlueGreenRedOrder) {
    EXPECT_EQ(ColorFromBGR(13948159), QColor(255, 212, 212)); // light red
    EXPECT_EQ(ColorFromBGR(16766164), QColor(212, 212, 255)); // light blue
    // Only the low three bytes count: 0xFF0000F2 gives pure red 0xF2.
    EXPECT_EQ(ColorFromBGR(0xFF0000F2u), QColor(0xF2, 0, 0)); // the top byte is ignored
}

TEST(TitlePanelTest, PaintsTheGradientUnderItsCaption) {
    // The panel is created without a parent, so the unique_ptr owns it and deletes it when the
    // test ends.
    TQMCustomizePanel* panel = CreateTitlePanel(QStringLiteral("Text Editor"), nullptr);
    std::unique_ptr<TQMCustomizePanel> owner(panel);
    panel->resize(300, 15);
    // grab() paints the widget into a pixmap, which is read here pixel by pixel.
    const QImage image = panel->grab().toImage();
    // The corners hold no text: the gradient shows there.
    EXPECT_EQ(GreyColumn(image, 0, 0, 15), kTitleLevels15);
    EXPECT_EQ(GreyColumn(image, 299, 0, 15), kTitleLevels15);
    // Somewhere in the middle the black caption is drawn.
    bool dark = false;
    // Lightness below 100 marks a dark caption pixel. Only the middle columns are searched,
    // because the corners must show the plain gradient.
    for (int x = 100; x < 200 && !dark; ++x)
        for (int y = 0; y < 15 && !dark; ++y)
            dark = image.pixelColor(x, y).lightness() < 100;
    EXPECT_TRUE(dark);
}

TEST(TitlePanelTest, CustomDrawWithoutHandlerPaintsNothingOfItsOwn) {
    TQMCustomizeBevel bevel;
    bevel.resize(15, 40);
    bevel.SetCustomDraw(true);
    QImage image = Blank(15, 40);
    // The bevel is rendered onto a prefilled image. If the centre keeps kUntouched, the bevel
    // painted nothing there while custom draw was on.
    bevel.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(image.pixel(7, 20), kUntouched);
}

// One parameter case: a preset path and the text expected after cutting it.
struct TQMCutCase {
    const char16_t* Preset;
    const char16_t* Cut;
};

// gtest calls this to print a failing case; only the preset is shown.
void PrintTo(const TQMCutCase& Case, std::ostream* Out) {
    *Out << '"' << QString::fromUtf16(Case.Preset).toStdString() << '"';
}

class CutToFileNamePartTest : public ::testing::TestWithParam<TQMCutCase> {};

TEST_P(CutToFileNamePartTest, KeepsWhatFollowsTheLastBackslashOrColon) {
    EXPECT_EQ(CutToFileNamePart(QString::fromUtf16(GetParam().Preset)), QString::fromUtf16(GetParam().Cut));
}

// Cases: a drive and backslashes are cut; an empty preset stays empty; a bare name stays as it is;
// forward slashes are not cut, so only the drive goes; a UNC path is cut at its last backslash; a
// trailing backslash leaves nothing.
INSTANTIATE_TEST_SUITE_P(Presets, CutToFileNamePartTest,
                         ::testing::Values(TQMCutCase{u"C:\\Projects\\German.qlp", u"German.qlp"},
                                           TQMCutCase{u"D:German.qlp", u"German.qlp"}, TQMCutCase{u"", u""},
                                           TQMCutCase{u"German.qlp", u"German.qlp"},
                                           TQMCutCase{u"C:/Projects/German.qlp", u"/Projects/German.qlp"},
                                           TQMCutCase{u"\\\\server\\share\\x.qlp", u"x.qlp"},
                                           TQMCutCase{u"C:\\Projects\\", u""}));

TEST(FileDialogTest, PrepareForShowOffersTheBareNameOfTheLastChoice) {
    TQMOpenDialog dialog(QStringLiteral("Open"), QStringLiteral("Project (*.qlp)"), QStringLiteral("qlp"));
    // With no name set, PrepareForShow leaves the name empty.
    dialog.PrepareForShow();
    EXPECT_EQ(dialog.FileName(), QString());
    dialog.SetFileName(QStringLiteral("C:\\Work\\french.qlp"));
    dialog.PrepareForShow();
    EXPECT_EQ(dialog.FileName(), QStringLiteral("french.qlp"));
#ifndef Q_OS_WIN
    // A slash path is cut to its bare name here as well, although CutToFileNamePart keeps slash
    // paths whole.
    dialog.SetFileName(QStringLiteral("/home/translator/work/french.qlp"));
    dialog.PrepareForShow();
    EXPECT_EQ(dialog.FileName(), QStringLiteral("french.qlp"));
#endif
}
