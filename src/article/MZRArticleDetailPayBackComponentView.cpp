/*
 * Shows how many points an article earns and how many it costs when paid with points, as one label
 * in the article's column. Each setup first decides whether the view collapses, then clears the
 * label and asks the backend. The answer comes back later, is turned into text by the static
 * helpers and triggers a new layout, because the view's height follows the label's text.
 */
#include "MZRArticleDetailPayBackComponentView.h"

#include "MZRBackendService.h"
#include "MZRMandant.h"
#include "MZRShopArticle.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/ColumnView.h"
#include "ui/Font.h"

#include <QPointer>

#include <cmath>

MZRArticleDetailPayBackComponentView::MZRArticleDetailPayBackComponentView(const QRectF& frame)
    : MZRArticleDetailComponentView(frame)
{
    setAccessibilityIdentifier(QStringLiteral("paybackComponentView"));
    m_paybackLabel = new platform::ui::Label;
    m_paybackLabel->setNumberOfLines(0);
    m_paybackLabel->setFont(platform::ui::Font::systemFontOfSize(13));
    addSubview(m_paybackLabel);
}

QString MZRArticleDetailPayBackComponentView::formattedPoints(qint64 points)
{
    // The sign is kept apart so that it is not counted as a digit: grouping "-123" directly would
    // give "-.123".
    QString digits = QString::number(points < 0 ? -points : points);
    // Working from the right keeps the remaining positions valid after each insert: 1234567
    // becomes 1234.567, then 1.234.567, while 123 gets no dot.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, QLatin1Char('.'));
    }
    return points < 0 ? QLatin1Char('-') + digits : digits;
}

QString MZRArticleDetailPayBackComponentView::paybackText(const QJsonObject& result, bool priceFixing, bool tablet)
{
    const QJsonValue totalValue = result.value(QStringLiteral("totalPoints"));
    const QJsonValue spendValue = result.value(QStringLiteral("spendPoints"));
    // An answer without its numbers says nothing of the points: no line, not "0 points".
    if (!spendValue.isDouble() || (!priceFixing && !totalValue.isDouble()))
        return {};
    const qint64 total = totalValue.toInteger();
    const qint64 spend = spendValue.toInteger();
    QString collect;
    if (!priceFixing) {
        collect = QStringLiteral("%1 %2").arg(
            formattedPoints(total),
            platform::localizedString(total == 1 ? QStringLiteral("article_detail_payback_collect_single")
                                                 : QStringLiteral("article_detail_payback_collect_multi")));
    }
    // With price fixing there is no collect part, so the line starts with the spend points and
    // needs no separator.
    const QString separator = collect.isEmpty() ? QString() : tablet ? QStringLiteral("\n") : QStringLiteral(" \u2022 ");
    return collect + separator + formattedPoints(spend) + QLatin1Char(' ')
        + platform::localizedString(QStringLiteral("article_detail_payback_cash_multi"));
}

void MZRArticleDetailPayBackComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    MZRArticleDetailComponentView::setupWithArticle(article);
    if (componentViewHidden() || !article) {
        return;
    }
    const auto mandant = MZRMandant::applicationMandant();
    if (!mandant || !mandant->isMandantWithIdentifier(kMZRMandantDE)) {
        platform::ui::setCollapsedVertically(*this, true);
        return;
    }
    platform::ui::setCollapsedVertically(*this, false);
    // Emptied before asking, so a reused view does not show the previous article's points while it
    // waits or when the request fails.
    m_paybackLabel->setText(QString());
    QPointer<MZRArticleDetailPayBackComponentView> self(this);
    // Held weakly, so a pending answer does not keep the article alive.
    const std::weak_ptr<MZRShopArticle> asked = article;
    MZRBackendService::paybackForArticle(article, [self, asked](const QJsonValue& json, const platform::Error& error) {
        // A reused page may show another article by now: its points are not these.
        if (!self || error || !json.isObject() || asked.expired() || self->article() != asked.lock()) {
            return;
        }
        const auto shown = self->article();
        self->m_paybackLabel->setText(paybackText(json.toObject(), shown->priceFixing(),
                                                  platform::Device::idiom() == platform::Device::Idiom::Pad));
        self->setNeedsLayout();
        // The new text can change this view's height, so the column has to place its views again.
        if (View* column = self->superview()) {
            column->setNeedsLayout();
        }
    });
}

QSizeF MZRArticleDetailPayBackComponentView::sizeThatFits(const QSizeF& size) const
{
    // Until there is text, a fixed height of 20 holds the place.
    const double height = m_paybackLabel->text().isEmpty() ? 20 : m_paybackLabel->sizeThatFits(QSizeF(size.width(), 0)).height();
    return QSizeF(size.width(), std::ceil(height));
}

void MZRArticleDetailPayBackComponentView::layoutSubviews()
{
    m_paybackLabel->setFrame(bounds());
}
