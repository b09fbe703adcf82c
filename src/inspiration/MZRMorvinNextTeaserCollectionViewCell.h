#pragma once

#include "ui/CollectionViewCell.h"

namespace platform::ui {
class Button;
class Label;
class SearchBar;
} // namespace platform::ui

// The inspiration page's teaser of the linked-works graph: expanded, a search field with
// its button and the scanner and help buttons; collapsed, a slim bar. The page fills the
// field, wires the buttons and sizes the cell; the cell only shows its state.
class MZRMorvinNextTeaserCollectionViewCell : public platform::ui::CollectionViewCell {
    Q_OBJECT

public:
    static constexpr double kCollapsedHeight = 64;
    static constexpr double kExpandedHeight = 172;

    explicit MZRMorvinNextTeaserCollectionViewCell(const QRectF& frame = QRectF());

    platform::ui::View* expandedView() const { return m_expandedView; }
    platform::ui::View* collapsedView() const { return m_collapsedView; }
    platform::ui::Button* actionButton() const { return m_actionButton; }
    platform::ui::View* searchBarContainer() const { return m_searchBarContainer; }
    platform::ui::SearchBar* searchBar() const { return m_searchBar; }
    platform::ui::Button* collapseButton() const { return m_collapseButton; }
    platform::ui::Button* scannerButton() const { return m_scannerButton; }
    platform::ui::Button* helpButton() const { return m_helpButton; }

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

protected:
    void layoutSubviews() override;

private:
    platform::ui::View* m_expandedView = nullptr;
    platform::ui::View* m_collapsedView = nullptr;
    platform::ui::Label* m_titleLabel = nullptr;
    platform::ui::Label* m_collapsedTitleLabel = nullptr;
    platform::ui::Label* m_textLabel = nullptr;
    platform::ui::Button* m_actionButton = nullptr;
    platform::ui::View* m_searchBarContainer = nullptr;
    platform::ui::SearchBar* m_searchBar = nullptr;
    platform::ui::Button* m_collapseButton = nullptr;
    platform::ui::Button* m_scannerButton = nullptr;
    platform::ui::Button* m_helpButton = nullptr;
    bool m_collapsed = false;
};
