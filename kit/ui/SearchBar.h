#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/View.h"

namespace kit {

class SearchBar;

// What a search bar tells about the user's editing.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual void textDidChange(SearchBar& searchBar, const std::string& searchText)
    {
        (void)searchBar;
        (void)searchText;
    }
    virtual void searchBarTextDidBeginEditing(SearchBar& searchBar) { (void)searchBar; }
    virtual void searchBarCancelButtonClicked(SearchBar& searchBar) { (void)searchBar; }
};

// A search field with its bar and an optional cancel button at the trailing side. In a right-to-left bar
// the field's text and placeholder read right to left and the cancel button sits at the left.
class SearchBar : public View {
public:
    struct Appearance {
        std::optional<Color> tintColor;
        std::optional<Color> barTintColor;
        void setTintColor(std::optional<Color> color) { tintColor = color; }
        void setBarTintColor(std::optional<Color> color) { barTintColor = color; }
    };
    static Appearance& appearance();

    SearchBar();
    explicit SearchBar(const Rect& frame);
    ~SearchBar() override;

    // The field's text: empty for an empty field, as the platform answers.
    std::optional<std::string> text() const;
    // Sets the text as code does: the delegate is not told. None empties the field.
    void setText(std::optional<std::string> text);
    // Makes text() answer none until the text next changes, as a bar that was never given text may.
    void setTextAbsentForTesting();
    const std::optional<std::string>& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::optional<std::string> placeholder);

    bool showsCancelButton() const { return m_showsCancelButton; }
    void setShowsCancelButton(bool shows);
    void setShowsCancelButton(bool shows, bool animated);
    const std::string& cancelButtonTitle() const { return m_cancelButtonTitle; }
    // Key-value setting of the few keys the bar has: "_cancelButtonText" is the cancel button's title. Other
    // keys are logged and ignored.
    void setValue(const std::string& value, const std::string& key);

    // The bar's own colour, else the appearance proxy's, else the platform's grey.
    Color barTintColor() const;
    void setBarTintColor(std::optional<Color> color);
    // The view's own (or inherited) tint, else the appearance proxy's: the cancel button and the cursor.
    std::optional<Color> tintColor() const;

    // Non-owning.
    SearchBarDelegate* delegate() const { return m_delegate; }
    void setDelegate(SearchBarDelegate* delegate) { m_delegate = delegate; }

    // Whether the field is being edited (the platform's first responder).
    bool isEditing() const { return m_editing; }
    void resignFirstResponder();

    // User actions. Typing into a field that is not being edited begins editing first, as a tap on it does.
    void beginEditing();
    // Appends the text: one change.
    void typeText(const std::string& text);
    // Replaces the whole text: one change (none when the text stays the same).
    void replaceText(const std::string& text);
    // The field's clear button: one change when there was text.
    void clearText();
    // Does nothing while the button is hidden.
    void tapCancelButton();

    void layoutSubviews() override;

    // kit-internal: the search controller that owns the bar hears of its events before the delegate.
    void setControllerDelegate(SearchBarDelegate* delegate) { m_controllerDelegate = delegate; }

protected:
    void applyStyle() override;

private:
    class Field;
    void userChangedText(const std::string& text);
    void textChangedByUser();
    void fieldFocused();
    void fieldLostFocus(bool windowChange);
    std::string fieldText() const;

    Field* m_field = nullptr;          // child widget of the bar's widget
    QWidget* m_cancelButton = nullptr; // child widget of the bar's widget
    std::optional<std::string> m_placeholder;
    std::string m_cancelButtonTitle = "Cancel";
    std::optional<Color> m_barTintColor;
    SearchBarDelegate* m_delegate = nullptr;
    SearchBarDelegate* m_controllerDelegate = nullptr;
    bool m_showsCancelButton = false;
    bool m_textAbsent = false;
    bool m_editing = false;
};

} // namespace kit
