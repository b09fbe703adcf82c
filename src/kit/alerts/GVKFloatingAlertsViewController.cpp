/*
 * Shows alerts as a stack of banners held in two parallel lists, where the alert and the banner at
 * one index belong together. A push adds to the front of both and a removal takes from both, so
 * lookups can go from one to the other by index. Changes to the stack only request layout; frames
 * are worked out when the view's layout pass calls back into the controller. A tap comes back as a
 * button index, which closes the banner, opens the overflow sheet or runs one action.
 */
#include "GVKFloatingAlertsViewController.h"

#include "GVKFloatingAlertView.h"
#include "MZRActionSheetController.h"
#include "MZRAutoLayoutLabel.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/ImageView.h"


#include <cmath>
#include <optional>
#include <functional>

using platform::ui::View;
using platform::ui::ViewController;

namespace {

// The controller's view: its layout pass is the controller's.
class FloatingAlertsStackView : public View {
public:
    explicit FloatingAlertsStackView(std::function<void()> didLayoutSubviews)
        : m_didLayoutSubviews(std::move(didLayoutSubviews))
    {
    }
    void layoutSubviews() override { m_didLayoutSubviews(); }

private:
    std::function<void()> m_didLayoutSubviews;
};

struct SheetItem {
    QString title;
    std::function<void()> handler;
};

// The overflow actions as an action sheet with a cancel item last, anchored at the
// overflow button on the tablet.
void presentActionSheet(ViewController& presenter, const QList<SheetItem>& items, View* anchor)
{
    // This wrapper goes at the end of the function. Its destructor spares a sheet that has been
    // presented, so the open sheet stays up without it.
    const auto sheet = MZRActionSheetController::controllerWithTitle(QString(), QString());
    for (const SheetItem& item : items)
        sheet->addActionWithTitleWithSyle([handler = item.handler](const QString&) { if (handler) handler(); }, item.title, 0);
    sheet->addActionWithTitleWithSyle({}, platform::localizedString(QStringLiteral("Cancel")), 1);
    if (anchor)
        sheet->showOnViewControllerAsPopoverFromView(&presenter, anchor);
    else
        sheet->showOnViewController(&presenter);
}

} // namespace

GVKFloatingAlertsViewController::GVKFloatingAlertsViewController(QObject* parent)
    : ViewController(parent)
{
}

GVKFloatingAlertsViewController::~GVKFloatingAlertsViewController() = default;

void GVKFloatingAlertsViewController::loadView()
{
    // The view hands its layout pass back to the controller, which is how setNeedsLayout() ends in
    // viewDidLayoutSubviews().
    setView(new FloatingAlertsStackView([this] { viewDidLayoutSubviews(); }));
}

GVKFloatingAlertView* GVKFloatingAlertsViewController::loadFloatingAlertView() const
{
    return new GVKFloatingAlertView;
}

void GVKFloatingAlertsViewController::setContentInsets(const QMarginsF& insets)
{
    m_contentInsets = insets;
    updateViewConstraints();
}

void GVKFloatingAlertsViewController::setInterItemSpacing(double spacing)
{
    m_interItemSpacing = spacing;
    updateViewConstraints();
}

void GVKFloatingAlertsViewController::setSizesViewToStack(bool sizes)
{
    m_sizesViewToStack = sizes;
    updateViewConstraints();
}

QHash<qint64, std::shared_ptr<GVKFloatingAlertLayout>> GVKFloatingAlertsViewController::alertLayouts() const
{
    if (m_alertLayouts.isEmpty()) {
        m_alertLayouts.insert(GVKFloatingAlert::kDefaultStyle, GVKFloatingAlertLayout::defaultLayout());
        m_alertLayouts.insert(GVKFloatingAlert::kWarningStyle, GVKFloatingAlertLayout::warningLayout());
    }
    return m_alertLayouts;
}

void GVKFloatingAlertsViewController::setLayoutForFloatingAlertState(
    const std::shared_ptr<GVKFloatingAlertLayout>& layout, qint64 style)
{
    // Adds the standard looks first. Otherwise a style set before the first read would leave the
    // table non-empty, and alertLayouts() would no longer fill it.
    alertLayouts();
    m_alertLayouts.insert(style, layout);
}

