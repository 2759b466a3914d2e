// The font table's pairs: in one line of English and Kurdish, the Latin letters and the Arabic letters are
// drawn by faces of one design family, of the same weight and size, so the line reads as one.
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QWidget>

#include <vector>

#include <gtest/gtest.h>

namespace {

// The face that draws each script of a line in a widget's font: family, weight and pixel size.
struct Face {
    QString family;
    int weight = 0;
    double pixelSize = 0;
};
// The faces that draw the given part of a line laid out as one in the font.
std::vector<Face> facesOf(const QFont& font, const QString& line, int from, int length)
{
    QTextLayout layout(line, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<Face> faces;
    for (const QGlyphRun& run : layout.glyphRuns(from, length)) {
        QRawFont raw = run.rawFont();
        faces.push_back({ raw.familyName(), raw.weight(), raw.pixelSize() });
    }
    return faces;
}

TEST(FontPairingTest, EachKurdishFaceHasTheLatinFaceOfItsDesignWeightAndSize)
{
    struct Case {
        const char* name;
        std::shared_ptr<kit::Font> font;
        const char* arabicFamily;
        const char* latinFamily;
        bool bold;
    };
    const Case cases[] = {
        { "Kailasa", kit::Font::fontWithName("Kailasa", 17), "Noto Naskh Arabic", "Noto Serif", false },
        { "KailasaBold", kit::Font::fontWithName("Kailasa-Bold", 20), "Noto Naskh Arabic", "Noto Serif", true },
        { "System", kit::Font::systemFontOfSize(15), "Noto Sans Arabic", "Noto Sans", false },
        { "SystemBold", kit::Font::boldSystemFontOfSize(17), "Noto Sans Arabic", "Noto Sans", true },
    };
    // The definition screen's term line: the English term, " - " and the Kurdish term.
    const QString line = QStringLiteral("Proton - \u067e\u0631\u06c6\u062a\u06c6\u0646");
    for (const Case& c : cases) {
        ASSERT_NE(c.font, nullptr) << c.name;
        kit::Label label;
        label.setFont(c.font);
        label.setText(line.toStdString());
        QFont drawn = label.widget()->font();
        // "Proton" is the line's first six characters, the Kurdish term its last six.
        std::vector<Face> latin = facesOf(drawn, line, 0, 6);
        std::vector<Face> arabic = facesOf(drawn, line, int(line.size()) - 6, 6);
        ASSERT_EQ(latin.size(), 1u) << c.name;
        ASSERT_EQ(arabic.size(), 1u) << c.name;
        EXPECT_EQ(latin[0].family.toStdString(), c.latinFamily) << c.name;
        EXPECT_EQ(arabic[0].family.toStdString(), c.arabicFamily) << c.name;
        // One weight and one size for both halves.
        EXPECT_EQ(latin[0].weight, arabic[0].weight) << c.name;
        EXPECT_EQ(latin[0].weight >= QFont::Bold, c.bold) << c.name;
        EXPECT_EQ(latin[0].pixelSize, arabic[0].pixelSize) << c.name;
        EXPECT_EQ(latin[0].pixelSize, c.font->pointSize()) << c.name;
    }
}

} // namespace
