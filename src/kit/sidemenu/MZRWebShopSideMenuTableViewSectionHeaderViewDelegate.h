#pragma once

class MZRWebShopSideMenuTableViewSectionHeaderView;

// Told when the user tapped an enabled side-menu section header; the header has
// already flipped its open state, which the delegate reads from it.
class MZRWebShopSideMenuTableViewSectionHeaderViewDelegate {
public:
    virtual ~MZRWebShopSideMenuTableViewSectionHeaderViewDelegate() = default;
    virtual void sectionHeaderViewTapped(MZRWebShopSideMenuTableViewSectionHeaderView& header) = 0;
};