void GVKFloatingAlertsViewController::pushFloatingAlert(const GVKFloatingAlert& alert)
{
    if (containsFloatingAlertWithIdentifier(alert.identifier()))
        return;
    GVKFloatingAlertView* banner = loadFloatingAlertView();
    banner->setDelegate(this);
    banner->titleLabel()->setText(alert.title());
    banner->messageLabel()->setText(alert.message());
    banner->imageView()->setImage(alert.image());
    banner->setCloseable(alert.isClosable());
    // A null action still gets a button, so that button i keeps standing for action i when a tap
    // reports its index.
    for (const auto& action : alert.actions())
        banner->addButtonWithTitle(action ? action->title() : QStringLiteral(""));
    const auto layouts = alertLayouts();
    banner->setFloatingAlertLayout(alert.style() == GVKFloatingAlert::kWarningStyle
                                       ? layouts.value(GVKFloatingAlert::kWarningStyle)
                                       : layouts.value(GVKFloatingAlert::kDefaultStyle));
    view()->insertSubview(banner, 0);
    // Both lists must grow together, or banners would pair with the wrong alerts. The delegate is
    // told last, when a lookup from its callback already finds the new entry.
    m_floatingAlertViews.prepend(banner);
    m_floatingAlerts.prepend(alert);
    updateViewConstraints();
    if (m_delegate)
        m_delegate->didAddFloatingAlert(*this, alert);
}

void GVKFloatingAlertsViewController::removeFloatingAlertView(GVKFloatingAlertView* floatingAlertView,
                                                              bool andUpdateConstraints)
{
    // Keeps the alert alive for the delegate once it has left the list; the pointer handed over is
    // good only during that call. It stays empty for a null or unlisted banner.
    std::optional<GVKFloatingAlert> alert;
    const qsizetype index = floatingAlertView ? m_floatingAlertViews.indexOf(floatingAlertView) : -1;
    if (index >= 0) {
        m_floatingAlertViews.removeAt(index);
        alert = m_floatingAlerts.takeAt(index);
    }
    if (floatingAlertView) {
        floatingAlertView->removeFromSuperview();
        // Removal can come from the banner's own button: delete it once that tap is over.
        floatingAlertView->deleteLater();
    }
    if (andUpdateConstraints)
        updateViewConstraints();
    if (m_delegate)
        m_delegate->didRemoveFloatingAlert(*this, alert ? &*alert : nullptr);
}

void GVKFloatingAlertsViewController::popFloatingAlert()
{
    removeFloatingAlertView(m_floatingAlertViews.isEmpty() ? nullptr : m_floatingAlertViews.first());
}

void GVKFloatingAlertsViewController::removeFloatingAlertWithIdentifier(const QString& identifier)
{
    const GVKFloatingAlert* alert = floatingAlertWithIdentifier(identifier);
    // An unknown identifier ends here without a notice, unlike a pop of an empty stack.
    if (!alert)
        return;
    // The pointer leads into the list's own contiguous storage, so its distance from the start is
    // the index. constData() doesn't detach the list, which could move the elements and spoil the
    // subtraction.
    const qsizetype index = alert - m_floatingAlerts.constData();
    removeFloatingAlertView(m_floatingAlertViews.value(index));
}

void GVKFloatingAlertsViewController::removeAllFloatingAlerts()
{
    // A copy to walk over, as each removal shortens m_floatingAlertViews. A banner that the
    // delegate pushes during the loop isn't in it and stays.
    const QList<GVKFloatingAlertView*> banners = m_floatingAlertViews;
    if (banners.isEmpty())
        return;
    for (GVKFloatingAlertView* banner : banners)
        removeFloatingAlertView(banner, false);
    updateViewConstraints();
}

bool GVKFloatingAlertsViewController::containsFloatingAlertWithIdentifier(const QString& identifier) const
{
    return floatingAlertWithIdentifier(identifier) != nullptr;
}

const GVKFloatingAlert* GVKFloatingAlertsViewController::floatingAlertWithIdentifier(const QString& identifier) const
{
    // An alert without identifier is never found, as it equals no other alert.
    if (identifier.isNull())
        return nullptr;
    for (const GVKFloatingAlert& alert : m_floatingAlerts) {
        if (alert.identifier() == identifier)
            return &alert;
    }
    return nullptr;
}

// The returned pointer leads into m_floatingAlerts and is good only until that list next changes.
const GVKFloatingAlert*
GVKFloatingAlertsViewController::floatingAlertOfFloatingAlertView(const GVKFloatingAlertView* floatingAlertView)
{
    const qsizetype index = m_floatingAlertViews.indexOf(floatingAlertView);
    if (index < 0)
        return nullptr;
    return &m_floatingAlerts.at(index);
}

double GVKFloatingAlertsViewController::floatingAlertWidth()
{
    // With side insets of 10, a view 548 wide gives 528, one 549 wide gives floor(439.2) = 439 and
    // one 1000 wide gives 800.
    const double width = view()->bounds().width();
    if (width > 548)
        return std::floor(0.8 * width);
    return width - m_contentInsets.left() - m_contentInsets.right();
}

void GVKFloatingAlertsViewController::updateViewConstraints()
{
    view()->setNeedsLayout();
}

