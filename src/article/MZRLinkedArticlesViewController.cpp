/*
 * Shows the formats and editions linked to an article in a modal sheet, grouped into collapsible
 * sections, and reports the chosen one to a delegate. linkedArticlesTree turns the article's links
 * into a tree of sections and rows once, in viewDidLoad, and the table callbacks, the sheet's
 * height and the discount footnote are all worked out from it. Collapsing changes only
 * m_hiddenSections, whose entries are section positions in that tree. The article and the download
 * setting must therefore be set before the view loads. Wish-list and cart icons are not kept here
 * but read from the lists each time.
 */
#include "MZRLinkedArticlesViewController.h"

#include "GVKTheming.h"
#include "MZRAttributedTextLabel.h"
#include "MZRArticleCoverImageView.h"
#include "MZRArticleDetailPriceComponentView.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRArticleList.h"
#include "MZRArticleListManagement.h"
#include "MZRJSONMapping.h"
#include "MZRLinkedArticlesTreeNode.h"
#include "MZRRatingBar.h"
#include "MZRShopArticle.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using platform::ui::IndexPath;
using platform::ui::Label;
using platform::ui::View;

namespace {

// The head has a fixed height: the table starts right below it, and the cover gets 140 less two
// margins of 15, so 110.
constexpr double kHeadHeight = 140;
constexpr double kMargin = 15;
// preferredContentSize multiplies this by the number of rows, so it must stay the height that
// heightForRowAtIndexPath reports.
constexpr double kRowHeight = 64;
constexpr double kCoverWidth = 80;
// The size the platform gives a form sheet that asks for none.
constexpr double kSheetWidth = 540;
// Only a minimum: preferredContentSize goes beyond it when the rows need more, while the width
// stays fixed.
constexpr double kSheetHeight = 620;

std::shared_ptr<MZRLinkedArticlesTreeNode> rowNode(const std::shared_ptr<MZRShopArticle>& article, const QString& caption)
{
    auto node = std::make_shared<MZRLinkedArticlesTreeNode>();
    node->setArticle(article);
    node->setCaption1(caption);
    return node;
}

std::shared_ptr<MZRLinkedArticlesTreeNode> sectionNode(const QString& caption1, const QString& caption2 = QString())
{
    auto node = std::make_shared<MZRLinkedArticlesTreeNode>();
    node->setCaption1(caption1);
    node->setCaption2(caption2);
    return node;
}

// A missing id and a JSON null both come back as an invalid QVariant, so callers need only
// isValid() to tell whether the format names a group.
QVariant groupId(const MZRShopArticle& article)
{
    const QJsonValue id = article.gruppierungsMerkmal().value(QStringLiteral("identNr"));
    return id.isUndefined() || id.isNull() ? QVariant() : id.toVariant();
}

// Null for a null node as well as for one of another type, so callers that cannot rule these out
// have to check.
std::shared_ptr<MZRLinkedArticlesTreeNode> nodeAt(const std::shared_ptr<GVKTreeNode>& node)
{
    return std::dynamic_pointer_cast<MZRLinkedArticlesTreeNode>(node);
}

// The view of the picker: lays its head, table and footnote out on every pass.
class PickerView : public View {
public:
    std::function<void()> onLayout;
    void layoutSubviews() override
    {
        View::layoutSubviews();
        if (onLayout)
            onLayout();
    }
};

} // namespace

// --- Group header ---------------------------------------------------------------

MZRLinkedArticlesGroupHeaderView::MZRLinkedArticlesGroupHeaderView(const QRectF& frame) : View(frame)
{
    setBackgroundColor(platform::ui::Color::whiteColor());
    m_titleLabel = new Label;
    m_titleLabel->setFont(platform::ui::Font::boldSystemFontOfSize(15));
    m_columnLabel1 = new Label;
    m_columnLabel2 = new Label;
    for (Label* label : {m_columnLabel1, m_columnLabel2})
        label->setFont(platform::ui::Font::systemFontOfSize(12));
    m_columnLabel2->setTextAlignment(Label::TextAlignment::Right);
    m_disclosureImageView = new Label;
    m_disclosureImageView->setFont(platform::ui::Font::boldSystemFontOfSize(18));
    m_disclosureImageView->setTextAlignment(Label::TextAlignment::Center);
    m_disclosureImageView->setText(QStringLiteral("\u2212"));
    m_separatorView = new View;
    m_separatorView->setBackgroundColor(platform::ui::Color::fromWhite(0.8f));
    // The casts give the braced list one element type, View*, without which the loop could not
    // deduce it.
    for (View* view : {static_cast<View*>(m_titleLabel), static_cast<View*>(m_columnLabel1),
                       static_cast<View*>(m_columnLabel2), static_cast<View*>(m_disclosureImageView), m_separatorView})
        addSubview(view);
}

