#pragma once

class MZRFooterView;

// Told when the footer's load-more button is pressed.
class MZRFooterViewDelegate {
public:
    virtual ~MZRFooterViewDelegate() = default;
    virtual void didLoadMoreButtonInFooterView(MZRFooterView& footerView) = 0;
};
