#pragma once

#include "MZRArticleDetailComponentView.h"

#include "ui/AttributedString.h"

class MZRAttributedTextLabel;

// One line about buying online: the backend's availability text, a cloud note for
// articles that are not downloads, the free-shipping note for books in Germany; for an
// audio-book download by subscription the subscription note alone.
class MZRArticleDetailOnlineAvailabilityComponentView : public MZRArticleDetailComponentView {
    Q_OBJECT

public:
    explicit MZRArticleDetailOnlineAvailabilityComponentView(const QRectF& frame = QRectF());

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;

    // The line for the article in the current tenant; may be empty.
    static platform::ui::AttributedString onlineAvailabilityLine(const MZRShopArticle& article);

    MZRAttributedTextLabel* onlineAvailabilityLabel() const { return m_onlineAvailabilityLabel; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    MZRAttributedTextLabel* m_onlineAvailabilityLabel = nullptr;
};
