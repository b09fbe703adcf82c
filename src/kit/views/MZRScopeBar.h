#pragma once

#include "foundation/MutableOrderedDictionary.h"
#include "ui/Image.h"
#include "ui/View.h"

#include <QVariant>

namespace platform::ui {
class ScrollView;
}

class MZRScopeBarDelegate;
class MZRScopeButton;

// The scope identifier of the layout-mode button, which sits at the right end of the bar.
inline const QString kMZRScopeLayout = QStringLiteral("layout");

// The 44-point bar above an article list on the phone: a row of scope buttons, each
// a title that opens a choice or an image, scrolling sideways when they are wider
// than the bar. View tree: bar -> background view -> scroll view -> buttons.
class MZRScopeBar : public platform::ui::View {
    Q_OBJECT

public:
    // Scope identifier -> title (QString) or platform::ui::Image, in display order.
    using Scopes = platform::OrderedDictionary<QString, QVariant>;
    using ScopeButtons = platform::MutableOrderedDictionary<QString, MZRScopeButton*>;

    static constexpr double kHeight = 44;

    explicit MZRScopeBar(const QRectF& frame = QRectF());
    // A 340 x 44 bar with its buttons made.
    explicit MZRScopeBar(const Scopes& scopes);

    MZRScopeBarDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRScopeBarDelegate* delegate) { m_delegate = delegate; }

    const Scopes& scopes() const { return m_scopes; }
    // Replaces every button (titles, images and states set since are lost).
    void setScopes(const Scopes& scopes);
    // The buttons made from the scopes, in the same order; a value that is neither a
    // string nor an image has none.
    const ScopeButtons& scopeButtons() const { return m_scopeButtons; }
    MZRScopeButton* scopeButton(const QString& identifier) const
    {
        return m_scopeButtons.objectForKey(identifier).value_or(nullptr);
    }

    platform::ui::ScrollView* contentScrollView() const { return m_contentScrollView; }
    platform::ui::View* backgroundView() const { return m_backgroundView; }

    void setup();
    void layoutSubviews() override;
    void layoutButtons();

    // A null title or image changes nothing; animated, the buttons move to their new
    // widths over 0.2 s and a new title shows once they are there.
    void setTitle(const QString& title, const QString& identifier, bool animated);
    void setImage(const platform::ui::Image& image, const QString& identifier, bool animated);
    // An identifier without a button does nothing.
    void setSelectedForScope(bool selected, const QString& identifier);
    void setEnabledForScope(bool enabled, const QString& identifier);
    void deselectAll();

    void barButtonTapAction(MZRScopeButton* button);

private:
    void commonInit();

    MZRScopeBarDelegate* m_delegate = nullptr;
    Scopes m_scopes;
    ScopeButtons m_scopeButtons;
    platform::ui::View* m_backgroundView = nullptr;
    platform::ui::ScrollView* m_contentScrollView = nullptr;
};
