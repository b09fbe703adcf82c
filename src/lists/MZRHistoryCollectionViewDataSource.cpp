/*
 * Turns the two stored histories into the sections of a collection view and supplies its cells,
 * headings and footer. A rebuild lays them out in a fixed order: an empty section for the first
 * group heading, the reading samples, an empty section for the second heading, then one section
 * per day. Day titles are kept in a parallel list, so both must be replaced together. Button
 * presses travel from the reusable views through small private methods to the delegate, which
 * decides what happens. Loading more raises the batch count and rebuilds everything.
 */
#include "MZRHistoryCollectionViewDataSource.h"

#include "GVKTheming.h"
#include "MZRArticleList.h"
#include "MZRConfiguration.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRHistoryCollectionViewDataSourceDelegate.h"
#include "MZRHistoryFooterView.h"
#include "MZRHistoryGroupHeaderView.h"
#include "MZRHistoryLists.h"
#include "MZRLabelCollectionHeaderView.h"
#include "MZRReadingSampleHistoyCollectionViewCell.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"

using platform::ui::CollectionView;
using platform::ui::IndexPath;

// m_targets stands in for this object in the button connections. It dies with the source, which
// ends those connections and turns the guards held by heading and footer actions null.
MZRHistoryCollectionViewDataSource::MZRHistoryCollectionViewDataSource() : m_targets(std::make_unique<QObject>()) {}

MZRHistoryCollectionViewDataSource::~MZRHistoryCollectionViewDataSource() = default;

// The amount is a target that follows the batch count, and it may exceed what is stored; callers
// limit it themselves.
qint64 MZRHistoryCollectionViewDataSource::currentNumberOfArticles() const
{
    return mzr_history::shownAmount(m_increment, MZRConfiguration::defaultConfiguration().maxArticleHistoryItems());
}

QVariantList MZRHistoryCollectionViewDataSource::articlesInSection(qsizetype section) const
{
    // A section out of range gives an empty list, so callers can ask for the first day before
    // anything has been built.
    return displayData().value(section).toList();
}

bool MZRHistoryCollectionViewDataSource::isMoreDataAvailable() const
{
    // A negative amount is raised to 0 first, since the unsigned conversion would turn it into a
    // huge number. With 20 shown, 45 stored articles mean more is available and 20 mean none.
    return quint64(std::max<qint64>(currentNumberOfArticles(), 0)) < MZRArticleList::defaultArticleHistory().contentCount();
}

quint64 MZRHistoryCollectionViewDataSource::totalNumberOfItems() const
{
    // This counts what is stored, whatever the page currently shows.
    return MZRArticleList::defaultReadingSamplesHistory().contentCount() + MZRArticleList::defaultArticleHistory().contentCount();
}

void MZRHistoryCollectionViewDataSource::loadMore()
{
    // The sections are built again from the start and not appended to, because the next batch may
    // continue a day that is already shown.
    ++m_increment;
    reloadData();
}

void MZRHistoryCollectionViewDataSource::reloadData()
{
    // The first section as an element: braces around a list alone copy it with some compilers.
    QVariantList sections{QVariant(QVariantList())};

    // Without a collection view the width is 0. The controller rebuilds once the list is resized
    // and a different number of cells fits.
    const double width = m_collectionView ? m_collectionView->bounds().width() : 0;
    m_numberOfArticleCellsInRow = MZRUtils::numberOfArticleCellsInRowForWidth(width, 0.0);
    const MZRArticleListItems samples = mzr_history::itemsNewestFirst(MZRArticleList::defaultReadingSamplesHistory());
    // One row at most: the number of cells that fit is the limit passed for the samples.
    sections.append(QVariant(mzr_history::articlesOfItems(samples, qsizetype(m_numberOfArticleCellsInRow))));
    sections.append(QVariant(QVariantList()));

    MZRArticleListItems articles = mzr_history::itemsNewestFirst(MZRArticleList::defaultArticleHistory());
    // The limit matters in both directions: a target of 20 with 7 stored has to stay 7, because
    // growing the vector would add null items that the loop below dereferences.
    articles.resize(std::size_t(std::clamp<qint64>(currentNumberOfArticles(), 0, qint64(articles.size()))));
    // By day, in the order of their first entry.
    QStringList titles;
    QList<QVariantList> days;
    for (const auto& item : articles) {
        const QString title = item->historyListSectionHeader();
        // Items are grouped by equal title. Three items titled A, A, B give the titles A, B and
        // the days with two and one articles, which become the first two day sections.
        qsizetype day = titles.indexOf(title);
        if (day < 0) {
            titles.append(title);
            days.append(QVariantList());
            // This is the index of the day just added; titles and days grow together, so one index
            // serves both.
            day = titles.size() - 1;
        }
        days[day].append(QVariant::fromValue(item->article()));
    }
    // An empty first day section is added even without articles, so the fixed sections are there
    // after each rebuild.
    if (days.isEmpty())
        sections.append(QVariant(QVariantList()));
    for (const QVariantList& day : std::as_const(days))
        sections.append(QVariant(day));

    setDisplayData(sections);
    m_sectionHeaderTitles = titles;
    // The handler runs last, when sections and titles already match, since a refresh of the view
    // it sets off would read both.
    loadMoreCompletionHandler()({}, {});
}

