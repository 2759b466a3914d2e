// Scrolling as on a phone, through the mouse and the wheel on shown widgets: no desktop scroll bar, a thin
// indicator at the trailing edge while the content moves, a drag that moves the content, and a tap that still
// picks a row.
#include "kit/dispatch/MainQueue.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/TextView.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScroller>
#include <QWheelEvent>

#include <functional>

#include <gtest/gtest.h>

namespace {

using kit::IndexPath;

class Rows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    std::vector<long> selected;
    long numberOfRowsInSection(kit::TableView&, long) override { return 60; }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& table, const IndexPath& indexPath) override
    {
        kit::TableViewCell* cell = table.dequeueReusableCellWithIdentifier("Cell", indexPath);
        cell->textLabel()->setText("row " + std::to_string(indexPath.row));
        return cell;
    }
    void didSelectRowAtIndexPath(kit::TableView&, const IndexPath& indexPath) override
    {
        selected.push_back(indexPath.row);
    }
};

// Sends a mouse event to a widget at a point of the widget, as the window system delivers it: with the time
// of the event in milliseconds.
void mouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons, quint64 time = 1)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    event.setTimestamp(time);
    QApplication::sendEvent(widget, &event);
}

// A drag from a point of a widget straight up by a distance, at a steady hand's speed: the content follows
// the mouse (the scroller moves it on its next frame), then the mouse holds still and lets go.
void dragUp(QWidget* widget, QAbstractScrollArea* area, QPointF from, double distance)
{
    int before = area->verticalScrollBar()->value();
    quint64 time = 1000;
    mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, time);
    for (double moved = 10; moved <= distance; moved += 10)
        mouse(widget, QEvent::MouseMove, from - QPointF(0, moved), Qt::LeftButton, time += 16);
    testing_support::pumpUntil([&] { return area->verticalScrollBar()->value() > before; });
    QPointF end = from - QPointF(0, distance);
    mouse(widget, QEvent::MouseMove, end, Qt::LeftButton, time += 300);
    mouse(widget, QEvent::MouseButtonRelease, end, Qt::NoButton, time += 300);
    QScroller* scroller = QScroller::scroller(area->viewport());
    testing_support::pumpUntil([&] { return scroller->state() == QScroller::Inactive; });
}