void GVKFloatingAlertsViewController::viewDidLayoutSubviews()
{
    View* stack = view();
    const double viewWidth = stack->bounds().width();
    const double width = floatingAlertWidth();
    // Centres the banner: 800 in a view 1000 wide starts at 100. In the narrow case unequal side
    // insets change the width, not the centring.
    const double x = (viewWidth - width) / 2;
    // With insets of 10, spacing 8 and banners 60 and 80 high, the first runs from 10 to 70, the
    // second from 78 to 158, and the view becomes 168 high.
    double y = m_contentInsets.top();
    double bottom = 0;
    for (GVKFloatingAlertView* banner : m_floatingAlertViews) {
        // The banner's look and fonts first, so that its measured height is the one shown.
        banner->setFrame(QRectF(x, y, width, banner->frame().height()));
        banner->setNeedsLayout();
        banner->layoutIfNeeded();
        const double height = banner->sizeThatFits(QSizeF(width, 0)).height();
        banner->setFrame(QRectF(x, y, width, height));
        bottom = y + height;
        y = bottom + m_interItemSpacing;
    }
    if (!m_sizesViewToStack)
        return;
    // The empty stack is a case of its own, as the bottom inset alone would otherwise leave a
    // strip.
    const double height = m_floatingAlerts.isEmpty() ? 0 : bottom + m_contentInsets.bottom();
    // The parent places the view; only its size follows the stack.
    stack->setFrame(QRectF(stack->frame().topLeft(), QSizeF(viewWidth, height)));
}

void GVKFloatingAlertsViewController::didSelectActionButtonAtIndex(GVKFloatingAlertView& floatingAlertView, qint64 index)
{
    if (index == GVKFloatingAlertView::closeButtonIndex()) {
        const GVKFloatingAlert* stored = floatingAlertOfFloatingAlertView(&floatingAlertView);
        // Copied before the removal, which takes the stored alert out of the list that the pointer
        // leads into.
        const std::optional<GVKFloatingAlert> alert = stored ? std::optional(*stored) : std::nullopt;
        removeFloatingAlertView(&floatingAlertView);
        if (m_delegate)
            m_delegate->didCloseFloatingAlert(*this, alert ? &*alert : nullptr);
        return;
    }
    // Tested before the action lookup, because this index is also that of the first action without
    // a button of its own.
    if (quint64(index) == floatingAlertView.overflowButtonIndex()) {
        presentOverflowActionsForFloatingAlertView(&floatingAlertView);
        return;
    }
    const GVKFloatingAlert* alert = floatingAlertOfFloatingAlertView(&floatingAlertView);
    if (alert && index >= 0 && index < alert->actions().size())
        performFloatingAlertAction(alert->actions().at(index));
}

void GVKFloatingAlertsViewController::performFloatingAlertAction(const std::shared_ptr<GVKFloatingAlertAction>& given)
{
    // Held here: the argument may live in an alert that the delegate removes (a retry
    // clears the alerts) before the action runs.
    const std::shared_ptr<GVKFloatingAlertAction> action = given;
    if (!action)
        return;
    if (m_delegate)
        m_delegate->willExecuteFloatingAlertAction(*this, action);
    // The work may finish after the controller has gone, hence the QPointer; the captured action
    // stays alive as long as the callback does.
    action->executeWithCompletion([controller = QPointer(this), action] {
        if (controller && controller->m_delegate)
            controller->m_delegate->didExecuteFloatingAlertAction(*controller, action);
    });
}

void GVKFloatingAlertsViewController::presentOverflowActionsForFloatingAlertView(GVKFloatingAlertView* floatingAlertView)
{
    const GVKFloatingAlert* alert = floatingAlertOfFloatingAlertView(floatingAlertView);
    if (!alert)
        return;
    QList<SheetItem> items;
    const QList<std::shared_ptr<GVKFloatingAlertAction>> actions = alert->actions();
    // The overflow button stands in the place of the first action it hides: at index 2 with five
    // actions, actions 2, 3 and 4 go to the sheet.
    for (qsizetype i = qsizetype(floatingAlertView->overflowButtonIndex()); i < actions.size(); ++i) {
        // Each item shares ownership of its action, so it can still run after its alert has left
        // the stack.
        const auto action = actions.at(i);
        items.append({action ? action->title() : QString(),
                      [controller = QPointer(this), action] {
                          if (controller)
                              controller->performFloatingAlertAction(action);
                      }});
    }
    const QList<platform::ui::Button*> buttons = floatingAlertView->actionButtons();
    const qsizetype overflowIndex = qsizetype(floatingAlertView->overflowButtonIndex());
    presentActionSheet(*this, items, overflowIndex < buttons.size() ? buttons.at(overflowIndex) : nullptr);
}
