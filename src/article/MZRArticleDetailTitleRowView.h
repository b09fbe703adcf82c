#pragma once

#include "MZRArticleDetailTitleComponentView.h"

#include "ui/Button.h"
#include "ui/LayoutConstraint.h"
#include "ui/View.h"

// The title component with the button of the linked-works graph at its right; the
// button collapses horizontally (width and the spacing in front of it) when the article
// has no linked works.
class MZRArticleDetailTitleRowView : public platform::ui::View {
    Q_OBJECT

public:
    static constexpr double kGraphButtonWidth = 44;
    static constexpr double kGraphButtonSpacing = 10;

    explicit MZRArticleDetailTitleRowView(const QRectF& frame = QRectF());

    MZRArticleDetailTitleComponentView* titleComponentView() const { return m_titleComponentView; }
    platform::ui::Button* nextGraphButton() const { return m_nextGraphButton; }
    platform::ui::LayoutConstraint* nextGraphButtonWidth() const { return m_nextGraphButtonWidth; }
    platform::ui::LayoutConstraint* nextGraphButtonHorizontalSpacing() const { return m_nextGraphButtonHorizontalSpacing; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    double titleWidth(double width) const;

    MZRArticleDetailTitleComponentView* m_titleComponentView = nullptr;
    platform::ui::Button* m_nextGraphButton = nullptr;
    platform::ui::LayoutConstraint* m_nextGraphButtonWidth = nullptr;
    platform::ui::LayoutConstraint* m_nextGraphButtonHorizontalSpacing = nullptr;
};