bool MZRLinkedArticlesGroupHeaderView::isSelected() const { return m_selected; }

// Selected means collapsed here: viewForHeaderInSection passes whether the section is in
// m_hiddenSections.
void MZRLinkedArticlesGroupHeaderView::setSelected(bool selected)
{
    m_selected = selected;
    // Collapsed groups offer to open ("+"), open ones to close.
    m_disclosureImageView->setText(selected ? QStringLiteral("+") : QStringLiteral("\u2212"));
}
bool MZRLinkedArticlesGroupHeaderView::isDisclosureButtonHidden() const { return m_disclosureImageView->isHidden(); }
void MZRLinkedArticlesGroupHeaderView::setDisclosureButtonHidden(bool hidden) { m_disclosureImageView->setHidden(hidden); }

double MZRLinkedArticlesGroupHeaderView::separatorHeight()
{
    // Half a device pixel, not one.
    return 0.5 / platform::Device::scale();
}

double MZRLinkedArticlesGroupHeaderView::preferredHeight() const
{
    // The spacing between title and label heading only when there is a label heading.
    return m_columnLabel1->text().isEmpty() ? 36 : 52;
}

void MZRLinkedArticlesGroupHeaderView::layoutSubviews()
{
    View::layoutSubviews();
    const double width = bounds().width();
    // Without the sign the title may use its room too. With it, at a width of 540, the title runs
    // from 15 to 501 and the sign from 505 to 525.
    const double disclosure = isDisclosureButtonHidden() ? 0 : 24;
    m_titleLabel->setFrame(QRectF(kMargin, 8, width - 2 * kMargin - disclosure, 20));
    m_disclosureImageView->setFrame(QRectF(width - kMargin - 20, 6, 20, 24));
    // The second column heading is placed even when the first is empty; the row of headings then
    // just moves up by 4.
    const double columnTop = m_columnLabel1->text().isEmpty() ? 28 : 32;
    m_columnLabel1->setFrame(QRectF(kMargin, columnTop, width / 2 - kMargin, 16));
    m_columnLabel2->setFrame(QRectF(width / 2, columnTop, width / 2 - kMargin, 16));
    // The line ends at the view's bottom edge: at a height of 50 and a scale of 2 it is 0.25 high
    // and starts at 49.75.
    m_separatorView->setFrame(QRectF(0, bounds().height() - separatorHeight(), width, separatorHeight()));
}

// --- Picker -----------------------------------------------------------------------

MZRLinkedArticlesViewController::MZRLinkedArticlesViewController(QObject* parent) : MZRBaseViewController(parent) {}

MZRLinkedArticlesViewController::~MZRLinkedArticlesViewController() = default;

// The picker is made without a parent, so the caller has to present it or delete it, as the hook
// below does.
MZRLinkedArticlesViewController*
MZRLinkedArticlesViewController::linkedArticlesControllerWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    auto* picker = new MZRLinkedArticlesViewController;
    picker->setArticle(article);
    return picker;
}

bool MZRLinkedArticlesViewController::presentModalOnViewController(platform::ui::ViewController& controller)
{
    setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    controller.presentViewController(this);
    // Whether the presentation took place is read from the resulting relation, as the call itself
    // gives no result here. The caller relies on it to decide who disposes of the picker.
    return presentingViewController() == &controller;
}

namespace {

// Carries the picker's two notices to the hook's one completion, and lives as long as
// the picker.
class HookDelegate : public QObject, public MZRLinkedArticlesViewControllerDelegate {
public:
    HookDelegate(MZRArticleFeatureHooks::FormatPickerCompletion completion, QObject* parent)
        : QObject(parent), m_completion(std::move(completion))
    {
    }
    void linkedArticlesViewControllerDidSelectArticle(MZRLinkedArticlesViewController&,
                                                      const std::shared_ptr<MZRShopArticle>& article) override
    {
        if (m_completion)
            m_completion(article);
    }
    void linkedArticlesViewControllerdidCancel(MZRLinkedArticlesViewController&) override
    {
        if (m_completion)
            m_completion(nullptr);
    }

private:
    MZRArticleFeatureHooks::FormatPickerCompletion m_completion;
};

} // namespace

