#pragma once

#include "MZRArticleDetailComponentView.h"

#include "ui/Button.h"
#include "ui/Label.h"

#include <QStringList>

// Title, subtitle and the creator line of the article page. The creator button (the
// page connects it to the author search) names the authors, for audio books also the
// speakers; films show their actors as subtitle instead.
class MZRArticleDetailTitleComponentView : public MZRArticleDetailComponentView {
    Q_OBJECT

public:
    explicit MZRArticleDetailTitleComponentView(const QRectF& frame = QRectF());

    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article) override;

    // The authors (films: "generic_with" and the actors), or a null string without names.
    QString creatorTextForArticle(const MZRShopArticle& article) const;
    static QString textForMultipleMainCreators(const QStringList& names);

    platform::ui::Label* titleLabel() const { return m_titleLabel; }
    platform::ui::Label* subtitleLabel() const { return m_subtitleLabel; }
    platform::ui::Button* creatorButton() const { return m_creatorButton; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    // Heights of the three rows at the width; a hidden row takes none.
    struct Rows {
        double title = 0;
        double subtitle = 0;
        double creator = 0;
    };
    Rows rowsForWidth(double width) const;

    platform::ui::Label* m_titleLabel = nullptr;
    platform::ui::Label* m_subtitleLabel = nullptr;
    platform::ui::Button* m_creatorButton = nullptr;
};
