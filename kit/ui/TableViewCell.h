#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/View.h"

namespace kit {

class Label;
class TableView;

// The platform's cell styles: where the labels go and which of them exist.
enum class TableViewCellStyle : int { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
// The platform's accessory marks at the trailing edge, and the selection highlights.
enum class TableViewCellAccessoryType : int {
    None = 0,
    DisclosureIndicator = 1,
    DetailDisclosureButton = 2,
    Checkmark = 3
};
enum class TableViewCellSelectionStyle : int { None = 0, Blue = 1, Gray = 2, Default = 3 };

// One row of a table view: a text label, a detail label in the styles that have one, a separator at the
// bottom, and a view shown behind the labels while the row is selected. Labels are laid out from the
// leading edge, so a right-to-left cell starts them at the right; each label's text keeps its own
// direction (from its first strong character) while its alignment is the cell's natural side.
class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
        std::optional<std::string> reuseIdentifier = std::nullopt);
    ~TableViewCell() override;

    TableViewCellStyle style() const { return m_style; }
    // The queue a table puts the cell in when its row leaves the screen; a cell without one is not reused.
    const std::optional<std::string>& reuseIdentifier() const { return m_reuseIdentifier; }

    // Never null.
    Label* textLabel() const { return m_textLabel; }
    // Null in the default style.
    Label* detailTextLabel() const { return m_detailTextLabel; }

    // Shown behind the labels while the cell is selected; without one, a selected cell turns light grey.
    View* selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(std::unique_ptr<View> view);

    // The mark at the trailing edge (a chevron pointing away from the leading edge, or a check mark); the
    // labels leave room for it.
    TableViewCellAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // None: a selected cell looks as an unselected one.
    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    // Whether the cell shows its selection now.
    bool isHighlightedForSelection() const
    {
        return m_selected && m_selectionStyle != TableViewCellSelectionStyle::None;
    }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, bool animated = false);

    // Called before the table hands the cell out again; the base clears the selection.
    virtual void prepareForReuse();

    void layoutSubviews() override;

protected:
    void applyStyle() override;

private:
    friend class TableView;
    // The table's separator colour; a clear colour hides the separator.
    void setSeparatorColor(const Color& color);
    void placeSeparator();
    void placeAccessory(bool rightToLeft);

    TableViewCellStyle m_style;
    std::optional<std::string> m_reuseIdentifier;
    Label* m_textLabel = nullptr;
    Label* m_detailTextLabel = nullptr;
    View* m_selectedBackgroundView = nullptr;
    QWidget* m_separator = nullptr; // drawn by the cell's widget, not a view of its own
    Color m_separatorColor;
    bool m_selected = false;
    TableViewCellAccessoryType m_accessoryType = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
    QWidget* m_accessory = nullptr; // a label drawn by the cell's widget
    TableView* m_table = nullptr;   // the table that made the cell and owns it
};

} // namespace kit
