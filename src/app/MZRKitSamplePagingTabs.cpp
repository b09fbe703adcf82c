/*
 * Builds two text pages and shows them through a paging tab controller that fills the screen. The
 * constructor creates that controller and makes it a child; viewDidLoad puts its view into this
 * screen's view, then hands it the pages and styles its bar. The pages come from one helper, so
 * they differ just in title, text and background.
 */
#include "MZRKitSamplePagingTabs.h"

#include "GVKPagingTabBar.h"
#include "GVKPagingTabViewController.h"

#include "ui/Label.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"

using platform::ui::Color;
using platform::ui::View;
using platform::ui::ViewController;

namespace {

ViewController* page(const QString& title, const QString& text, const Color& background)
{
    auto* page = new ViewController;
    page->setTitle(title);
    page->tabBarItem()->setTitle(title);
    View* view = page->view();
    view->setBackgroundColor(background);
    auto* label = new platform::ui::Label;
    label->setText(text);
    label->setNumberOfLines(0);
    label->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    // Insets of 16 at the left and right: a view 320 wide gives a label 288 wide at x 16, which
    // then grows with the page.
    label->setFrame(view->bounds().adjusted(16, 0, -16, 0));
    label->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    view->addSubview(label);
    return page;
}

} // namespace

MZRKitSamplePagingTabs::MZRKitSamplePagingTabs(QObject* parent)
    : MZRBaseViewController(parent), m_pagingTabViewController(new GVKPagingTabViewController)
{
    setTitle(QStringLiteral("Paging tabs"));
    addChildViewController(m_pagingTabViewController);
}

QList<ViewController*> MZRKitSamplePagingTabs::shownChildViewControllers() const { return {m_pagingTabViewController}; }

void MZRKitSamplePagingTabs::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    View* pages = m_pagingTabViewController->view();
    pages->setFrame(view()->bounds());
    pages->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    view()->addSubview(pages);

    // The texts rely on this order: with the history first, the wish list is the page that a swipe
    // to the left brings in.
    m_pagingTabViewController->setViewControllers(
        {page(QStringLiteral("History"), QStringLiteral("The articles seen last. Swipe left for the wish list."),
              Color::whiteColor()),
         page(QStringLiteral("Wish list"), QStringLiteral("The articles kept for later. Swipe right for the history."),
              Color(0.96f, 0.96f, 0.96f))});
    GVKPagingTabBar* bar = m_pagingTabViewController->tabBar();
    bar->setBackgroundColor(Color::whiteColor());
    bar->setTintColor(Color(0.0f, 0.42f, 0.55f));
    bar->setSeparatorColor(Color::lightGrayColor());
    bar->setSelectionIndicatorHeight(3);
    bar->setHorizontalButtonPadding(20);
}
