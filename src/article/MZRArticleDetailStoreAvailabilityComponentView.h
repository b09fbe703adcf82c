#pragma once

#include "MZRArticleDetailComponentView.h"

#include "ui/Color.h"

#include <memory>

class MZRStoreAvailabilityStateView;
class MZRStoreInfo;

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// Whether the article can be had in the user's store: the store picked a while ago in the
// store picker, else the main store. Every check asks the backend and shows the answer in
// the availability row; without any store only a hint to choose one shows. Its button
// opens the store picker through the page.
class MZRArticleDetailStoreAvailabilityComponentView : public MZRArticleDetailComponentView {
    Q_OBJECT

public:
    static constexpr double kVerticalSpacing1 = 6;
    static constexpr double kVerticalSpacing2 = 6;
    static constexpr double kVerticalSpacing3 = 4;

    explicit MZRArticleDetailStoreAvailabilityComponentView(const QRectF& frame = QRectF());
    ~MZRArticleDetailStoreAvailabilityComponentView() override;

    // Checks unless the page has hidden the component.
    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;
    // Checks the article in the selected store; returns at once, the answer comes later.
    // Runs whether or not the component is hidden.
    void updateAvailabilityInfo();

    platform::ui::Label* storeAvailabilityLabel() const { return m_storeAvailabilityLabel; }
    platform::ui::Button* actionButton() const { return m_actionButton; }
    platform::ui::Label* selectedStoreLabel() const { return m_selectedStoreLabel; }
    platform::ui::View* storeAvailabilityViewContainer() const { return m_storeAvailabilityViewContainer; }
    platform::ui::Label* checkAvailabilityLabel() const { return m_checkAvailabilityLabel; }
    MZRStoreAvailabilityStateView* storeAvailabilityStateView() const { return m_storeAvailabilityStateView; }
    platform::ui::LayoutConstraint* verticalSpacingConstraint1() const { return m_verticalSpacingConstraint1; }
    platform::ui::LayoutConstraint* verticalSpacingConstraint2() const { return m_verticalSpacingConstraint2; }
    platform::ui::LayoutConstraint* verticalSpacingConstraint3() const { return m_verticalSpacingConstraint3; }
    // The store of the last check; none when there was none.
    const std::shared_ptr<MZRStoreInfo>& selectedStore() const { return m_selectedStore; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    struct Rows;
    Rows rowsForWidth(double width) const;
    // True when a line was shown or hidden.
    bool showStoreLines(bool shown);
    void contentChanged();

    platform::ui::Label* m_storeAvailabilityLabel = nullptr;
    platform::ui::Button* m_actionButton = nullptr;
    platform::ui::Label* m_selectedStoreLabel = nullptr;
    platform::ui::View* m_storeAvailabilityViewContainer = nullptr;
    platform::ui::Label* m_checkAvailabilityLabel = nullptr;
    MZRStoreAvailabilityStateView* m_storeAvailabilityStateView = nullptr;
    platform::ui::LayoutConstraint* m_verticalSpacingConstraint1 = nullptr;
    platform::ui::LayoutConstraint* m_verticalSpacingConstraint2 = nullptr;
    platform::ui::LayoutConstraint* m_verticalSpacingConstraint3 = nullptr;
    double m_originalVerticalSpacing1 = 0;
    double m_originalVerticalSpacing2 = 0;
    double m_originalVerticalSpacing3 = 0;
    std::shared_ptr<MZRStoreInfo> m_selectedStore;
    // The number of the last check asked: an older one answering later is not shown.
    quint64 m_availabilityCheck = 0;
    // The store name's colour as laid out; a failed check greys it.
    platform::ui::Color m_selectedStoreTextColor;
};
