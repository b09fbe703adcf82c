#include "MZRNextGraphViewController.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertAction.h"
#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertView.h"
#include "GVKFloatingAlertsViewController.h"
#include "GVKNetworkGraphAdditions.h"
#include "GVKNetworkGraphView.h"
#include "GVKTheming.h"
#include "MZRAppURLTargets.h"
#include "MZRArticleCoverImageView.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRBackendService.h"
#include "MZRImageManager.h"
#include "MZRMorvinNextOperation.h"
#include "MZRMorvinNextSearchViewController.h"
#include "MZRNextArticle.h"
#include "MZRNextGraphItemView.h"
#include "MZRNextHelpViewController.h"
#include "MZRNextScanViewController.h"
#include "MZRNextTreeNode.h"
#include "MZRShopArticle.h"
#include "MZRUsageEventReporter.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "net/URLError.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RepeatingPulse.h"
#include "ui/TapGestureRecognizer.h"

#include <QSet>

#include <array>
#include <functional>
#include <utility>

using platform::ui::IndexPath;
using platform::ui::View;

namespace {

// Looks by depth: item sizes, cover insets (the larger bottom inset when the item shows
// its reading-sample button) and shadow offsets, phone and tablet.
struct DepthLook {
    QSizeF phoneSize, padSize;
    double phoneInset, padInset;
    double phoneButtonBottom, padButtonBottom;
    double phoneShadow, padShadow;
};
const std::array<DepthLook, 3> kLooks{{
    {{90, 140}, {164, 255}, 5, 10, 25, 25, 10, 20},
    {{64, 100}, {115, 180}, 3, 6, 20, 20, 5, 10},
    {{52, 80}, {70, 110}, 2, 4, 2, 4, 3, 5},
}};

constexpr double kPlaceholderShowDelay = 0.5;
constexpr double kPulseDelay = 1.0;
constexpr double kPulseDuration = 1.0;
constexpr double kPulseScale = 1.05;
constexpr double kPulseOpacity = 0.5;
constexpr double kMoveDuration = 0.5;
// The placeholder of a first load sits this far above the view's centre.
constexpr double kPlaceholderRise = 49;
constexpr double kButtonSize = 44;
// Room kept free around the centre work when banners come near it.
constexpr double kCentreClearance = 10;

QString text(const char* key) { return platform::localizedString(QString::fromLatin1(key)); }

double placeholderInset() { return MZRUtils::isDeviceiPad() ? 10 : 5; }

QSizeF centreSize() { return MZRUtils::isDeviceiPad() ? kLooks[0].padSize : kLooks[0].phoneSize; }

// The screen's view: it tells the screen when it has laid out, so that banners and centre
// follow a new size.
class LayoutReportingView : public View {
public:
    LayoutReportingView(const QRectF& frame, std::function<void()> didLayout)
        : View(frame)
        , m_didLayout(std::move(didLayout))
    {
    }

protected:
    void layoutSubviews() override
    {
        View::layoutSubviews();
        m_didLayout();
    }

private:
    std::function<void()> m_didLayout;
};

std::shared_ptr<MZRShopArticle> shopArticleOf(const MZRNextTreeNode* node)
{
    return node && node->article() ? node->article()->shopArticle() : nullptr;
}

QString workKeyOf(const QVariant& workId)
{
    return workId.isValid() && !workId.isNull() ? MZRNextTreeNode::workIdKey(QJsonValue::fromVariant(workId)) : QString();
}

// Whether an answer is the tree of the work asked for: its root is that work.
bool isTreeOfWork(const MZRNextTreeNode& tree, const QVariant& workId)
{
    const QString asked = workKeyOf(workId);
    return !asked.isEmpty() && tree.article() && workKeyOf(tree.article()->werkId()) == asked;
}

QString workKeyOf(const MZRNextTreeNode& node)
{
    return node.article() ? workKeyOf(node.article()->werkId()) : QString();
}

// At most what was asked for, and only as deep as items have a size: the first ring works
// of the answer, each with its first works as leaves. A work shows once: the centre is not
// on its own ring, a ring work stands there once (and is loaded once) and in no outer ring,
// and an outer ring names a work once. Works without article are never left out.
std::shared_ptr<MZRNextTreeNode> boundedCentreTree(const MZRNextTreeNode& tree)
{
    auto root = MZRNextTreeNode::initWithArticle(tree.article());
    QSet<QString> shown{workKeyOf(tree)};
    constexpr auto kRing = std::size_t(MZRNextGraphViewController::kCentrePageSize);
    constexpr auto kOuter = std::size_t(MZRMorvinNextOperation::kPageSize);
    std::vector<std::shared_ptr<MZRNextTreeNode>> answeredRing;
    for (std::size_t i = 0; i < tree.children().size() && answeredRing.size() < kRing; ++i) {
        const auto answered = tree.childAt(i);
        const QString work = workKeyOf(*answered);
        if (!work.isEmpty() && shown.contains(work))
            continue;
        shown.insert(work);
        answeredRing.push_back(answered);
        root->addChild(MZRNextTreeNode::initWithArticle(answered->article()));
    }
    for (std::size_t i = 0; i < answeredRing.size(); ++i) {
        const auto node = root->childAt(i);
        QSet<QString> taken = shown;
        for (std::size_t j = 0; j < answeredRing[i]->children().size() && node->children().size() < kOuter; ++j) {
            const auto answered = answeredRing[i]->childAt(j);
            const QString work = workKeyOf(*answered);
            if (!work.isEmpty() && taken.contains(work))
                continue;
            taken.insert(work);
            node->addChild(MZRNextTreeNode::initWithArticle(answered->article()));
        }
    }
    return root;
}

} // namespace

