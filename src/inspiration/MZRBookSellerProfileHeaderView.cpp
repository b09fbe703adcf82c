/*
 * Builds, fills and lays out the head of a bookseller's profile. setupWithBookseller() shows the
 * bookseller at once and asks the backend for their store; the answer comes back through
 * setStoreInfo(), and both lead to updateProfileData(), which fills the labels, requests the
 * portrait and drops the cached heights. heightThatFits() and the layout pass share arrange(), so
 * the measured height and the frames agree. Late answers are checked against what the header shows
 * by then, because one header may be given several booksellers in turn.
 */
#include "MZRBookSellerProfileHeaderView.h"

#include "GVKTheming.h"
#include "MZRBackendService.h"
#include "MZRBooksellerIconView.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRImageManager.h"
#include "MZRJSONMapping.h"
#include "MZRReviewer.h"
#include "MZRStoreInfo.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewLayout.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using platform::ui::Label;

namespace {

// The gap inside a group: between the store's name and its city, and between a title and its
// value. Groups stand half a margin apart, 5 on the phone and 10 on the tablet.
constexpr double kLineGap = 2.0;

Label* makeLabel(const QString& fontClass, int lines)
{
    auto* label = new Label;
    setFontClass(*label, fontClass);
    label->setNumberOfLines(lines);
    return label;
}

// A hidden or empty label has no height, and arrange() then leaves out its gap too, so the lines
// below move up. Rounding up keeps a fraction of a point from cutting the text: 16.2 becomes 17.
double heightOf(const Label* label, double width)
{
    if (label->isHidden() || label->text().isEmpty())
        return 0;
    return std::ceil(label->sizeThatFits(QSizeF(width, 0)).height());
}

// For the department and the favourite writers, which stand under a title: without this the title
// would have a blank below it. The store lines have no title and simply collapse when empty.
QString notSpecifiedIfEmpty(const QString& text)
{
    return text.isEmpty() ? platform::localizedString(QStringLiteral("generic_not_specified")) : text;
}

} // namespace

MZRBookSellerProfileHeaderView::MZRBookSellerProfileHeaderView(const QRectF& frame)
    : platform::ui::CollectionReusableView(frame)
    , m_layoutToggleButton(new platform::ui::Button(platform::ui::Button::ButtonType::Custom))
    , m_reviewsTitleLabel(makeLabel(QStringLiteral("FSecH"), 1))
    , m_incrementLabel(makeLabel(QStringLiteral("FCt"), 1))
    , m_booksellerNameLabel(makeLabel(QStringLiteral("FH3"), 2))
    , m_profileIconView(MZRBooksellerIconView::booksellerIconView())
    , m_storeNameLabel(makeLabel(QStringLiteral("FB1"), 2))
    , m_storeNameAdditionLabel(makeLabel(QStringLiteral("FB1"), 2))
    , m_departmentTitleLabel(makeLabel(QStringLiteral("FCt"), 1))
    , m_departmentLabel(makeLabel(QStringLiteral("FB1"), 2))
    , m_favoritesWriterTitle(makeLabel(QStringLiteral("FCt"), 1))
    , m_favoriteWritersLabel(makeLabel(QStringLiteral("FB1"), 0))
{
    const bool pad = MZRUtils::isDeviceiPad();
    m_margin = pad ? 2 * kPhoneMargin : kPhoneMargin;
    m_portraitSize = pad ? 1.25 * kPhonePortraitSize : kPhonePortraitSize;

    m_profileIconView->booksellerIcon()->setImage(platform::ui::Image::imageNamed(MZRBooksellerIconView::kDefaultIconName));
    // The portrait shows a bookseller, it opens nothing here.
    m_profileIconView->booksellerButton()->setEnabled(false);
    // The three titles are set only here; updateProfileData() changes the values and leaves the
    // titles alone.
    m_favoritesWriterTitle->setText(platform::localizedString(QStringLiteral("bookseller_profile_favorite_writers_title")));
    m_departmentTitleLabel->setText(platform::localizedString(QStringLiteral("bookseller_profile_department_title")));
    m_reviewsTitleLabel->setText(platform::localizedString(QStringLiteral("bookseller_profile_reviews_title")));
    // Selected means list: the toggle shows the look it switches to.
    m_layoutToggleButton->setImage(platform::ui::Image::imageNamed(QStringLiteral("nb_listview")));
    m_layoutToggleButton->setImage(platform::ui::Image::imageNamed(QStringLiteral("nb_gridview")),
                                   platform::ui::Button::Selected);
    m_layoutToggleButton->setAccessibilityIdentifier(QStringLiteral("layoutToggleButton"));

    for (View* view : std::initializer_list<View*>{m_profileIconView, m_booksellerNameLabel, m_storeNameLabel,
                                                   m_storeNameAdditionLabel, m_departmentTitleLabel, m_departmentLabel,
                                                   m_favoritesWriterTitle, m_favoriteWritersLabel, m_reviewsTitleLabel,
                                                   m_incrementLabel, m_layoutToggleButton})
        addSubview(view);
}

