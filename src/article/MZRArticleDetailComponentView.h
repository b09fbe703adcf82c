#pragma once

#include "ui/LayoutConstraint.h"
#include "ui/View.h"

#include <QPointer>

#include <memory>

class MZRShopArticle;

// The base of every block of the article page (price, rating, availability, ...). The
// page fills a component with setupWithArticle(); a component the page hides with
// setComponentViewHidden() collapses in the page's column and does no work in its
// set-up. Subclasses do their one-time set-up in their constructors.
class MZRArticleDetailComponentView : public platform::ui::View {
    Q_OBJECT

public:
    explicit MZRArticleDetailComponentView(const QRectF& frame = QRectF());
    ~MZRArticleDetailComponentView() override;

    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }
    // Keeps the article; subclasses call this first, then fill their content from the
    // article unless componentViewHidden().
    virtual void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article);
    // Whether `article` is another than the one set up last (a reused page, another
    // format), not the same one's full record.
    bool isAnotherArticle(const std::shared_ptr<MZRShopArticle>& article) const;

    bool componentViewHidden() const { return m_componentViewHidden; }
    // Hides or shows the component and closes the gap it leaves: the two constraints
    // go to 0 and come back to what they were before the first hide; the component
    // collapses in its column. Does nothing while the view is already in that state or
    // its superview is hidden.
    void setComponentViewHidden(bool hidden);

    // Up to two lengths of the surroundings (as a rule a spacing next to the
    // component) that read 0 while the component is hidden; either may be null.
    platform::ui::LayoutConstraint* layoutConstraintToRemoveWhenHidden() const
    {
        return m_layoutConstraintToRemoveWhenHidden;
    }
    void setLayoutConstraintToRemoveWhenHidden(platform::ui::LayoutConstraint* constraint)
    {
        m_layoutConstraintToRemoveWhenHidden = constraint;
    }
    platform::ui::LayoutConstraint* layoutConstraint2ToRemoveWhenHidden() const
    {
        return m_layoutConstraint2ToRemoveWhenHidden;
    }
    void setLayoutConstraint2ToRemoveWhenHidden(platform::ui::LayoutConstraint* constraint)
    {
        m_layoutConstraint2ToRemoveWhenHidden = constraint;
    }
    double originalConstraintConstant() const { return m_originalConstraintConstant; }
    double originalConstraint2Constant() const { return m_originalConstraint2Constant; }

private:
    std::shared_ptr<MZRShopArticle> m_article;
    bool m_componentViewHidden = false;
    QPointer<platform::ui::LayoutConstraint> m_layoutConstraintToRemoveWhenHidden;
    QPointer<platform::ui::LayoutConstraint> m_layoutConstraint2ToRemoveWhenHidden;
    double m_originalConstraintConstant = 0;
    double m_originalConstraint2Constant = 0;
};