MZRNextGraphViewController::MZRNextGraphViewController(std::shared_ptr<MZRShopArticle> article, QObject* parent)
    : MZRBaseViewController(parent)
    , m_article(std::move(article))
{
}

MZRNextGraphViewController::~MZRNextGraphViewController()
{
    // Loads still waiting or under way have nothing left to fill.
    m_queue.cancelAllOperations();
    // Out of every view between loads, the placeholders are the screen's own.
    if (m_placeholderImageView && !m_placeholderImageView->parentWidget())
        delete m_placeholderImageView.data();
    if (m_placeholderBorderView && !m_placeholderBorderView->parentWidget())
        delete m_placeholderBorderView.data();
    if (m_nextGraphView) {
        m_nextGraphView->setDataSource(nullptr);
        m_nextGraphView->setDelegate(nullptr);
    }
}

GVKNetworkGraphView* MZRNextGraphViewController::nextGraphView() const { return m_nextGraphView; }

void MZRNextGraphViewController::installArticleHook()
{
    MZRArticleFeatureHooks::shared().showGraphForArticle = [](const std::shared_ptr<MZRShopArticle>& article,
                                                              platform::ui::ViewController& screen) {
        platform::ui::NavigationController* navigation = screen.navigationController();
        if (!navigation)
            navigation = qobject_cast<platform::ui::NavigationController*>(&screen);
        if (navigation)
            navigation->pushViewController(new MZRNextGraphViewController(article), true);
    };
}

void MZRNextGraphViewController::loadView()
{
    QPointer<MZRNextGraphViewController> self(this);
    setView(new LayoutReportingView(QRectF(QPointF(), platform::Device::screenSize()), [self] {
        if (self)
            self->viewDidLayoutSubviews();
    }));
    View* root = view();
    const QRectF bounds = root->bounds();

    m_nextGraphView = new GVKNetworkGraphView(bounds);
    m_nextGraphView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    root->addSubview(m_nextGraphView);

    // The search and help controls sit in the bottom corners, out of the alerts' way.
    const double bottom = bounds.height() - 12 - kButtonSize;
    m_searchButton = new platform::ui::Button(platform::ui::Button::ButtonType::Custom,
                                              QRectF(12, bottom, kButtonSize, kButtonSize));
    m_searchButton->setAutoresizingMask(View::FlexibleTopMargin);
    m_searchButton->setImage(platform::ui::Image::imageNamed(QStringLiteral("sp_zq_spy")));
    m_searchButton->setBackgroundColor(platform::ui::Color::whiteColor());
    m_searchButton->setCornerRadius(kButtonSize / 2);
    m_searchButton->setAccessibilityIdentifier(QStringLiteral("morvinNextSearchButton"));
    m_searchButton->addTarget(this, [this] { openSearch(); });
    root->addSubview(m_searchButton);

    m_helpButton = new platform::ui::Button(platform::ui::Button::ButtonType::Custom,
                                            QRectF(bounds.width() - 12 - kButtonSize, bottom, kButtonSize, kButtonSize));
    m_helpButton->setAutoresizingMask(View::FlexibleLeftMargin | View::FlexibleTopMargin);
    m_helpButton->setTitle(QStringLiteral("?"));
    m_helpButton->setTitleColor(gvk_colorWithName(QStringLiteral("CSf2")));
    m_helpButton->setBackgroundColor(platform::ui::Color::whiteColor());
    m_helpButton->setCornerRadius(kButtonSize / 2);
    m_helpButton->setAccessibilityIdentifier(QStringLiteral("morvinNextHelpButton"));
    m_helpButton->addTarget(this, [this] { openHelpFromButton(); });
    root->addSubview(m_helpButton);

    m_floatingAlertsContainerView = new View(QRectF(0, 0, bounds.width(), 0));
    m_floatingAlertsContainerView->setAutoresizingMask(View::FlexibleWidth);
    root->addSubview(m_floatingAlertsContainerView);
}

void MZRNextGraphViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    const bool pad = MZRUtils::isDeviceiPad();
    GVKNetworkGraphView* graph = m_nextGraphView;
    graph->setDataSource(this);
    graph->setDelegate(this);

    graph->setMinimumSpreadFactor(pad ? 0.63 : 0.7);
    graph->setMaximumSpreadFactor(pad ? 1.0 : 2.0);
    graph->setSpreadFactor(graph->minimumSpreadFactor(), false);
    graph->setRotationOffset(2.3736477827122884);
    graph->setForceOddNumberOfMainItems(false);
    graph->setDepthShrinkFactor(0.8, false);
    graph->setLineColor(platform::ui::Color::whiteColor());
    graph->setLineWidth(pad ? 4 : 2);
    graph->setOverflowBehavior(0);

    view()->setBackgroundColor(gvk_colorWithName(QStringLiteral("CSf2")));
    graph->setBackgroundColor(gvk_colorWithName(QStringLiteral("CSf2")));

    platform::ui::Button* more = graph->overflowButton();
    more->setBackgroundImage(platform::ui::Image::imageNamed(QStringLiteral("ic_ueberfluss")));
    more->setTitle(text("generic_more_text"));
    more->setBackgroundColor(platform::ui::Color());
    more->sizeToFit();
    // Sized to fit its background picture, which the title alone would not.
    const QSizeF picture = more->backgroundImageForState(platform::ui::Button::Normal).size();
    more->setFrame(QRectF(more->frame().topLeft(), more->frame().size().expandedTo(picture)));
    setFontClass(*more, QStringLiteral("FB1a"));
    more->setTitleEdgeInsets(pad ? QMarginsF(-6, -28, 0, 0) : QMarginsF(-3, -19, 0, 0));

    m_placeholderImageView = new platform::ui::ImageView;
    m_placeholderImageView->setContentMode(View::ContentMode::ScaleAspectFit);
    m_placeholderBorderView = new View;
    m_placeholderBorderView->setBackgroundColor(platform::ui::Color::whiteColor());

    startActivityFromItemView(nullptr);
    reloadData();

    m_doubleTapRecognizer = new platform::ui::TapGestureRecognizer(this);
    m_doubleTapRecognizer->setNumberOfTapsRequired(2);
    connect(m_doubleTapRecognizer, &platform::ui::GestureRecognizer::recognized, this,
            [this](platform::ui::GestureRecognizer* recognizer) { handleDoubleTap(recognizer); });
    graph->addGestureRecognizer(m_doubleTapRecognizer);
    graph->tapGestureRecognizer()->requireGestureRecognizerToFail(m_doubleTapRecognizer);

    m_floatingAlertsViewController = setupFloatingAlertsWithParentView(m_floatingAlertsContainerView, true);
    m_floatingAlertsViewController->setDelegate(this);

    if (!MZRUserSettings().morvinNextInfoDismissed())
        showNextInfoFloatingAlert();

    auto* logo = new platform::ui::ImageView;
    logo->setImage(platform::ui::Image::imageNamed(QStringLiteral("sp_zq_logo_navbar")));
    logo->sizeToFit();
    navigationItem()->setTitleView(logo);
}

void MZRNextGraphViewController::viewDidAppear(bool animated)
{
    MZRBaseViewController::viewDidAppear(animated);
    logUsageEvent();
}

void MZRNextGraphViewController::logUsageEvent()
{
    QVariantMap attributes;
    if (m_article && !m_article->titel().isEmpty())
        attributes.insert(QStringLiteral("Article"), m_article->titel());
    if (m_article && m_article->artikelId().isValid() && !m_article->artikelId().isNull())
        attributes.insert(QStringLiteral("Article-ID"), QString::number(m_article->artikelId().toLongLong()));
    MZRUsageEventReporter::logCustomEvent(QStringLiteral("Morvin Next Graph"), attributes);
}