void MZRLinkedArticlesViewController::installFormatPickerHook()
{
    MZRArticleFeatureHooks::shared().presentFormatPicker =
        [](const std::shared_ptr<MZRShopArticle>& article, platform::ui::ViewController& presenter,
           bool hidesDownloadContent, MZRArticleFeatureHooks::FormatPickerCompletion completion) {
            auto* picker = linkedArticlesControllerWithArticle(article);
            // Has to come before the presentation, because the tree is built with this setting
            // once, when the view loads.
            picker->setHidesDownloadContent(hidesDownloadContent);
            picker->setDelegate(new HookDelegate(std::move(completion), picker));
            // A picker that was not presented has no other owner here. Deleting it also deletes
            // its child, the HookDelegate, and with it the completion.
            if (!picker->presentModalOnViewController(presenter))
                delete picker;
        };
}

// Builds root, sections and rows in one of two shapes: a single section with every format, or one
// section per group id plus a last one for the rest. Rows always sit at depth two, which articleAt
// and selectCurrentArticle count on when they ask for paths of length 2.
std::shared_ptr<MZRLinkedArticlesTreeNode> MZRLinkedArticlesViewController::linkedArticlesTree(const MZRShopArticle& article,
                                                                                             bool hidesDownloadContent)
{
    const MZRShopArticleList& linked = article.linkedArticles();
    MZRShopArticleList formats;
    // Null entries are dropped here, so the loops over formats can dereference without a check.
    // Downloads are dropped only on request.
    for (const auto& format : linked) {
        if (format && !(hidesDownloadContent && format->isDownloadArticle()))
            formats.push_back(format);
    }
    auto root = std::make_shared<MZRLinkedArticlesTreeNode>();

    QSet<QString> distinctIds;
    for (const auto& format : linked) {
        if (format && groupId(*format).isValid())
            distinctIds.insert(groupId(*format).toString());
    }
    // Grouping pays only if ids repeat or are missing: ids 1, 1, 2, 2 give 2 < 4 and are grouped,
    // ids 1, 2, 3 give 3 < 3 and stay one plain list. Both counts use the unfiltered links, so
    // hiding downloads does not change the shape. With no links at all the result is one section
    // without rows.
    const bool grouped = distinctIds.size() < qsizetype(linked.size());
    if (!grouped) {
        auto section = sectionNode(platform::localizedString(QStringLiteral("article_detail_collections_title")));
        for (const auto& format : formats)
            section->addChild(rowNode(format, format->formatDisplayString()));
        root->addChild(section);
        return root;
    }

    // Group ids in the order the formats first name them.
    QStringList ids;
    for (const auto& format : formats) {
        const QVariant id = groupId(*format);
        // Ids are compared as text, so a number 7 and a string "7" name the same group.
        if (id.isValid() && !ids.contains(id.toString()))
            ids << id.toString();
    }
    std::vector<std::shared_ptr<MZRLinkedArticlesTreeNode>> sections;
    MZRShopArticleList leftovers;
    for (const QString& id : ids) {
        MZRShopArticleList members;
        for (const auto& format : formats) {
            // A format needs a distinguishing text to stand in a group, as that text becomes its
            // row caption. One that has an id but no text is picked up by the leftovers loop
            // further down.
            if (groupId(*format).toString() == id && !format->alleinstellungsMerkmal().isEmpty())
                members.push_back(format);
        }
        // A group of one is no group: its member joins the leftovers. There may also be no member,
        // when none of the formats with this id has a distinguishing text.
        if (members.size() < 2) {
            leftovers.insert(leftovers.end(), members.begin(), members.end());
            continue;
        }
        // The first member speaks for the whole group: its feature supplies both captions here and
        // the sort number below.
        const QJsonObject& feature = members.front()->gruppierungsMerkmal();
        auto section = sectionNode(feature.value(QStringLiteral("text")).toString(),
                                   feature.value(QStringLiteral("alleinstellungsMerkmalLabel")).toString());
        for (const auto& member : members)
            section->addChild(rowNode(member, member->alleinstellungsMerkmal()));
        sections.push_back(section);
    }
    // Groups are put in the order of their first row's number, so 3, 1, 1 becomes 1, 1, 3, and the
    // two with equal numbers keep the order in which their ids appeared. The leftovers section is
    // added only afterwards and so takes no part.
    std::stable_sort(sections.begin(), sections.end(), [](const auto& a, const auto& b) {
        const auto number = [](const std::shared_ptr<MZRLinkedArticlesTreeNode>& section) {
            // front() has a row to return because a section gets this far only with two or more
            // members.
            const auto first = nodeAt(section->children().front());
            return first->article()->gruppierungsMerkmal().value(QStringLiteral("ordnungsNummer"));
        };
        const QJsonValue left = number(a);
        const QJsonValue right = number(b);
        if (!left.isDouble() || !right.isDouble())
            return false;
        return left.toDouble() < right.toDouble();
    });
    // Formats outside any group, a feature without id included, go with the leftovers.
    for (const auto& format : formats) {
        // The members of groups that were too small are already in the list; this adds the ones
        // that the grouping loop passed over.
        if (!groupId(*format).isValid() || format->alleinstellungsMerkmal().isEmpty())
            leftovers.push_back(format);
    }
    if (!leftovers.empty()) {
        std::stable_sort(leftovers.begin(), leftovers.end(), [](const auto& a, const auto& b) {
            // Greater than zero sorts in descending order, ignoring case: "Hardcover" comes before
            // "eBook".
            return a->formatDisplayString().compare(b->formatDisplayString(), Qt::CaseInsensitive) > 0;
        });
        auto section = sectionNode(platform::localizedString(QStringLiteral("article_detail_collections_additional_formats")));
        for (const auto& format : leftovers)
            section->addChild(rowNode(format, format->formatDisplayString()));
        sections.push_back(section);
    }
    const qint64 currentId = mzr_number::integerValue(article.artikelId());
    const auto current = std::find_if(sections.begin(), sections.end(), [currentId](const auto& section) {
        return std::any_of(section->children().begin(), section->children().end(), [currentId](const auto& child) {
            const auto row = nodeAt(child);
            return row && row->article() && mzr_number::integerValue(row->article()->artikelId()) == currentId;
        });
    });
    // Moves the section with the current article to the front and keeps the others in order: with
    // C current, A, B, C, D becomes C, A, B, D. When the article is in no section, for instance
    // because it is a hidden download, the order stays.
    if (current != sections.end())
        std::rotate(sections.begin(), current, current + 1);
    for (const auto& section : sections)
        root->addChild(section);
    return root;
}

