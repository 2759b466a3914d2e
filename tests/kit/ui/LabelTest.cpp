// A one-line label shrinks its text to fit down to a readable floor, and truncates the tail of what still
// does not fit.
#include "kit/ui/Label.h"
#include "kit/ui/Font.h"
#include "tests/support/TruncatedText.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QString>

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// At a fifth of its natural width and half its size, roughly two fifths of these 74 characters
// fit, so a truncated line still keeps well over the few characters the test asks for.
const std::string latinLine = "Deoxyribonucleic acid - the molecule that carries the genetic instructions";
// "ترشی ناوکی ئۆکسجین لێسەندراو - گەردیلەی هەڵگری ڕێنماییە بۆماوەییەکان"
const std::string kurdishLine
    = "\xd8\xaa\xd8\xb1\xd8\xb4\xdb\x8c \xd9\x86\xd8\xa7\xd9\x88\xda\xa9\xdb\x8c "
      "\xd8\xa6\xdb\x86\xda\xa9\xd8\xb3\xd8\xac\xdb\x8c\xd9\x86 "
      "\xd9\x84\xdb\x8e\xd8\xb3\xdb\x95\xd9\x86\xd8\xaf\xd8\xb1\xd8\xa7\xd9\x88 - "
      "\xda\xaf\xdb\x95\xd8\xb1\xd8\xaf\xdb\x8c\xd9\x84\xdb\x95\xdb\x8c "
      "\xd9\x87\xdb\x95\xda\xb5\xda\xaf\xd8\xb1\xdb\x8c "
      "\xda\x95\xdb\x8e\xd9\x86\xd9\x85\xd8\xa7\xdb\x8c\xdb\x8c\xdb\x95 "
      "\xd8\xa8\xdb\x86\xd9\x85\xd8\xa7\xd9\x88\xdb\x95\xdb\x8c\xdb\x8c\xdb\x95\xda\xa9\xd8\xa7\xd9\x86";

// One row of the fitting test. The width is a fraction of the measured text rather than a number
// of pixels, so a row means the same whatever font the machine supplies.
struct LabelCase {
    const char* name;
    std::string text;
    double pointSize;
    double minimumScaleFactor;
    bool adjusts;
    // 1 also turns on the check that the drawn line fits the width; 0, used by the last row,
    // leaves that check out, because wrapped text has no single line to measure.
    int lines;
    double widthFraction; // the label's width as a part of the text's width at the font's size
    bool rightToLeft;
    double expectedFloor; // the smallest size the text may be drawn at
    bool truncated;
};

// gtest prints a failing parameter through this operator; without it the struct would be dumped as
// raw bytes. It has to be in the namespace of LabelCase to be found.
std::ostream& operator<<(std::ostream& out, const LabelCase& row)
{
    return out << row.name;
}

// Gives the widget that paints, so that the tests compare what is on screen and not what the label
// was told. The cast is unchecked and holds as long as the label's widget is a QLabel.
QLabel* drawn(kit::Label& label)
{
    return static_cast<QLabel*>(label.widget());
}

class LabelFit : public ::testing::TestWithParam<LabelCase> { };