MZRNextTreeNode* MZRNextGraphViewController::nodeAtIndexPath(const IndexPath& indexPath) const
{
    return static_cast<MZRNextTreeNode*>(GVKTreeNode::nodeAtIndexPath(indexPath, m_rootItem.get()));
}

// --- Loading ---------------------------------------------------------------------------

void MZRNextGraphViewController::reloadData()
{
    if (!m_article)
        return;
    m_isReloading = true;
    const unsigned generation = ++m_centreGeneration;
    QPointer<MZRNextGraphViewController> self(this);
    MZRBackendService::morvinNextLinkedArticlesForArticle(
        m_article, 1, kCentrePageSize,
        [self, generation](const std::shared_ptr<MZRNextTreeNode>& tree, const platform::Error& error) {
            if (self)
                self->centreLoaded(generation, tree, error);
        });
}

void MZRNextGraphViewController::centreLoaded(unsigned generation, const std::shared_ptr<MZRNextTreeNode>& tree,
                                              const platform::Error& error)
{
    // The answer of a centre asked for before the last one: the screen's article is
    // another by now, and its own answer is still to come.
    if (generation != m_centreGeneration)
        return;
    m_isReloading = false;
    if (!m_isAnimatingItemChange)
        stopActivity();
    // A tree of another work is no answer for this one.
    if (tree && m_article && isTreeOfWork(*tree, m_article->werkId())) {
        // A centre picked in the search after a failure ends that failure too.
        leaveLoadFailure();
        m_rootItem = boundedCentreTree(*tree);
        m_nextGraphView->reloadData();
        for (std::size_t i = 0; i < m_rootItem->children().size(); ++i)
            loadChildrenOfNode(m_rootItem->childAt(i));
    } else {
        // An answer without the asked work's record (or without a tree) is a failed load
        // too, or the screen would stay empty, or show the last work under the new one.
        showLoadFailureFloatingAlert(error ? error
                                           : platform::net::makeURLError(platform::net::URLErrorCannotParseResponse, QUrl(),
                                                                         QStringLiteral("no tree of the asked work")));
    }
}

void MZRNextGraphViewController::loadChildrenOfNode(const std::shared_ptr<MZRNextTreeNode>& node)
{
    auto operation = std::make_shared<MZRMorvinNextOperation>();
    operation->setNode(node);
    QPointer<MZRNextGraphViewController> self(this);
    operation->setCompletion([self, node](const std::shared_ptr<MZRNextTreeNode>& tree, const platform::Error&) {
        if (self)
            self->ringNodeLoaded(node, tree);
    });
    m_queue.addOperation(operation);
}

void MZRNextGraphViewController::ringNodeLoaded(const std::shared_ptr<MZRNextTreeNode>& node,
                                                const std::shared_ptr<MZRNextTreeNode>& tree)
{
    // A node of a tree the screen no longer shows has no place to go.
    if (!m_rootItem || node->parent() != m_rootItem)
        return;
    if (!tree || !node->article() || !isTreeOfWork(*tree, node->article()->werkId()))
        return;
    // Nor a work the ring node holds already, or one its answer repeats.
    QSet<QString> excluded;
    for (const auto& child : m_rootItem->children())
        excluded.insert(workKeyOf(static_cast<const MZRNextTreeNode&>(*child)));
    for (const auto& child : node->children())
        excluded.insert(workKeyOf(static_cast<const MZRNextTreeNode&>(*child)));
    if (m_article)
        excluded.insert(workKeyOf(m_article->werkId()));
    excluded.remove(QString());
    // No more than were asked for, all in one batch: one layout pass for them.
    m_nextGraphView->beginUpdates();
    const std::size_t taken = std::min<std::size_t>(tree->children().size(), MZRMorvinNextOperation::kPageSize);
    for (std::size_t i = 0; i < taken; ++i) {
        const auto& article = tree->childAt(i)->article();
        const QString work = article ? workKeyOf(article->werkId()) : QString();
        if (!work.isEmpty() && excluded.contains(work))
            continue;
        excluded.insert(work);
        // As a leaf: works further out would stand at depth 3, where items have no size.
        node->addChild(MZRNextTreeNode::initWithArticle(article));
        // The node may hold works of the centre's answer already: the new one comes after them.
        m_nextGraphView->insertItemAtIndexPath(node->indexPath().byAddingIndex(qsizetype(node->children().size()) - 1));
    }
    m_nextGraphView->endUpdates();
}