// Collects each reason once, in tree order, one per line. Two discounted formats with the same
// reason add a single line, and without any reason the result is empty, which hides the footnote.
QString MZRLinkedArticlesViewController::discountReasonsOfTree(const MZRLinkedArticlesTreeNode& root)
{
    QStringList reasons;
    for (const auto& section : root.children()) {
        for (const auto& child : section->children()) {
            const auto row = nodeAt(child);
            const auto format = row ? row->article() : nullptr;
            if (format && format->hasDiscount() && !format->streichpreisBegruendung().isEmpty()
                && !reasons.contains(format->streichpreisBegruendung()))
                reasons << format->streichpreisBegruendung();
        }
    }
    return reasons.join(QLatin1Char('\n'));
}

void MZRLinkedArticlesViewController::loadView()
{
    auto* root = new PickerView;
    root->setBackgroundColor(platform::ui::Color::whiteColor());
    // Layout is driven by the view, since the sheet can be resized after loading. A pass may come
    // before viewDidLoad has built the subviews, which is why layoutContent first checks for the
    // head.
    root->onLayout = [this] { layoutContent(); };
    setView(root);
}

// Builds the subviews, fills the head from the article and then makes the tree. The order at the
// end matters: the footnote and the table both read the tree, and a row can be selected only once
// the table has loaded it.
void MZRLinkedArticlesViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    View* root = view();
    m_headView = new View;
    m_coverImageContainer = new View;
    m_titleLabel = new Label;
    m_titleLabel->setFont(platform::ui::Font::boldSystemFontOfSize(17));
    m_titleLabel->setNumberOfLines(2);
    m_subtitleLabel = new Label;
    m_authorLabel = new Label;
    m_ratingBar = new MZRRatingBar;
    m_ratingBarCountLabel = new Label;
    m_ratingBarCountLabel->setFont(platform::ui::Font::systemFontOfSize(12));
    m_closeButton = new platform::ui::Button(platform::ui::Button::ButtonType::System);
    m_closeButton->setAccessibilityIdentifier(QStringLiteral("linkedArticlesCloseButton"));
    m_closeButton->setImage(platform::ui::Image::imageNamed(QStringLiteral("nb_close")));
    connect(m_closeButton, &platform::ui::Button::tapped, this, [this] { closeAction(); });
    for (View* view : {m_coverImageContainer, static_cast<View*>(m_titleLabel), static_cast<View*>(m_subtitleLabel),
                       static_cast<View*>(m_authorLabel), static_cast<View*>(m_ratingBar),
                       static_cast<View*>(m_ratingBarCountLabel), static_cast<View*>(m_closeButton)})
        m_headView->addSubview(view);
    m_tableView = new platform::ui::TableView;
    m_tableView->setRowHeight(kRowHeight);
    // cellForRowAtIndexPath dequeues by this same identifier and casts the result to this class
    // without a check, so the two places must change together.
    m_tableView->registerCellClass<MZRLinkedArticleTableViewCell>(QStringLiteral("MZRLinkedArticleTableViewCell"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_discountReasonLabel = new Label;
    m_discountReasonLabel->setNumberOfLines(0);
    m_discountReasonLabel->setFont(platform::ui::Font::systemFontOfSize(11));
    root->addSubview(m_headView);
    root->addSubview(m_tableView);
    root->addSubview(m_discountReasonLabel);

    if (m_article) {
        auto* cover = new MZRArticleCoverImageView(m_coverImageContainer->bounds(), m_article);
        cover->setUseArticleDataInPlaceholder(false);
        // The container gets its frame only in layoutContent, so the cover has to grow along with
        // it.
        cover->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        m_coverImageContainer->addSubview(cover);
        m_titleLabel->setText(m_article->titel());
        m_subtitleLabel->setText(m_article->subtitle());
        m_authorLabel->setText(m_article->autorInterpret().join(QStringLiteral(", ")));
        // For this shop type the actors, after a localized lead-in, replace the author line, but
        // only if some are named.
        if (int(m_article->shopType()) == 5 && !m_article->actors().isEmpty())
            m_authorLabel->setText(platform::localizedString(QStringLiteral("generic_with")) + QStringLiteral(" ")
                                   + m_article->actors().join(QStringLiteral(", ")));
        m_ratingBar->setRatingValue(MZRRatingBar::wholeStars(m_article->rating()));
        const qint64 ratings = mzr_number::integerValue(m_article->numberOfRatings());
        // Both values go into one arg call, so a percent sign in the localized word is not taken
        // for a placeholder.
        m_ratingBarCountLabel->setText(QStringLiteral("(%1 %2)").arg(
            QString::number(ratings), platform::localizedString(QStringLiteral("article_ratings"))));
        m_ratingBarCountLabel->setHidden(ratings == 0);
        m_root = linkedArticlesTree(*m_article, m_hidesDownloadContent);
    } else {
        // An empty root instead of null lets the footnote and the table run the same way and
        // simply show nothing.
        m_root = std::make_shared<MZRLinkedArticlesTreeNode>();
    }
    // The entries are positions in the tree, so they mean nothing for a tree just built; every
    // section starts open.
    m_hiddenSections.clear();
    m_discountReasonLabel->setText(discountReasonsOfTree(*m_root));
    // footnoteHeight goes by the hidden flag, so an empty footnote also gives its margins back to
    // the table.
    m_discountReasonLabel->setHidden(m_discountReasonLabel->text().isEmpty());
    m_tableView->reloadData();
    selectCurrentArticle();
}

void MZRLinkedArticlesViewController::layoutContent()
{
    if (!m_headView)
        return;
    const QRectF bounds = view()->bounds();
    const double width = bounds.width();
    m_headView->setFrame(QRectF(0, 0, width, kHeadHeight));
    m_coverImageContainer->setFrame(QRectF(kMargin, kMargin, kCoverWidth, kHeadHeight - 2 * kMargin));
    const double textLeft = kMargin * 2 + kCoverWidth;
    // Leaves room for the close button, 44 wide, at the right: at a width of 540 the text starts
    // at 110 and is 371 wide.
    const double textWidth = width - textLeft - kMargin - 44;
    m_closeButton->setFrame(QRectF(width - 44, 0, 44, 44));
    m_titleLabel->setFrame(QRectF(textLeft, kMargin, textWidth, 44));
    m_subtitleLabel->setFrame(QRectF(textLeft, kMargin + 46, textWidth, 18));
    m_authorLabel->setFrame(QRectF(textLeft, kMargin + 66, textWidth, 18));
    // As wide as its five stars: the count beside them must not cover the last.
    const double starsWidth = m_ratingBar->sizeThatFits(QSizeF()).width();
    m_ratingBar->setFrame(QRectF(textLeft, kMargin + 90, starsWidth, 16));
    m_ratingBarCountLabel->setFrame(
        QRectF(textLeft + starsWidth + 6, kMargin + 90, std::max(0.0, textWidth - starsWidth - 6), 16));
    const double footnote = footnoteHeight(width);
    // The table takes what the head and the footnote leave, and nothing rather than a negative
    // height in a very low sheet.
    m_tableView->setFrame(QRectF(0, kHeadHeight, width, std::max(0.0, bounds.height() - kHeadHeight - footnote)));
    m_discountReasonLabel->setFrame(QRectF(kMargin, bounds.height() - footnote + 8, width - 2 * kMargin,
                                           std::max(0.0, footnote - 16)));
}

double MZRLinkedArticlesViewController::footnoteHeight(double width) const
{
    if (!m_discountReasonLabel || m_discountReasonLabel->isHidden())
        return 0;
    // The text is measured at the width layoutContent gives it, with practically unlimited height,
    // plus 8 above and below. A text 30 high makes 46, and layoutContent takes the same 16 off
    // again for the label's frame.
    return m_discountReasonLabel->sizeThatFits(QSizeF(width - 2 * kMargin, 1e6)).height() + 2 * 8;
}

QSizeF MZRLinkedArticlesViewController::preferredContentSize() const
{
    const QSizeF asked = MZRBaseViewController::preferredContentSize();
    // A size set from outside wins. Before the view has loaded there is no tree to measure, so the
    // base answer is passed on as it is.
    if (!asked.isEmpty() || !m_root || !m_tableView)
        return asked;
    // Every group open, as the sheet opens: closing one then leaves room rather than
    // shrinking the sheet under the finger.
    double rows = 0;
    const auto& sections = m_root->children();
    for (qsizetype section = 0; section < qsizetype(sections.size()); ++section)
        rows += sectionHeaderHeight(section) + double(sections[section]->children().size()) * kRowHeight;
    const double wanted = kHeadHeight + rows + footnoteHeight(kSheetWidth);
    // Two sections with a second caption and five rows each need 140 + 2 * (56 + 320) = 892
    // without a footnote. One plain section with three rows needs 382 and gets the minimum of 620.
    return QSizeF(kSheetWidth, std::max(kSheetHeight, std::ceil(wanted)));
}

std::shared_ptr<MZRShopArticle> MZRLinkedArticlesViewController::articleAt(const IndexPath& indexPath) const
{
    const auto node = m_root ? m_root->itemAtIndexPath(indexPath) : nullptr;
    // itemAtIndexPath falls back to the deepest node it can reach, so a row that does not exist
    // yields its section, whose article is null. The length check turns away paths that do not
    // name a section and a row.
    return indexPath.length() == 2 && node ? node->article() : nullptr;
}

qsizetype MZRLinkedArticlesViewController::numberOfSectionsInTableView(platform::ui::TableView&)
{
    return m_root ? m_root->children().size() : 0;
}

qsizetype MZRLinkedArticlesViewController::numberOfRowsInSection(platform::ui::TableView&, qsizetype section)
{
    // A collapsed section stays in the table with no rows, so its header remains to be tapped and
    // the section numbers do not shift.
    if (!m_root || section < 0 || section >= qsizetype(m_root->children().size()) || m_hiddenSections.contains(section))
        return 0;
    return m_root->children()[section]->children().size();
}

platform::ui::TableViewCell* MZRLinkedArticlesViewController::cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                                                   const IndexPath& indexPath)
{
    auto* cell = static_cast<MZRLinkedArticleTableViewCell*>(
        tableView.dequeueReusableCellWithIdentifier(QStringLiteral("MZRLinkedArticleTableViewCell"), indexPath));
    auto* selectedBackground = new View;
    selectedBackground->setBackgroundColor(gvk_colorWithName(QStringLiteral("CSf5")));
    cell->setSelectedBackgroundView(selectedBackground);
    cell->setDelegate(this);
    const auto node = m_root->itemAtIndexPath(indexPath);
    const auto format = node ? node->article() : nullptr;
    if (!format)
        return cell;
    cell->formatLabel()->setText(node->caption1());
    cell->priceLabel()->setText(format->verkaufspreis());
    const bool download = format->isDownloadArticle();
    // Cells are reused, so each value is set for both cases, downloads and others, discounted or
    // not. Leaving one out would show what the previous row had there.
    cell->availabilityLabel()->setText(download ? QString() : format->onlineAvailabilityText());
    cell->availabilityLabel()->setHidden(download);
    cell->shoppingCartButton()->setHidden(download);
    cell->wishlistButton()->setHidden(false);
    if (format->hasDiscount()) {
        setFontClass(*cell->priceLabel(), QStringLiteral("FLvSp"));
        // If no original price can be formatted, the label gets an empty text instead of keeping
        // an old one.
        cell->oldPriceLabel()->setAttributedText(MZRArticleDetailPriceComponentView::formattedOriginalPriceOfArticle(
                                                     *format, platform::localizedString(QStringLiteral("webshop_detail_original_price")))
                                                     .value_or(platform::ui::AttributedString()));
    } else {
        setFontClass(*cell->priceLabel(), QStringLiteral("FLvPr"));
        cell->oldPriceLabel()->setAttributedText(platform::ui::AttributedString());
    }
    updateListButtons(*cell, format);
    return cell;
}

