#pragma once

#include "MZRArticleDetailComponentView.h"

#include "ui/Label.h"

#include <QJsonObject>

// The loyalty points an article earns and costs, in tenant "DE" only.
class MZRArticleDetailPayBackComponentView : public MZRArticleDetailComponentView {
    Q_OBJECT

public:
    explicit MZRArticleDetailPayBackComponentView(const QRectF& frame = QRectF());

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;

    // The line for a points answer: collect part (none for a fixed price), separator,
    // spend part.
    static QString paybackText(const QJsonObject& result, bool priceFixing, bool tablet);
    // Points grouped by "." in threes, whatever the locale.
    static QString formattedPoints(qint64 points);

    platform::ui::Label* paybackLabel() const { return m_paybackLabel; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    platform::ui::Label* m_paybackLabel = nullptr;
};