// --- Data source and delegate ----------------------------------------------------------

qsizetype MZRNextGraphViewController::numberOfSubItemsAtIndexPath(GVKNetworkGraphView&, const IndexPath& indexPath)
{
    const MZRNextTreeNode* node = nodeAtIndexPath(indexPath);
    return node ? qsizetype(node->children().size()) : 0;
}

MZRNextGraphItemView* MZRNextGraphViewController::makeItemView(const std::shared_ptr<MZRNextArticle>& article,
                                                               std::size_t depth)
{
    auto* itemView = new MZRNextGraphItemView(article ? article->shopArticle() : nullptr);
    itemView->setShadowColor(gvk_colorWithName(QStringLiteral("CShadow")));
    const bool readingSample = depth != 2 && article && article->hasReadingSamples();
    itemView->readingSampleButton()->setHidden(!readingSample);
    if (depth < kLooks.size()) {
        const DepthLook& look = kLooks[depth];
        const bool pad = MZRUtils::isDeviceiPad();
        const double inset = pad ? look.padInset : look.phoneInset;
        QMarginsF insets(inset, inset, inset, inset);
        if (readingSample)
            insets.setBottom(pad ? look.padButtonBottom : look.phoneButtonBottom);
        itemView->setCoverInsets(insets);
        const double shadow = pad ? look.padShadow : look.phoneShadow;
        itemView->setShadowOffset(QSizeF(shadow, shadow));
    }
    return itemView;
}

QSizeF MZRNextGraphViewController::itemSizeForDepth(std::size_t depth)
{
    if (depth >= kLooks.size())
        return QSizeF(0, 0);
    return MZRUtils::isDeviceiPad() ? kLooks[depth].padSize : kLooks[depth].phoneSize;
}

GVKNetworkGraphItemView* MZRNextGraphViewController::viewForItemAtIndexPath(GVKNetworkGraphView&,
                                                                            const IndexPath& indexPath)
{
    const MZRNextTreeNode* node = nodeAtIndexPath(indexPath);
    MZRNextGraphItemView* itemView =
        makeItemView(node ? node->article() : nullptr, std::size_t(indexPath.length() - 1));
    QPointer<MZRNextGraphItemView> weakItem(itemView);
    itemView->readingSampleButton()->addTarget(this, [this, weakItem] { openReadingSample(weakItem); });
    return itemView;
}

QSizeF MZRNextGraphViewController::sizeForItemsWithDepth(GVKNetworkGraphView&, std::size_t depth)
{
    return itemSizeForDepth(depth);
}

void MZRNextGraphViewController::didSelectItemAtIndexPath(GVKNetworkGraphView&, const std::optional<IndexPath>& indexPath)
{
    if (!indexPath)
        return;
    if (indexPath->length() - 1 == 0)
        openDetailViewForArticle(m_article);
    else
        selectItemAtIndexPath(*indexPath);
}

// --- Taps ------------------------------------------------------------------------------

void MZRNextGraphViewController::handleDoubleTap(platform::ui::GestureRecognizer* recognizer)
{
    if (!recognizer)
        return;
    const std::optional<IndexPath> indexPath =
        m_nextGraphView->indexPathForItemAtPoint(recognizer->locationInView(m_nextGraphView));
    if (indexPath)
        openDetailViewForArticle(shopArticleOf(nodeAtIndexPath(*indexPath)));
}

void MZRNextGraphViewController::openReadingSample(GVKNetworkGraphItemView* itemView)
{
    auto* item = qobject_cast<MZRNextGraphItemView*>(itemView);
    const auto& show = MZRArticleFeatureHooks::shared().showModalReadingSample;
    if (item && item->article() && show)
        show(item->article(), *this);
}

void MZRNextGraphViewController::openDetailViewForArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    // A work without a leading article has no page to open.
    bool hasId = false;
    const qlonglong articleId = article ? article->artikelId().toLongLong(&hasId) : 0;
    if (!hasId || articleId <= 0)
        return;
    platform::ui::NavigationController* navigation = navigationController();
    const auto& show = MZRAppURLTargets::shared().showArticle;
    if (navigation && show)
        show(QString::number(articleId), *navigation);
}

