#pragma once

#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/View.h"

class QLineEdit;

namespace platform::ui {

class SearchBar;

// Every answer has a default, so a delegate overrides only what it cares about.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    // Asked before the field takes the keyboard (a tap, the tab key, code); false keeps it
    // from editing, and the delegate does instead whatever a tap should do.
    virtual bool searchBarShouldBeginEditing(SearchBar& /*searchBar*/) { return true; }
    virtual void searchBarTextDidChange(SearchBar& /*searchBar*/, const QString& /*text*/) {}
    virtual void searchBarSearchButtonClicked(SearchBar& /*searchBar*/) {}
    // The field took the keyboard (focus in) and gave it up (focus out); on a desktop the
    // focus stands for the on-screen keyboard.
    virtual void searchBarTextDidBeginEditing(SearchBar& /*searchBar*/) {}
    virtual void searchBarTextDidEndEditing(SearchBar& /*searchBar*/) {}
    // Escape while editing.
    virtual void searchBarCancelButtonClicked(SearchBar& /*searchBar*/) {}
};

// A rounded search field that fills its bounds: the text, a placeholder shown while it
// is empty. Disabled, it is greyed to alpha 0.75 and ignores touches.
class SearchBar : public View {
    Q_OBJECT

public:
    static constexpr double kDisabledAlpha = 0.75;

    explicit SearchBar(const QRectF& frame = QRectF());
    ~SearchBar() override;

    QString text() const;
    // Tells no one.
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);

    // Not owned; clear it before the delegate goes.
    SearchBarDelegate* delegate() const { return m_delegate; }
    void setDelegate(SearchBarDelegate* delegate) { m_delegate = delegate; }

    // The rounded field behind the text; white by default.
    Color searchFieldBackgroundColor() const { return m_fieldColor; }
    void setSearchFieldBackgroundColor(const Color& color);
    // The magnifier at the start of the field (appearance::kSearchFieldIconKey); none by
    // default, and the text starts at the field's edge.
    Image searchFieldIcon() const { return m_icon; }
    void setSearchFieldIcon(const Image& icon);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Whether the field edits at the moment.
    bool isEditing() const;
    // Asks the delegate first; false when it refused.
    bool becomeFirstResponder();
    void resignFirstResponder();

    // The line edit inside, for tests that type or click into it.
    QLineEdit* lineEdit() const;

protected:
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;
    // Also understands appearance::kSearchFieldIconKey, and kBackgroundImageKey, which
    // changes nothing: the bar draws no background of its own.
    bool applyAppearanceValue(const QString& key, const QVariant& value) override;
    // The field takes what is set for a TextField inside the bar (font, text colour,
    // background colour, clear button), the placeholder what is set for a Label there
    // (its colour: the field draws both in one font).
    void didApplyAppearance() override;

private:
    class Field;
    bool shouldBeginEditing();

    void didBeginEditing();
    void didEndEditing();
    void cancelPressed();

    Field* m_lineEdit = nullptr;
    SearchBarDelegate* m_delegate = nullptr;
    bool m_enabled = true;
    Color m_fieldColor = Color::fromWhite(1);
    Font m_fieldFont = Font::systemFontOfSize(15);
    bool m_fieldColorSetInCode = false;
    Image m_icon;
};

} // namespace platform::ui