void MZRLinkedArticlesViewController::updateListButtons(MZRLinkedArticleTableViewCell& cell,
                                                        const std::shared_ptr<MZRShopArticle>& format)
{
    cell.selectWishlistButton(MZRArticleList::defaultWishlist().containsArticle(format));
    cell.selectShoppingCartButton(MZRArticleList::defaultShoppingCart().containsArticle(format));
}

void MZRLinkedArticlesViewController::updateVisibleListButtons()
{
    // By each row's own format: the row that was tapped may show another by the answer.
    for (platform::ui::TableViewCell* cell : m_tableView->visibleCells()) {
        auto* row = qobject_cast<MZRLinkedArticleTableViewCell*>(cell);
        // Cells of another class, and cells whose path leads to no article, are passed over.
        if (const auto format = row ? articleAt(m_tableView->indexPathForCell(row)) : nullptr)
            updateListButtons(*row, format);
    }
}

View* MZRLinkedArticlesViewController::viewForHeaderInSection(platform::ui::TableView& tableView, qsizetype section)
{
    const auto node = nodeAt(m_root->children().at(section));
    auto* header = new MZRLinkedArticlesGroupHeaderView;
    // A lone section cannot be collapsed: it gets neither the sign nor the tap recognizer, in line
    // with the check for fewer than two sections in sectionHeaderTapAction.
    header->setDisclosureButtonHidden(numberOfSectionsInTableView(tableView) == 1);
    header->titleLabel()->setText(node->caption1());
    header->columnLabel1()->setText(node->caption2());
    header->columnLabel2()->setText(
        platform::localizedString(QStringLiteral("article_detail_collections_additional_formats_price")));
    header->setSelected(m_hiddenSections.contains(section));
    header->setTag(int(section));
    if (!header->isDisclosureButtonHidden()) {
        auto* tap = new platform::ui::TapGestureRecognizer;
        // The section number can be captured because sections are neither added nor moved after
        // the tree is built; collapsing removes only rows.
        connect(tap, &platform::ui::GestureRecognizer::recognized, this, [this, section] { sectionHeaderTapAction(section); });
        header->addGestureRecognizer(tap);
    }
    return header;
}