MZRBookSellerProfileHeaderView::~MZRBookSellerProfileHeaderView() = default;

QString MZRBookSellerProfileHeaderView::defaultReuseIdentifier()
{
    return mzr_defaultReuseIdentifier<MZRBookSellerProfileHeaderView>();
}

MZRBookSellerProfileHeaderView* MZRBookSellerProfileHeaderView::headerView() { return new MZRBookSellerProfileHeaderView; }

// Defined here because the header only declares MZRBooksellerIconView, and the call needs its full
// type.
platform::ui::ImageView* MZRBookSellerProfileHeaderView::profileImageView() const { return m_profileIconView->booksellerIcon(); }

// Also where the store lookup ends. A null store is valid and empties both store lines. The
// looked-up id is not touched, so setting a store directly neither starts nor cancels a lookup.
void MZRBookSellerProfileHeaderView::setStoreInfo(std::shared_ptr<MZRStoreInfo> storeInfo)
{
    m_storeInfo = std::move(storeInfo);
    updateProfileData();
}

// The lookup is keyed by the store's id, not by the bookseller: a second bookseller from the same
// store keeps the store lines and only gets their own texts and portrait. Passing the same
// bookseller with an unchanged store id changes nothing.
void MZRBookSellerProfileHeaderView::setupWithBookseller(std::shared_ptr<MZRReviewer> bookseller)
{
    // Compared before the next line overwrites the old value.
    const bool sameBookseller = bookseller == m_bookseller;
    m_bookseller = std::move(bookseller);
    const QString storeId = m_bookseller && m_bookseller->storeId().isValid()
        ? QString::number(mzr_number::integerValue(m_bookseller->storeId()))
        : QString();
    // Asked again with the same store, the header keeps the answer it has (or awaits).
    if (m_storeLookedUp && storeId == m_lookedUpStoreId) {
        if (!sameBookseller)
            updateProfileData();
        return;
    }
    // The old store goes before the texts are filled, so the new bookseller is not shown with the
    // previous one's store while the answer is on its way.
    m_storeInfo = nullptr;
    updateProfileData();
    // The flag tells a first call from a repeated one without a store, as both have an empty id;
    // without it a first call with null would return before any text is filled. The id is stored
    // before the request because the callback compares against it. An empty id is stored too,
    // which makes a pending answer for the former store drop out.
    m_storeLookedUp = true;
    m_lookedUpStoreId = storeId;
    if (storeId.isEmpty())
        return;
    ++m_storeLookupCount;
    QPointer<MZRBookSellerProfileHeaderView> self(this);
    MZRBackendService::storeInformationForStoreId(
        storeId, [self, storeId](const std::shared_ptr<MZRStoreInfo>& store, const platform::Error& error) {
            // A header given another store meanwhile drops this answer.
            if (!self || self->m_lookedUpStoreId != storeId)
                return;
            // An error counts as no store: the store lines end up empty, and the same id is not
            // asked for again while it stays the current one.
            self->setStoreInfo(error ? nullptr : store);
        });
}

// Bookseller and store may both be null: the names become empty and the two titled values fall
// back to their placeholder. invalidateHeight() comes last because it may measure at once and
// needs the new texts in place.
void MZRBookSellerProfileHeaderView::updateProfileData()
{
    MZRReviewer* reviewer = m_bookseller.get();
    m_booksellerNameLabel->setText(reviewer ? reviewer->name() : QString());
    m_storeNameLabel->setText(m_storeInfo ? m_storeInfo->name() : QString());
    // City first, then the addition: "Berlin" and "Mitte" give "Berlin Mitte". Without a city the
    // line stays empty even if there is an addition.
    QString addition = m_storeInfo ? m_storeInfo->city() : QString();
    if (!addition.isEmpty() && m_storeInfo && !m_storeInfo->nameAddition().isEmpty())
        addition += QStringLiteral(" %1").arg(m_storeInfo->nameAddition());
    m_storeNameAdditionLabel->setText(addition);
    m_departmentLabel->setText(notSpecifiedIfEmpty(reviewer ? reviewer->department() : QString()));
    m_favoriteWritersLabel->setText(notSpecifiedIfEmpty(reviewer ? reviewer->favoriteAuthors() : QString()));
    loadPortrait();
    invalidateHeight();
}

void MZRBookSellerProfileHeaderView::loadPortrait()
{
    // Back to the default picture first, so a former bookseller's portrait does not stay when
    // there is no bookseller, the load fails or the answer takes long.
    m_profileIconView->booksellerIcon()->setImage(platform::ui::Image::imageNamed(MZRBooksellerIconView::kDefaultIconName));
    if (!m_bookseller)
        return;
    QPointer<MZRBookSellerProfileHeaderView> self(this);
    // The captured pointer keeps the reviewer alive until the answer, so no other reviewer can get
    // the same address and comparing pointers is enough.
    const std::shared_ptr<MZRReviewer> asked = m_bookseller;
    MZRImageManager::sharedInstance().loadBooksellerProfileImageForBookseller(
        *asked, nullptr, [self, asked](const platform::ui::Image& image, const platform::Error&) {
            // A portrait that comes after the header was given another bookseller is
            // not theirs.
            if (!self || self->m_bookseller != asked || image.isNull())
                return;
            self->m_profileIconView->booksellerIcon()->setImage(image);
        });
}

