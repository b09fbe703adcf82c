#pragma once

#include "ui/View.h"

class MZRShopArticle;

namespace platform::ui {
class Label;
}

// What an article picture shows until its cover arrives: the title just above the middle
// and the authors just below it, or a fixed no-image text.
class MZRPlaceholderImageView : public platform::ui::View {
    Q_OBJECT

public:
    static constexpr double kLabelGap = 4.0;
    static constexpr double kNoImageTextInset = 5.0;

    explicit MZRPlaceholderImageView(const QRectF& frame = QRectF());

    platform::ui::Label* titleLabel() const { return m_titleLabel; }
    platform::ui::Label* authorLabel() const { return m_authorLabel; }
    // The article's title and authors (true) or the localized "list_view_no_image" (false);
    // takes effect at the next updateSubviewsWithArticle().
    bool useArticleData() const { return m_useArticleData; }
    void setUseArticleData(bool use) { m_useArticleData = use; }

    // Null empties both labels.
    virtual void updateSubviewsWithArticle(const MZRShopArticle* article);

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_titleLabel = nullptr;
    platform::ui::Label* m_authorLabel = nullptr;
    bool m_useArticleData = true;
};
