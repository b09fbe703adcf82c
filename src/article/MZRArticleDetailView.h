#pragma once

#include "MZRArticleDetailContentScrollView.h"

#include "ui/ColumnView.h"
#include "ui/View.h"

// The root view of the article page: the content scroll view over the whole page, the
// content container inside it that holds the column of components. The page's floating
// alerts lie over the top of it, as high as they are.
class MZRArticleDetailView : public platform::ui::View {
    Q_OBJECT

public:
    static constexpr double kSideMargin = 15;
    static constexpr double kBottomMargin = 20;

    explicit MZRArticleDetailView(const QRectF& frame = QRectF());

    MZRArticleDetailContentScrollView* contentScrollView() const { return m_contentScrollView; }
    platform::ui::View* contentContainerView() const { return m_contentContainerView; }
    platform::ui::ColumnView* leftContentView() const { return m_leftContentView; }

    void layoutSubviews() override;

protected:
    // One column in its scroll view: the scroll view gets the frame, the column the
    // width inside the side margins and the height of its content.
    static void layoutColumn(platform::ui::ScrollView& scrollView, platform::ui::View& container,
                             platform::ui::ColumnView& column, const QRectF& frame, double top = 0);

private:
    MZRArticleDetailContentScrollView* m_contentScrollView = nullptr;
    platform::ui::View* m_contentContainerView = nullptr;
    platform::ui::ColumnView* m_leftContentView = nullptr;
};
