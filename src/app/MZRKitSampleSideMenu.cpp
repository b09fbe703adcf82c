/*
 * Joins a sample menu and a content page with one label, and turns what the menu reports into text
 * on that label. The constructor builds both sides and registers this object as the menu's
 * delegate; the menu then calls the delegate methods, which end in showResult. Pinning also
 * changes the container, and a filter change also schedules a reload of the menu.
 */
#include "MZRKitSampleSideMenu.h"

#include "MZRKitSampleSideMenuTable.h"
#include "MZRSideMenuContainerView_iPad.h"
#include "MZRUtils.h"

#include "ui/Label.h"
#include "ui/View.h"

#include <QStringList>

namespace {
constexpr double kMargin = 16;
constexpr double kPageLoadDelay = 0.6;
} // namespace

MZRKitSampleSideMenu::MZRKitSampleSideMenu(QObject* parent)
    : MZRSideMenuContainerViewController_iPad(parent)
{
    setTitle(QStringLiteral("Side menu"));
    auto* content = new platform::ui::ViewController;
    setContentViewController(content);
    m_result = new platform::ui::Label;
    m_result->setNumberOfLines(0);
    m_result->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    m_result->setText(QStringLiteral("Swipe right or use the button at the left edge for the menu."));
    const QRectF bounds = content->view()->bounds();
    // A strip 120 high around the middle: with bounds of 768 by 1024 it starts at x 16, y 452 and
    // is 736 wide. The flexible top and bottom margins keep it in the middle when the height
    // changes.
    m_result->setFrame(QRectF(kMargin, bounds.height() / 2 - 60, bounds.width() - 2 * kMargin, 120));
    m_result->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleTopMargin
                                  | platform::ui::View::FlexibleBottomMargin);
    content->view()->addSubview(m_result);

    m_menu = new MZRKitSampleSideMenuTable;
    m_menu->setDelegate(this);
    setSideMenuViewController(m_menu);
}

MZRKitSampleSideMenu::~MZRKitSampleSideMenu()
{
    // The menu may outlive this object or be gone already. Clearing the delegate stops a surviving
    // menu from calling into a destroyed screen, and the QPointer reads as null in the other case.
    if (m_menu)
        m_menu->setDelegate(nullptr);
}

void MZRKitSampleSideMenu::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    contentView()->setOptionSliderViewInset(insets);
    contentView()->setContentViewInset(insets);
}

void MZRKitSampleSideMenu::viewDidLoad()
{
    MZRSideMenuContainerViewController_iPad::viewDidLoad();
    m_menu->reloadData();
}

void MZRKitSampleSideMenu::showResult(const QString& text)
{
    if (m_result)
        m_result->setText(text);
}

void MZRKitSampleSideMenu::didChangeSortOption(MZRSideMenuTableViewController_iPad&, const QString& sortOption)
{
    showResult(QStringLiteral("Sort order: %1").arg(sortOption));
}

void MZRKitSampleSideMenu::pinnedStateChanged(MZRSideMenuTableViewController_iPad& controller, bool pinned)
{
    // The argument is just the wish; the container decides. Button and text below therefore read
    // the state back, so a refused pin shows "Not pinned" although pinned was true.
    setSideMenuPinned(pinned);
    // A refused pin leaves the button as the panel is.
    controller.pinButton()->setSelected(isSideMenuPinned());
    showResult(isSideMenuPinned() ? QStringLiteral("Pinned") : QStringLiteral("Not pinned"));
}

void MZRKitSampleSideMenu::layoutButtonModeDidChange(MZRSideMenuTableViewController_iPad&, uint state)
{
    // State 1 means the list; every other value is shown as the grid.
    showResult(state == 1 ? QStringLiteral("Layout: list") : QStringLiteral("Layout: grid"));
}

void MZRKitSampleSideMenu::didChangeFilterOptions(MZRSideMenuTableViewController_iPad&,
                                                  const std::optional<QHash<QString, QString>>& filterOptions)
{
    QStringList pairs;
    if (filterOptions) {
        for (auto it = filterOptions->cbegin(); it != filterOptions->cend(); ++it)
            pairs << QStringLiteral("%1=%2").arg(it.key(), it.value());
        // A QHash has no fixed order, so the pairs are sorted to give the same text for the same
        // choice.
        pairs.sort();
    }
    // No value at all means a reset, whereas an empty hash still counts as a choice and shows
    // "Filters: " with nothing after it.
    showResult(filterOptions ? QStringLiteral("Filters: %1").arg(pairs.join(QStringLiteral(", ")))
                             : QStringLiteral("Filters reset"));
    // The block runs 0.6 seconds later, when the menu may have been deleted. It captures a guarded
    // pointer instead of this, and does nothing once that pointer is null.
    const QPointer<MZRKitSampleSideMenuTable> menu(m_menu);
    MZRUtils::performBlockAfterDelay(
        [menu] {
            if (menu)
                menu->reloadData();
        },
        kPageLoadDelay);
}

void MZRKitSampleSideMenu::didSelectSubcategory(MZRSideMenuTableViewController_iPad&, const QVariant& subcategory)
{
    showResult(QStringLiteral("Subcategory: %1").arg(subcategory.toString()));
}
