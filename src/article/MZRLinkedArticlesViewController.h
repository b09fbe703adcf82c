#pragma once

#include "MZRBaseViewController.h"
#include "MZRLinkedArticleTableViewCell.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QList>
#include <QPointer>

#include <memory>

class MZRLinkedArticlesTreeNode;
class MZRLinkedArticlesViewController;
class MZRRatingBar;
class MZRShopArticle;

namespace platform::ui {
class Label;
class TableView;
} // namespace platform::ui

class MZRLinkedArticlesViewControllerDelegate {
public:
    virtual ~MZRLinkedArticlesViewControllerDelegate() = default;
    // At once when a row is chosen; the picker is closing already.
    virtual void linkedArticlesViewControllerDidSelectArticle(MZRLinkedArticlesViewController& controller,
                                                              const std::shared_ptr<MZRShopArticle>& article) = 0;
    // Whenever the picker has gone, after a choice as well.
    virtual void linkedArticlesViewControllerdidCancel(MZRLinkedArticlesViewController& controller) = 0;
};

// The heading of one group of formats: the group's title, the heading of its labels and of
// the price column, and a disclosure mark (turned while the group is collapsed).
class MZRLinkedArticlesGroupHeaderView : public platform::ui::View {
    Q_OBJECT

public:
    explicit MZRLinkedArticlesGroupHeaderView(const QRectF& frame = QRectF());

    platform::ui::Label* titleLabel() const { return m_titleLabel; }
    platform::ui::Label* columnLabel1() const { return m_columnLabel1; }
    platform::ui::Label* columnLabel2() const { return m_columnLabel2; }
    platform::ui::Label* disclosureView() const { return m_disclosureImageView; }

    bool isSelected() const;
    void setSelected(bool selected);
    bool isDisclosureButtonHidden() const;
    void setDisclosureButtonHidden(bool hidden);

    platform::ui::View* separatorView() const { return m_separatorView; }
    // Half a device pixel of the screen's scale.
    static double separatorHeight();

    double preferredHeight() const;
    void layoutSubviews() override;

private:
    platform::ui::Label* m_titleLabel = nullptr;
    platform::ui::Label* m_columnLabel1 = nullptr;
    platform::ui::Label* m_columnLabel2 = nullptr;
    platform::ui::Label* m_disclosureImageView = nullptr;
    platform::ui::View* m_separatorView = nullptr;
    bool m_selected = false;
};

// The formats and editions of one work in a sheet: the current article's head, then a
// table of its linked articles, grouped by their grouping feature where they share one.
// Choosing a row closes the sheet and hands the article to the delegate; the rows' list
// buttons put a format on the wish list or the cart in place. The tree is built once,
// when the view loads.
class MZRLinkedArticlesViewController : public MZRBaseViewController,
                                        public platform::ui::TableViewDataSource,
                                        public platform::ui::TableViewDelegate,
                                        public MZRLinkedArticleTableViewCellDelegate {
    Q_OBJECT

public:
    explicit MZRLinkedArticlesViewController(QObject* parent = nullptr);
    ~MZRLinkedArticlesViewController() override;

    static MZRLinkedArticlesViewController* linkedArticlesControllerWithArticle(const std::shared_ptr<MZRShopArticle>& article);
    // As a form sheet on the screen; false when the screen presents another already, and
    // the picker is then the caller's to free.
    bool presentModalOnViewController(platform::ui::ViewController& controller);
    // Fills the kit's hook, so that the article lists open this picker.
    static void installFormatPickerHook();

    // The sections and their rows for the article. Formats sharing a group id (each with
    // its distinguishing label) form groups, sorted by their sort number; the others come
    // last, under "additional formats", by label from Z to A. Without any shared group id
    // one section lists them all in their order. The section of the current article
    // comes first.
    static std::shared_ptr<MZRLinkedArticlesTreeNode> linkedArticlesTree(const MZRShopArticle& article,
                                                                         bool hidesDownloadContent);
    // Each distinct reason of a discounted row, in table order, one a line: every " *"
    // of the table finds its reason, whichever rows were drawn.
    static QString discountReasonsOfTree(const MZRLinkedArticlesTreeNode& root);

    MZRLinkedArticlesViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRLinkedArticlesViewControllerDelegate* delegate) { m_delegate = delegate; }
    bool hidesDownloadContent() const { return m_hidesDownloadContent; }
    // Only before the view loads.
    void setHidesDownloadContent(bool hides) { m_hidesDownloadContent = hides; }
    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }
    void setArticle(const std::shared_ptr<MZRShopArticle>& article) { m_article = article; }

    const std::shared_ptr<MZRLinkedArticlesTreeNode>& linkedArticlesRootNode() const { return m_root; }
    platform::ui::TableView* tableView() const { return m_tableView; }
    platform::ui::Label* titleLabel() const { return m_titleLabel; }
    platform::ui::Label* subtitleLabel() const { return m_subtitleLabel; }
    platform::ui::Label* authorLabel() const { return m_authorLabel; }
    MZRRatingBar* ratingBar() const { return m_ratingBar; }
    platform::ui::Label* ratingBarCountLabel() const { return m_ratingBarCountLabel; }
    platform::ui::Label* discountReasonLabel() const { return m_discountReasonLabel; }
    platform::ui::Button* closeButton() const { return m_closeButton; }
    const QList<qsizetype>& hiddenSections() const { return m_hiddenSections; }

    void closeAction();
    void sectionHeaderTapAction(qsizetype section);
    void selectCurrentArticle();

    qsizetype numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    qsizetype numberOfRowsInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::TableViewCell* cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                       const platform::ui::IndexPath& indexPath) override;
    platform::ui::View* viewForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                                  const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

    void linkedArticleCellDidTapWishlistButton(MZRLinkedArticleTableViewCell& cell) override;
    void linkedArticleCellDidTapShoppingCartButton(MZRLinkedArticleTableViewCell& cell) override;

    // The tablet's sheet: the usual size, taller where the head, every row of every
    // group and the footnote need more; the presentation keeps it on the screen.
    QSizeF preferredContentSize() const override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void layoutContent();
    double sectionHeaderHeight(qsizetype section) const;
    double footnoteHeight(double width) const;
    // The list buttons of the rows shown, each by its own format's lists.
    void updateVisibleListButtons();
    std::shared_ptr<MZRShopArticle> articleAt(const platform::ui::IndexPath& indexPath) const;
    void updateListButtons(MZRLinkedArticleTableViewCell& cell, const std::shared_ptr<MZRShopArticle>& article);

    MZRLinkedArticlesViewControllerDelegate* m_delegate = nullptr;
    bool m_hidesDownloadContent = false;
    bool m_closing = false;
    std::shared_ptr<MZRShopArticle> m_article;
    std::shared_ptr<MZRLinkedArticlesTreeNode> m_root;
    QList<qsizetype> m_hiddenSections;

    platform::ui::View* m_headView = nullptr;
    platform::ui::View* m_coverImageContainer = nullptr;
    platform::ui::Label* m_titleLabel = nullptr;
    platform::ui::Label* m_subtitleLabel = nullptr;
    platform::ui::Label* m_authorLabel = nullptr;
    MZRRatingBar* m_ratingBar = nullptr;
    platform::ui::Label* m_ratingBarCountLabel = nullptr;
    platform::ui::Button* m_closeButton = nullptr;
    platform::ui::Label* m_discountReasonLabel = nullptr;
    platform::ui::TableView* m_tableView = nullptr;
};
