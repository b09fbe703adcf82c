#pragma once

#include "ui/View.h"

#include <memory>

class MZRStoreInfo;
class MZRStoreInfoView;
class MZRStoreLocatorHeaderViewDelegate;

namespace platform::ui {
class Button;
class ImageView;
class Label;
} // namespace platform::ui

// The top of the store locator: the user's main store with all its details, or, while
// there is none, a prompt to choose one. Whichever is hidden takes no room; the height
// follows the width (sizeThatFits).
class MZRStoreLocatorHeaderView : public platform::ui::View {
    Q_OBJECT

public:
    static MZRStoreLocatorHeaderView* headerView();
    MZRStoreLocatorHeaderView();

    // Not owned.
    MZRStoreLocatorHeaderViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRStoreLocatorHeaderViewDelegate* delegate) { m_delegate = delegate; }

    MZRStoreInfoView* mainStoreInfoView() const { return m_mainStoreInfoView; }
    platform::ui::View* storeInfoViewContainer() const { return m_storeInfoViewContainer; }
    platform::ui::View* mainStoreSelectorView() const { return m_mainStoreSelectorView; }
    platform::ui::Button* mainStoreSelectorButton() const { return m_mainStoreSelectorButton; }

    // The store goes to the store view; the header keeps none itself.
    void setMainStoreInfo(const std::shared_ptr<MZRStoreInfo>& store);
    void mainStoreSelectorAction(platform::ui::Button* sender);

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    double layoutForWidth(double width, bool apply) const;

    MZRStoreLocatorHeaderViewDelegate* m_delegate = nullptr;
    MZRStoreInfoView* m_mainStoreInfoView = nullptr;
    platform::ui::View* m_storeInfoViewContainer = nullptr;
    platform::ui::View* m_mainStoreSelectorView = nullptr;
    platform::ui::ImageView* m_selectorIcon = nullptr;
    platform::ui::Label* m_selectorLabel = nullptr;
    platform::ui::Button* m_mainStoreSelectorButton = nullptr;
    platform::ui::View* m_separator = nullptr;
};
