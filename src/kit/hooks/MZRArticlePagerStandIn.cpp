/*
 * Shows one article of a list as a line of text and steps forward through the list with a button.
 * An index is stored first and turned into text and a delegate call only while the screen is
 * showing, or else once it appears. The list is held weakly and looked up anew on each showing, so
 * a list that has gone reads as an empty one.
 */
#include "MZRArticlePagerStandIn.h"

#include "MZRArticleDetailPageSlideViewControllerDelegate.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRShopArticle.h"

#include "ui/IndexPath.h"
#include "ui/Label.h"
#include "ui/View.h"

MZRArticlePagerStandIn::MZRArticlePagerStandIn(std::weak_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource,
                                               QObject* parent)
    : MZRBaseViewController(parent), m_dataSource(std::move(dataSource))
{
    setTitle(QStringLiteral("Artikel"));
}

void MZRArticlePagerStandIn::setSelectedArticleIndex(qsizetype index, bool animated)
{
    Q_UNUSED(animated);
    // The index is stored unchecked; showSelectedArticle() tests its range against the list as it
    // is by then.
    m_selectedArticleIndex = index;
    if (isAppearing())
        showSelectedArticle();
}

void MZRArticlePagerStandIn::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    const QRectF bounds = view()->bounds();
    m_label = new platform::ui::Label();
    m_label->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    m_label->setNumberOfLines(0);
    // 16 points stay free on either side, so a view 320 wide gives a label 288 wide.
    m_label->setFrame(QRectF(16, 0, bounds.width() - 32, bounds.height()));
    m_label->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    view()->addSubview(m_label);
    setRightBarButton(QStringLiteral("Weiter"), [this] { setSelectedArticleIndex(m_selectedArticleIndex + 1, true); });
}

void MZRArticlePagerStandIn::viewDidAppear(bool animated)
{
    MZRBaseViewController::viewDidAppear(animated);
    showSelectedArticle();
}

// Index 3 in a list of 20 gives "Artikel 4 von 20"; index 20 is out of range and gives "Kein
// Artikel 21". An item that holds no article counts as missing too.
void MZRArticlePagerStandIn::showSelectedArticle()
{
    const auto dataSource = m_dataSource.lock();
    const qsizetype count = dataSource ? dataSource->displayData().size() : 0;
    const auto article = dataSource && m_selectedArticleIndex >= 0 && m_selectedArticleIndex < count
        ? dataSource->objectForIndexPath(platform::ui::IndexPath::forItem(m_selectedArticleIndex, 0))
              .value<std::shared_ptr<MZRShopArticle>>()
        : nullptr;
    // The label does not exist before viewDidLoad().
    if (m_label) {
        m_label->setText(article ? QStringLiteral("Artikel %1 von %2\n\n%3")
                                       .arg(m_selectedArticleIndex + 1)
                                       .arg(count)
                                       .arg(article->titel())
                                 : QStringLiteral("Kein Artikel %1").arg(m_selectedArticleIndex + 1));
    }
    if (article && m_delegate)
        m_delegate->didDisplayArticleAtIndex(*this, m_selectedArticleIndex);
}
