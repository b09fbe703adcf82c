/*
 * Adds a heading view and its own separators to the inherited review list; the heading label is
 * built here, then shared with the data source.
 */
#include "MZRArticleDetailBooksellerReviewTableViewController.h"

#include "GVKTheming.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"
#include "ui/TableView.h"

MZRArticleDetailBooksellerReviewTableViewController::MZRArticleDetailBooksellerReviewTableViewController(QObject* parent)
    : MZRArticleDetailReviewTableViewController(parent)
{
}

void MZRArticleDetailBooksellerReviewTableViewController::viewDidLoad()
{
    // The base set-up runs first, so the separator style and colour set below are the ones that
    // last.
    MZRArticleDetailReviewTableViewController::viewDidLoad();
    tableView()->setSeparatorStyle(platform::ui::TableView::SeparatorStyle::SingleLine);
    tableView()->setSeparatorColor(gvk_colorWithName(QStringLiteral("CL3")));
}

platform::ui::View* MZRArticleDetailBooksellerReviewTableViewController::makeHeaderView()
{
    auto* header = new platform::ui::View(QRectF(0, 0, 320, kHeaderHeight));
    header->setAccessibilityIdentifier(QStringLiteral("reviewsHeaderView"));
    auto* label = new platform::ui::Label(QRectF(0, 0, 320, kHeaderHeight));
    label->setAccessibilityIdentifier(QStringLiteral("headerLabel"));
    // The 320 width is only a start: the label fills the header and stretches with it, so a header
    // widened to 400 gives a 400 wide label.
    label->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    setFontClass(*label, QStringLiteral("FH3"));
    // The first display shows one tip; only a load-more step writes the heading again.
    label->setText(platform::localizedString(QStringLiteral("article_detail_bookseller_tip")));
    header->addSubview(label);
    dataSource().setHeaderLabel(label);
    return header;
}