std::optional<double> MZRLinkedArticlesViewController::heightForHeaderInSection(platform::ui::TableView&, qsizetype section)
{
    return sectionHeaderHeight(section);
}

// Used both for the table and for the sheet's size, so the two agree. It needs a tree and an
// existing section.
double MZRLinkedArticlesViewController::sectionHeaderHeight(qsizetype section) const
{
    const auto node = nodeAt(m_root->children().at(section));
    return node->caption2().isEmpty() ? 50 : 56;
}

std::optional<double> MZRLinkedArticlesViewController::heightForRowAtIndexPath(platform::ui::TableView&, const IndexPath&)
{
    return kRowHeight;
}

void MZRLinkedArticlesViewController::selectCurrentArticle()
{
    if (!m_root || !m_article || !m_tableView)
        return;
    const IndexPath path = m_root->indexPathOfChildNodeWithArticleId(m_article->artikelId());
    // The path is empty when the current article is not among the rows, for instance as a hidden
    // download. A collapsed section has no row to select.
    if (path.length() == 2 && !m_hiddenSections.contains(path.section()))
        m_tableView->selectRowAtIndexPath(path, false);
}

void MZRLinkedArticlesViewController::sectionHeaderTapAction(qsizetype section)
{
    if (!m_root || section < 0 || section >= qsizetype(m_root->children().size()) || m_root->children().size() < 2)
        return;
    // The table is told of the section's complete set of rows, taken from the tree because
    // numberOfRowsInSection answers 0 for a collapsed section.
    QList<IndexPath> rows;
    for (qsizetype row = 0; row < qsizetype(m_root->children()[section]->children().size()); ++row)
        rows << IndexPath{section, row};
    if (m_hiddenSections.contains(section)) {
        // m_hiddenSections changes before the table is told, in both branches, so that
        // numberOfRowsInSection already gives the new count when the table asks during the change.
        m_hiddenSections.removeAll(section);
        m_tableView->insertRowsAtIndexPaths(rows, platform::ui::TableView::RowAnimation::Automatic);
        // The reinserted rows may include the current article's, which then needs its selection
        // again.
        selectCurrentArticle();
    } else {
        m_hiddenSections << section;
        m_tableView->deleteRowsAtIndexPaths(rows, platform::ui::TableView::RowAnimation::Automatic);
    }
    // The headers are made anew with the changes and show the state.
}