void MZRNextGraphViewController::selectItemAtIndexPath(const IndexPath& indexPath)
{
    // A work the answer named without its record shows nothing to go to: the tap stays.
    std::shared_ptr<MZRShopArticle> article = shopArticleOf(nodeAtIndexPath(indexPath));
    if (!article)
        return;
    m_article = std::move(article);
    // The item's view is still the graph's: the tree goes, its views stay until the reload.
    GVKNetworkGraphItemView* itemView = m_nextGraphView->itemViewAtIndexPath(indexPath);
    m_rootItem = nullptr;
    reloadData();
    m_queue.cancelAllOperations();
    startActivityFromItemView(itemView);
}

void MZRNextGraphViewController::showArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    m_article = article;
    m_queue.cancelAllOperations();
    startActivityFromItemView(nullptr);
    reloadData();
}

// --- Loading animation -----------------------------------------------------------------

void MZRNextGraphViewController::startActivityFromItemView(GVKNetworkGraphItemView* itemView)
{
    View* border = m_placeholderBorderView;
    platform::ui::ImageView* image = m_placeholderImageView;
    platform::ui::RepeatingPulse::removeAllAnimations(border);
    m_nextGraphView->setLinesHidden(true);
    // The delayed steps of an earlier activity are that one's: a quick second re-centre
    // must not show, end or pulse the new one on the old one's time.
    const unsigned activity = ++m_activityGeneration;
    m_isAnimatingItemChange = false;
    MZRImageManager::sharedInstance().cancelLoad(std::exchange(m_placeholderCoverTicket, 0));

    QPointer<MZRNextGraphViewController> self(this);
    const auto current = [self, activity] { return self && self->m_activityGeneration == activity; };
    MZRUtils::performBlockAfterDelay(
        [self, current] {
            if (current() && self->m_isReloading)
                self->startPulse();
        },
        kPulseDelay);

    m_nextGraphView->setItemViewsHidden(true);
    m_nextGraphView->centerViewAnimated(true);
    GVKNetworkGraphItemView* centreView = m_nextGraphView->itemViewAtIndexPath(gvk_centerIndexPath());
    const QRectF centreFrame = centreView ? centreView->frame() : QRectF();
    const double inset = placeholderInset();

    if (!itemView) {
        placeFirstLoadPlaceholders();
        border->setHidden(true);
        view()->addSubview(border);
        image->setImage(platform::ui::Image());
        if (m_article)
            m_placeholderCoverTicket =
                MZRImageManager::sharedInstance().loadArticleCoverImageForArticle(*m_article, image, {});
        view()->addSubview(image);
        image->setHidden(true);
        MZRUtils::performBlockAfterDelay(
            [self, current] {
                if (!current())
                    return;
                // The view may have taken its size meanwhile (the bar of a push).
                self->placeFirstLoadPlaceholders();
                self->m_placeholderBorderView->setHidden(false);
                self->m_placeholderImageView->setHidden(false);
                // An answer within the delay has ended the activity already.
                if (!self->m_isReloading && self->m_placeholderBorderView->superview())
                    self->stopActivity();
            },
            kPlaceholderShowDelay);
    } else {
        auto* item = qobject_cast<MZRNextGraphItemView*>(itemView);
        platform::ui::ImageView* cover =
            item && item->coverImageView() ? item->coverImageView()->coverImageView() : nullptr;
        image->setImage(cover ? cover->image() : platform::ui::Image());
        image->setFrame(itemView->frame());
        m_nextGraphView->addSubview(border);
        border->setFrame(centreFrame);
        border->setHidden(true);
        m_nextGraphView->addSubview(image);
        image->setHidden(false);
        m_isAnimatingItemChange = true;
        const QRectF target = centreFrame.marginsRemoved(QMarginsF(inset, inset, inset, inset));
        View::animate(
            kMoveDuration, [image, target] { image->setFrame(target); },
            [self, current](bool) {
                if (!current())
                    return;
                self->m_isAnimatingItemChange = false;
                self->m_placeholderBorderView->setHidden(false);
                if (!self->m_isReloading)
                    self->stopActivity();
            });
    }
    view()->bringSubviewToFront(m_floatingAlertsContainerView);
}