void MZRBookSellerProfileHeaderView::invalidateHeight()
{
    // Emptied before heightThatFits() is asked below, which would otherwise return the old height
    // and find nothing to correct. The layout pass is needed even at an unchanged height, as lines
    // may have moved within it.
    m_heightCache.clear();
    setNeedsLayout();
    // The list sized the header as it laid out; a store that answers later brings lines
    // the header must grow by, or its last lines and the toggle fall below its edge.
    auto* list = qobject_cast<platform::ui::CollectionView*>(superview());
    // A header without a height has not been laid out yet and has nothing to correct. Differences
    // up to half a point count as equal: 154 against 154.4 starts no new layout.
    if (list && list->collectionViewLayout() && bounds().height() > 0
        && std::abs(heightThatFits(bounds().width()) - bounds().height()) > 0.5)
        list->collectionViewLayout()->invalidateLayout();
}

// Widths are cached by the nearest whole point, so 319.6 and 320.4 share one entry. Only
// invalidateHeight() empties the cache; text set through a label's accessor does not.
double MZRBookSellerProfileHeaderView::heightThatFits(double width) const
{
    const int key = int(std::lround(width));
    const auto cached = m_heightCache.constFind(key);
    if (cached != m_heightCache.constEnd())
        return *cached;
    const double height = arrange(width, false);
    m_heightCache.insert(key, height);
    return height;
}

void MZRBookSellerProfileHeaderView::layoutSubviews()
{
    platform::ui::CollectionReusableView::layoutSubviews();
    arrange(bounds().width(), true);
}

// Walks down the texts with y. At 320 points on the phone they start at 10 + 80 + 10 = 100 and are
// 320 - 100 - 10 = 210 wide. Measuring must not move anything, so each setFrame() depends on
// apply.
double MZRBookSellerProfileHeaderView::arrange(double width, bool apply) const
{
    const double m = m_margin;
    const double textX = m + m_portraitSize + m;
    const double textWidth = std::max(0.0, width - textX - m);
    double y = m;
    // The frame is set even at zero height, so a label that lost its text does not keep its old
    // place; only a line with a height moves y on.
    const auto place = [&](Label* label, double gapAfter) {
        const double height = heightOf(label, textWidth);
        if (apply)
            label->setFrame(QRectF(textX, y, textWidth, height));
        if (height > 0)
            y += height + gapAfter;
    };
    place(m_booksellerNameLabel, m / 2);
    place(m_storeNameLabel, kLineGap);
    place(m_storeNameAdditionLabel, m / 2);
    place(m_departmentTitleLabel, kLineGap);
    place(m_departmentLabel, m / 2);
    place(m_favoritesWriterTitle, kLineGap);
    place(m_favoriteWritersLabel, 0);
    // The reviews row starts below the portrait or the texts, whichever ends lower. On the phone,
    // texts ending at 70 give max(90, 70) + 10 = 100 and a total of 100 + 44 + 10 = 154; texts
    // ending at 130 give 140 and 194.
    const double top = std::max(m + m_portraitSize, y) + m;
    if (apply)
        m_profileIconView->setFrame(QRectF(m, m, m_portraitSize, m_portraitSize));

    // The reviews row: its title on the left, the count beside it, the toggle on the right.
    const double rowHeight = kToggleSize;
    if (apply) {
        const double toggleX = width - m - kToggleSize;
        m_layoutToggleButton->setFrame(QRectF(toggleX, top, kToggleSize, kToggleSize));
        // The count gives way first. At 320 points on the phone the toggle starts at 266, so the
        // title may be 246 wide. After a title of 100 the count starts at 115 and has 266 - 115 -
        // 10 = 141; after a title of 246 it has nothing left.
        const double titleWidth = std::max(0.0, std::min(std::ceil(m_reviewsTitleLabel->sizeThatFits(QSizeF(0, 0)).width()),
                                                         toggleX - 2 * m));
        const double titleHeight = heightOf(m_reviewsTitleLabel, titleWidth);
        m_reviewsTitleLabel->setFrame(QRectF(m, top + (rowHeight - titleHeight) / 2, titleWidth, titleHeight));
        const double countX = m + titleWidth + m / 2;
        const double countHeight = heightOf(m_incrementLabel, std::max(0.0, toggleX - countX - m));
        m_incrementLabel->setFrame(QRectF(countX, top + (rowHeight - countHeight) / 2, std::max(0.0, toggleX - countX - m),
                                          countHeight));
    }
    return std::ceil(top + rowHeight + m);
}