void MZRLinkedArticlesViewController::closeAction()
{
    // Never reset: once closing has begun, further taps on the button or on a row have no effect.
    if (m_closing)
        return;
    m_closing = true;
    // The picker may be gone by the time the dismissal ends, so the callback checks the guarded
    // pointer before it touches the delegate.
    QPointer<MZRLinkedArticlesViewController> self(this);
    dismissViewController([self] {
        if (self && self->m_delegate)
            self->m_delegate->linkedArticlesViewControllerdidCancel(*self);
    });
}

void MZRLinkedArticlesViewController::didSelectRowAtIndexPath(platform::ui::TableView&, const IndexPath& indexPath)
{
    const auto format = articleAt(indexPath);
    // Tested before closeAction, which sets the flag: a second row tapped while the sheet is going
    // away reports nothing.
    if (!format || m_closing)
        return;
    closeAction();
    if (m_delegate)
        m_delegate->linkedArticlesViewControllerDidSelectArticle(*this, format);
}

void MZRLinkedArticlesViewController::linkedArticleCellDidTapWishlistButton(MZRLinkedArticleTableViewCell& cell)
{
    // The cell knows no article, so the format is looked up from the place the cell has at the
    // moment of the tap.
    const auto format = articleAt(m_tableView->indexPathForCell(&cell));
    if (!format)
        return;
    QPointer<MZRLinkedArticlesViewController> self(this);
    // The outcome is not looked at: the icons are read anew from the lists, so after a failed add
    // they show whatever the list really holds. The guarded pointer covers an answer that comes
    // after the picker has gone.
    mzr_addArticleToWishlistFromButton(*this, format, cell.wishlistButton(), [self](bool, const platform::Error&) {
        if (self)
            self->updateVisibleListButtons();
    });
}

void MZRLinkedArticlesViewController::linkedArticleCellDidTapShoppingCartButton(MZRLinkedArticleTableViewCell& cell)
{
    const auto format = articleAt(m_tableView->indexPathForCell(&cell));
    if (!format)
        return;
    QPointer<MZRLinkedArticlesViewController> self(this);
    // Works like the wish-list tap, with the cart as the target. Refreshing all visible rows
    // rather than this cell matters because the cell may have been reused for another format
    // meanwhile.
    mzr_addArticleToShoppingCartFromButton(*this, format, cell.shoppingCartButton(), [self](bool, const platform::Error&) {
        if (self)
            self->updateVisibleListButtons();
    });
}