void MZRNextGraphViewController::placeFirstLoadPlaceholders()
{
    const QSizeF size = centreSize();
    // Above the middle of what the banners leave open, but never under them.
    const QRectF open = view()->bounds().marginsRemoved(m_nextGraphView->coveredInsets());
    QPointF centre = open.center() - QPointF(0, kPlaceholderRise);
    centre.setY(std::max(centre.y(), open.top() + size.height() / 2 + kCentreClearance));
    const QRectF frame(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    const double inset = placeholderInset();
    // A running pulse owns the frame and puts it back when it ends.
    if (!platform::ui::RepeatingPulse::of(m_placeholderBorderView))
        m_placeholderBorderView->setFrame(frame);
    m_placeholderImageView->setFrame(frame.marginsRemoved(QMarginsF(inset, inset, inset, inset)));
}

void MZRNextGraphViewController::startPulse()
{
    platform::ui::RepeatingPulse::add(m_placeholderBorderView, kPulseScale, kPulseOpacity, kPulseDuration);
}

void MZRNextGraphViewController::stopActivity()
{
    platform::ui::RepeatingPulse::removeAllAnimations(m_placeholderBorderView);
    m_placeholderImageView->removeFromSuperview();
    m_placeholderBorderView->removeFromSuperview();
    m_nextGraphView->reloadData();
}

// --- Search, scanner and help ----------------------------------------------------------

void MZRNextGraphViewController::openSearch()
{
    MZRMorvinNextSearchViewController* search = MZRMorvinNextSearchViewController::searchViewController();
    search->setMorvinNextSearchDelegate(this);
    search->presentOnViewController(*this, m_lastSearchTerm, false);
}

void MZRNextGraphViewController::morvinNextSearchViewControllerDidSearchForTerm(MZRMorvinNextSearchViewController&,
                                                                                const QString& term)
{
    m_lastSearchTerm = term;
}

void MZRNextGraphViewController::morvinNextSearchViewControllerDidSelectArticle(
    MZRMorvinNextSearchViewController&, const std::shared_ptr<MZRShopArticle>& article)
{
    showArticle(article);
    // The search covered this screen without its disappearing, so no appearance call
    // marks the return; the completion runs only for a dismissal that takes place.
    QPointer<MZRNextGraphViewController> self(this);
    dismissViewController([self] {
        if (self)
            self->logUsageEvent();
    });
}

void MZRNextGraphViewController::morvinNextSearchViewControllerStartSortimentSearchWithTerm(
    MZRMorvinNextSearchViewController&, const QString& term)
{
    dismissViewController([term] {
        if (const auto& open = MZRSearchHooks::shared().openSearchWithTerm)
            open(term);
    });
}

void MZRNextGraphViewController::didStartScannerInMorvinNextSearchViewController(MZRMorvinNextSearchViewController&)
{
    QPointer<MZRNextGraphViewController> self(this);
    dismissViewController([self] {
        if (self)
            self->openScanner();
    });
}

void MZRNextGraphViewController::didCloseMorvinNextSearchViewController(MZRMorvinNextSearchViewController&)
{
    logUsageEvent();
}

void MZRNextGraphViewController::openHelpFromButton()
{
    m_floatingAlertsViewController->removeAllFloatingAlerts();
    showHelpFloatingAlert();
}

void MZRNextGraphViewController::openHelp()
{
    if (platform::ui::NavigationController* navigation = navigationController())
        navigation->pushViewController(MZRNextHelpViewController::controller(), true);
}

void MZRNextGraphViewController::openScanner()
{
    if (platform::ui::NavigationController* navigation = navigationController())
        navigation->pushViewController(new MZRNextScanViewController, true);
}

// --- Floating alerts -------------------------------------------------------------------

void MZRNextGraphViewController::showHelpFloatingAlertWithTitle(const QString& title, const QString& message,
                                                                const QString& identifier)
{
    GVKFloatingAlert alert(identifier);
    alert.setTitle(title);
    alert.setMessage(message);
    alert.setStyle(GVKFloatingAlert::kDefaultStyle);
    alert.setClosable(true);
    QPointer<MZRNextGraphViewController> self(this);
    alert.setActions({GVKFloatingAlertAction::create(text("morvin_next_floating_alert_button"),
                                                     [self](const GVKFloatingAlertAction::Completion& done) {
                                                         if (self)
                                                             self->openHelp();
                                                         if (done)
                                                             done();
                                                     })});
    m_floatingAlertsViewController->pushFloatingAlert(alert);
}

void MZRNextGraphViewController::showNextInfoFloatingAlert()
{
    showHelpFloatingAlertWithTitle(text("morvin_next_floating_alert_title"), text("morvin_next_floating_alert_message"),
                                   kMZRMorvinNextInfoFloatingAlert);
}

void MZRNextGraphViewController::showHelpFloatingAlert()
{
    showHelpFloatingAlertWithTitle(text("morvin_next_graph_hint_title"), text("morvin_next_graph_hint_message"),
                                   kMZRMorvinNextHelpFloatingAlert);
}

void MZRNextGraphViewController::showLoadFailureFloatingAlert(const platform::Error& error)
{
    m_floatingAlertsViewController->removeAllFloatingAlerts();
    m_nextGraphView->setHidden(true);
    QPointer<MZRNextGraphViewController> self(this);
    const GVKFloatingAlert alert = mzr_floatingAlertForLoadError(
        error, text("morvin_next_graph_offline_message"), [self](const GVKFloatingAlertAction::Completion& done) {
            if (self) {
                self->leaveLoadFailure();
                self->startActivityFromItemView(nullptr);
                self->reloadData();
            }
            if (done)
                done();
        });
    m_floatingAlertsViewController->pushFloatingAlert(alert);
}

void MZRNextGraphViewController::leaveLoadFailure()
{
    // The graph is hidden only under a failure alert.
    if (!m_nextGraphView->isHidden())
        return;
    m_floatingAlertsViewController->removeAllFloatingAlerts();
    // Neither failure alert has a close button: leaving it brings the help button back.
    m_helpButton->setHidden(false);
    m_nextGraphView->setHidden(false);
}

void MZRNextGraphViewController::didAddFloatingAlert(GVKFloatingAlertsViewController&, const GVKFloatingAlert&)
{
    m_helpButton->setHidden(true);
    fitFloatingAlertsContainer();
}

void MZRNextGraphViewController::didCloseFloatingAlert(GVKFloatingAlertsViewController&, const GVKFloatingAlert* alert)
{
    if (alert && alert->identifier() == kMZRMorvinNextInfoFloatingAlert)
        MZRUserSettings().setMorvinNextInfoDismissed(true);
    m_helpButton->setHidden(false);
}

void MZRNextGraphViewController::didRemoveFloatingAlert(GVKFloatingAlertsViewController&, const GVKFloatingAlert*)
{
    fitFloatingAlertsContainer();
}

void MZRNextGraphViewController::viewDidLayoutSubviews()
{
    // A new size (the bar of a push, a turn) may want the banners elsewhere.
    const QSizeF size = view()->bounds().size();
    if (size == m_laidOutSize)
        return;
    m_laidOutSize = size;
    fitFloatingAlertsContainer();
}

double MZRNextGraphViewController::floatingAlertsHeightForWidth(double width)
{
    GVKFloatingAlertsViewController* alerts = m_floatingAlertsViewController;
    if (alerts->floatingAlerts().isEmpty())
        return 0;
    View* container = m_floatingAlertsContainerView;
    // Laid out at the screen's full height first, so that every banner gets its height.
    container->setFrame(QRectF(0, 0, width, view()->bounds().height()));
    alerts->view()->setNeedsLayout();
    alerts->view()->layoutIfNeeded();
    double bottom = 0;
    for (const GVKFloatingAlertView* banner : alerts->floatingAlertViews())
        bottom = std::max(bottom, banner->frame().bottom());
    return bottom + alerts->contentInsets().bottom();
}

void MZRNextGraphViewController::fitFloatingAlertsContainer()
{
    if (!m_floatingAlertsViewController)
        return;
    const QRectF bounds = view()->bounds();
    // Across the top, unless the room left below them could not hold the centre work (a
    // phone turned sideways): then at the right edge beside it, where the help button is
    // hidden while they show.
    double height = floatingAlertsHeightForWidth(bounds.width());
    QRectF frame(0, 0, bounds.width(), height);
    QMarginsF covered(0, height, 0, 0);
    if (height > 0 && bounds.width() > bounds.height()
        && bounds.height() - height < centreSize().height() + 2 * kCentreClearance) {
        const double width = std::floor(bounds.width() / 2);
        height = floatingAlertsHeightForWidth(width);
        frame = QRectF(bounds.width() - width, 0, width, height);
        covered = QMarginsF(0, 0, width, 0);
    }
    m_floatingAlertsContainerView->setFrame(frame);
    if (covered == m_nextGraphView->coveredInsets())
        return;
    // The centre goes to the middle of what the banners leave open.
    m_nextGraphView->setCoveredInsets(covered);
    m_nextGraphView->centerViewAnimated(true);
    if (m_placeholderBorderView && m_placeholderBorderView->superview() == view())
        placeFirstLoadPlaceholders();
}