void wheelDown(QWidget* widget)
{
    QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

QWidget* indicatorOf(QAbstractScrollArea* area)
{
    return area->findChild<QWidget*>(QStringLiteral("kitScrollIndicator"), Qt::FindDirectChildrenOnly);
}

struct TouchScrollingTest : testing::Test {
    kit::Window window { kit::Rect::make(0, 0, 320, 440) };
    Rows rows;

    void SetUp() override { kit::MainQueue::main().useManualClock(); }
    void TearDown() override
    {
        kit::View::appearance() = {};
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    // A shown scroll view with content four times its height: a table of rows or a long text.
    QAbstractScrollArea* show(const std::string& kind)
    {
        if (kind == "table") {
            auto table = std::make_unique<kit::TableView>(kit::Rect::make(0, 0, 320, 440));
            table->registerPrototype("Cell", kit::TableViewCellStyle::Default);
            table->setDataSource(&rows);
            table->setDelegate(&rows);
            scrolled = window.rootView()->addSubview(std::move(table));
        } else {
            auto text = std::make_unique<kit::TextView>(kit::Rect::make(0, 0, 320, 440));
            std::string lines;
            for (int i = 0; i < 120; ++i)
                lines += "\u067e\u0631\u06c6\u062a\u06c6\u0646 " + std::to_string(i) + "\n";
            text->setText(lines);
            scrolled = window.rootView()->addSubview(std::move(text));
        }
        window.makeKeyAndVisible();
        testing_support::pumpEvents();
        return static_cast<QAbstractScrollArea*>(scrolled->widget());
    }
    kit::View* scrolled = nullptr;
};

TEST_F(TouchScrollingTest, AThinIndicatorShowsAtTheTrailingEdgeWhileTheContentMovesAndNoScrollBarEver)
{
    struct Case {
        const char* name;
        const char* kind;
        kit::SemanticContentAttribute direction;
        bool indicatorAtLeft;
    };
    const Case cases[] = {
        { "TableRightToLeft", "table", kit::SemanticContentAttribute::ForceRightToLeft, true },
        { "TableLeftToRight", "table", kit::SemanticContentAttribute::ForceLeftToRight, false },
        { "TextRightToLeft", "text", kit::SemanticContentAttribute::ForceRightToLeft, true },
    };
    for (const Case& c : cases) {
        kit::View::appearance().setSemanticContentAttribute(c.direction);
        QAbstractScrollArea* area = show(c.kind);
        // No desktop scroll bar: none is shown, and the content takes the whole width.
        for (QScrollBar* bar : area->findChildren<QScrollBar*>())
            EXPECT_FALSE(bar->isVisible()) << c.name;
        EXPECT_EQ(area->viewport()->width(), 320) << c.name;
        QWidget* indicator = indicatorOf(area);
        ASSERT_NE(indicator, nullptr) << c.name;
        EXPECT_FALSE(indicator->isVisible()) << c.name;

        // The program moving the content shows nothing, as on the platform.
        area->verticalScrollBar()->setValue(40);
        EXPECT_FALSE(indicator->isVisible()) << c.name;

        // The wheel moves the content and shows the indicator: thin, at the trailing edge, as long as the
        // visible part is of the whole.
        int before = area->verticalScrollBar()->value();
        wheelDown(area->viewport());
        EXPECT_GT(area->verticalScrollBar()->value(), before) << c.name;
        ASSERT_TRUE(indicator->isVisible()) << c.name;
        EXPECT_LE(indicator->width(), 3) << c.name;
        EXPECT_LT(indicator->height(), 440 / 2) << c.name;
        if (c.indicatorAtLeft)
            EXPECT_LE(indicator->geometry().left(), 4) << c.name;
        else
            EXPECT_GE(indicator->geometry().right(), 320 - 4) << c.name;

        // It fades once the content has been still for half a second.
        kit::MainQueue::main().advance(0.4);
        EXPECT_TRUE(indicator->isVisible()) << c.name;
        kit::MainQueue::main().advance(0.2);
        EXPECT_FALSE(indicator->isVisible()) << c.name;
        window.rootView()->subviews().front()->removeFromSuperview();
    }
}

TEST_F(TouchScrollingTest, ADragMovesTheContentAndATapStillPicksARow)
{
    QAbstractScrollArea* area = show("table");
    auto* table = static_cast<kit::TableView*>(scrolled);
    kit::TableViewCell* third = table->cellForRowAtIndexPath({ 0, 3 });
    ASSERT_NE(third, nullptr);
    QWidget* label = third->textLabel()->widget();

    // A drag that starts on a row moves the rows with the mouse and picks nothing.
    dragUp(label, area, QPointF(20, 5), 150);
    EXPECT_GT(table->contentOffset().y, 60);
    EXPECT_TRUE(rows.selected.empty());
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    EXPECT_TRUE(indicatorOf(area)->isVisible());

    // A press and release in one place is a tap on the row under it.
    auto visible = table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    IndexPath target = visible[visible.size() / 2];
    kit::TableViewCell* cell = table->cellForRowAtIndexPath(target);
    ASSERT_NE(cell, nullptr);
    QWidget* cellLabel = cell->textLabel()->widget();
    mouse(cellLabel, QEvent::MouseButtonPress, QPointF(10, 5), Qt::LeftButton);
    mouse(cellLabel, QEvent::MouseButtonRelease, QPointF(10, 5), Qt::NoButton);
    EXPECT_EQ(rows.selected, std::vector<long> { target.row });

    // A small wobble while pressing is still a tap.
    IndexPath other = visible.front();
    QWidget* otherLabel = table->cellForRowAtIndexPath(other)->textLabel()->widget();
    mouse(otherLabel, QEvent::MouseButtonPress, QPointF(10, 5), Qt::LeftButton);
    mouse(otherLabel, QEvent::MouseMove, QPointF(12, 6), Qt::LeftButton);
    mouse(otherLabel, QEvent::MouseButtonRelease, QPointF(12, 6), Qt::NoButton);
    EXPECT_EQ(rows.selected, (std::vector<long> { target.row, other.row }));
}

TEST_F(TouchScrollingTest, ADragScrollsALongText)
{
    QAbstractScrollArea* area = show("text");
    dragUp(area->viewport(), area, QPointF(160, 300), 200);
    EXPECT_GT(area->verticalScrollBar()->value(), 100);
}

} // namespace