QVariant MZRHistoryCollectionViewDataSource::objectForIndexPath(const IndexPath& indexPath) const
{
    if (indexPath.section() < 0 || indexPath.section() >= displayData().size())
        return {};
    // An item beyond the end of its section gives an empty variant as well.
    return articlesInSection(indexPath.section()).value(indexPath.item());
}

std::optional<IndexPath> MZRHistoryCollectionViewDataSource::indexPathForObject(const QVariant& object) const
{
    const auto article = object.value<std::shared_ptr<MZRShopArticle>>();
    // An article can be in both histories. Searching from the start finds it among the reading
    // samples first; with m_daysOnly set the search skips that row and gives its place among the
    // days.
    for (qsizetype section = m_daysOnly ? kFirstDaySection : 0; section < displayData().size(); ++section) {
        const qsizetype item = mzr_history::indexOfArticle(articlesInSection(section), article);
        if (item >= 0)
            return IndexPath::forItem(item, section);
    }
    return std::nullopt;
}

qsizetype MZRHistoryCollectionViewDataSource::numberOfSectionsInCollectionView(CollectionView& collectionView)
{
    (void)collectionView;
    return displayData().size();
}

qsizetype MZRHistoryCollectionViewDataSource::numberOfItemsInSection(CollectionView& collectionView, qsizetype section)
{
    (void)collectionView;
    return articlesInSection(section).size();
}

platform::ui::CollectionViewCell* MZRHistoryCollectionViewDataSource::cellForItemAtIndexPath(CollectionView& collectionView,
                                                                                             const IndexPath& indexPath)
{
    if (indexPath.section() != kReadingSamplesSection)
        return MZRFetchMoreArrayCollectionViewDataSource::cellForItemAtIndexPath(collectionView, indexPath);
    platform::ui::CollectionViewCell* cell = collectionView.dequeueReusableCellWithReuseIdentifier(
        mzr_defaultReuseIdentifier<MZRReadingSampleHistoyCollectionViewCell>(), indexPath);
    if (auto* sampleCell = qobject_cast<MZRReadingSampleHistoyCollectionViewCell*>(cell)) {
        sampleCell->prepareWithObject(objectForIndexPath(indexPath));
        platform::ui::Button* button = sampleCell->readingSampleButton();
        // The button carries the item's position, which openReadingSample turns back into an
        // article when it is pressed.
        button->setTag(int(indexPath.item()));
        // Cells are reused, so a connection from an earlier use may still be there. Without this
        // step one press would open the sample several times.
        QObject::disconnect(button, nullptr, m_targets.get(), nullptr);
        button->addTarget(m_targets.get(), [this, button] { openReadingSample(*button); });
    }
    return cell;
}