TEST_P(LabelFit, ShrinksToTheFloorThenTruncatesTheEnd)
{
    const LabelCase& row = GetParam();
    // Wide enough that nothing shrinks yet: the natural width has to be measured at the full font
    // size, before the frame is narrowed.
    kit::Label label(kit::Rect::make(0, 0, 100000, 40));
    if (row.rightToLeft)
        label.setSemanticContentAttribute(kit::SemanticContentAttribute::ForceRightToLeft);
    label.setFont(kit::Font::systemFontOfSize(row.pointSize));
    label.setText(row.text);
    label.setNumberOfLines(row.lines);
    label.setMinimumScaleFactor(row.minimumScaleFactor);
    label.setAdjustsFontSizeToFitWidth(row.adjusts);
    QString full = QString::fromStdString(row.text);
    double naturalWidth = QFontMetricsF(drawn(label)->font()).horizontalAdvance(full);
    // With a zero width every fraction below would be zero too, and the comparisons would say
    // nothing.
    ASSERT_GT(naturalWidth, 0);

    // Worked for 18 points: at 0.75 the text needs about 13.5, above the floor of 9, so it fits by
    // shrinking. At 0.2 it would need about 3.6, so it stops at 9 and is cut.
    double width = naturalWidth * row.widthFraction;
    label.setFrame(kit::Rect::make(0, 0, width, 40));

    // The comparison is exact. The rows expect 18 * 0.8 = 14.4 for a factor above one half, half
    // the size for 18 and 25 points with a smaller factor, and the unchanged 8 for the small font.
    EXPECT_EQ(label.smallestPointSize(), row.expectedFloor);
    EXPECT_GE(label.displayedPointSize(), row.expectedFloor);
    EXPECT_LE(label.displayedPointSize(), row.pointSize);
    QString shown = drawn(label)->text();
    if (!row.truncated) {
        EXPECT_EQ(shown, full);
        if (row.lines == 1) {
            EXPECT_LE(QFontMetricsF(drawn(label)->font()).horizontalAdvance(shown), width);
        }
        return;
    }
    // The row that does not adjust is cut without having to shrink first, so it is held just to
    // the range checked above.
    if (row.adjusts) {
        EXPECT_EQ(label.displayedPointSize(), row.expectedFloor) << "shrunk as far as the floor before cutting";
    }
    auto kept = testing_support::keptPartOfTruncatedLine(shown);
    ASSERT_TRUE(kept) << "an ellipsis ends the line: " << shown.toStdString();
    // QString keeps characters in reading order, so the prefix check serves the right-to-left row
    // as well: its start is drawn at the right.
    EXPECT_TRUE(full.startsWith(*kept)) << "the tail is cut, the start kept: " << shown.toStdString();
    EXPECT_GT(kept->size(), 4) << "the floor leaves a readable part of the line";
    EXPECT_LE(QFontMetricsF(drawn(label)->font()).horizontalAdvance(shown), width);
    EXPECT_EQ(label.text(), std::optional<std::string>(row.text)) << "the label's own text stays whole";
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelFit,
    ::testing::Values(LabelCase { "FitsAsItIs", latinLine, 18, 0, true, 1, 1.5, false, 9, false },
        LabelCase { "ShrinksToFit", latinLine, 18, 0, true, 1, 0.75, false, 9, false },
        LabelCase { "ZeroFactorStopsAtHalfTheSize", latinLine, 18, 0, true, 1, 0.2, false, 9, true },
        LabelCase { "ZeroFactorOnALargerFont", latinLine, 25, 0, true, 1, 0.2, false, 12.5, true },
        LabelCase { "FactorAboveTheFloor", latinLine, 18, 0.8, true, 1, 0.5, false, 14.4, true },
        LabelCase { "FactorBelowTheMinimumSize", latinLine, 18, 0.1, true, 1, 0.2, false, 9, true },
        LabelCase { "SmallFontIsNotShrunk", latinLine, 8, 0, true, 1, 0.5, false, 8, true },
        LabelCase { "NotAdjustingTruncates", latinLine, 18, 0, false, 1, 0.5, false, 9, true },
        LabelCase { "RightToLeftLineLosesItsEnd", kurdishLine, 18, 0, true, 1, 0.2, true, 9, true },
        LabelCase { "RightToLeftLineShrinksToFit", kurdishLine, 18, 0, true, 1, 0.75, true, 9, false },
        LabelCase { "SeveralLinesAreNotTruncated", latinLine, 18, 0, true, 0, 0.5, false, 9, false }),
    [](const ::testing::TestParamInfo<LabelCase>& row) { return std::string(row.param.name); });

// Guards against a shrunken size or a cut text being carried over from the previous text or frame.
TEST(Label, ShrinksAgainWhenItsTextOrWidthChanges)
{
    kit::Label label(kit::Rect::make(0, 0, 100000, 40));
    label.setFont(kit::Font::systemFontOfSize(18));
    label.setAdjustsFontSizeToFitWidth(true);
    label.setText(latinLine);
    double naturalWidth = QFontMetricsF(drawn(label)->font()).horizontalAdvance(QString::fromStdString(latinLine));
    // A tenth of the width would need 1.8 points, far below the floor, so the line is both shrunk
    // to 9 and cut.
    label.setFrame(kit::Rect::make(0, 0, naturalWidth * 0.1, 40));
    EXPECT_EQ(label.displayedPointSize(), 9);
    EXPECT_NE(drawn(label)->text().toStdString(), latinLine);
    // The frame stays narrow, but four letters take less than a tenth of the long line, so the
    // size has to climb back to 18.
    label.setText("Atom");
    EXPECT_EQ(label.displayedPointSize(), 18);
    EXPECT_EQ(drawn(label)->text(), QString("Atom"));
    // The long text meets the narrow frame first, and widening the frame afterwards must undo both
    // the shrinking and the cut.
    label.setText(latinLine);
    label.setFrame(kit::Rect::make(0, 0, naturalWidth * 2, 40));
    EXPECT_EQ(label.displayedPointSize(), 18);
    EXPECT_EQ(drawn(label)->text().toStdString(), latinLine);
}

} // namespace