platform::ui::CollectionReusableView* MZRHistoryCollectionViewDataSource::viewForSupplementaryElementOfKind(
    CollectionView& collectionView, const QString& kind, const IndexPath& indexPath)
{
    // The reusable views keep their actions and may outlive this source. The actions capture this
    // pointer by value and check it before they touch the source.
    const QPointer<QObject> alive(m_targets.get());
    if (kind == CollectionView::elementKindSectionFooter) {
        platform::ui::CollectionReusableView* view =
            MZRFetchMoreArrayCollectionViewDataSource::viewForSupplementaryElementOfKind(collectionView, kind, indexPath);
        // The base supplies the footer; the delete button is set up just where it really is the
        // history footer.
        if (auto* footer = qobject_cast<MZRHistoryFooterView*>(view)) {
            platform::ui::Button* button = footer->deleteButton();
            button->setTitle(platform::localizedString(QStringLiteral("history_delete_list")));
            footer->setDeleteAction([this, button, alive] {
                if (alive)
                    deleteList(*button);
            });
            footer->setNeedsLayout();
        }
        return view;
    }
    if (kind != CollectionView::elementKindSectionHeader)
        return nullptr;

    const qsizetype section = indexPath.section();
    if (section >= kFirstDaySection) {
        auto* header = qobject_cast<MZRLabelCollectionHeaderView*>(collectionView.dequeueReusableSupplementaryViewOfKind(
            kind, MZRLabelCollectionHeaderView::defaultReuseIdentifier(), indexPath));
        if (header) {
            setFontClass(*header->titleLabel(), QStringLiteral("FRbLaDz"));
            // Titles start at 0 while day sections start at kFirstDaySection, so the first day
            // takes title 0 and the next one title 1. A missing title gives an empty text.
            header->titleLabel()->setText(m_sectionHeaderTitles.value(section - kFirstDaySection));
        }
        return header;
    }
    // The reading-sample section has no heading of its own; the one above it belongs to section 0.
    if (section != 0 && section != 2)
        return nullptr;
    auto* header = qobject_cast<MZRHistoryGroupHeaderView*>(collectionView.dequeueReusableSupplementaryViewOfKind(
        kind, mzr_defaultReuseIdentifier<MZRHistoryGroupHeaderView>(), indexPath));
    if (!header)
        return nullptr;
    platform::ui::Button* button = header->actionButton();
    // A reused heading may last have served the other group, so each branch sets both title and
    // action again.
    if (section == 0) {
        header->titleLabel()->setText(platform::localizedString(QStringLiteral("history_recently_viewed_reading_samples_title")));
        header->setAction([this, button, alive] {
            if (alive)
                readingSamplesActionButtonPressed(*button);
        });
        // The delegate sets the button's text or image, as these depend on state the source does
        // not hold.
        if (m_delegate)
            m_delegate->didDisplayReadingSamplesActionButton(*this, *button);
    } else {
        header->titleLabel()->setText(platform::localizedString(QStringLiteral("history_recently_viewed_articles_title")));
        header->setAction([this, button, alive] {
            if (alive)
                layoutToggleAction(*button);
        });
        if (m_delegate)
            m_delegate->didDisplayLayoutButton(*this, *button);
    }
    // Layout is requested after the delegate has dressed the button, because its size may have
    // changed with the new content.
    header->setNeedsLayout();
    return header;
}

void MZRHistoryCollectionViewDataSource::layoutToggleAction(platform::ui::Button& button)
{
    // Without a delegate the press has no effect; the other forwarding methods keep to this too.
    if (m_delegate)
        m_delegate->didPressLayoutButton(*this, button);
}

void MZRHistoryCollectionViewDataSource::deleteList(platform::ui::Button& button)
{
    if (m_delegate)
        m_delegate->didPressDeleteButton(*this, button);
}

void MZRHistoryCollectionViewDataSource::openReadingSample(platform::ui::Button& button)
{
    // The article is looked up at the moment of the press, from the sections as they are then. If
    // the tag no longer points at an item, the lookup ends in a null pointer and nothing opens.
    const auto article =
        articlesInSection(kReadingSamplesSection).value(button.tag()).value<std::shared_ptr<MZRShopArticle>>();
    if (article && m_delegate)
        m_delegate->openReadingSampleForArticle(*this, article);
}

void MZRHistoryCollectionViewDataSource::readingSamplesActionButtonPressed(platform::ui::Button& button)
{
    if (m_delegate)
        m_delegate->didPressReadingSamplesActionButton(*this, button);
}
