/*
 * Builds the review form, keeps its Send button in step with the input and carries one review to
 * the backend. viewDidLoad() wires stars, title and text so that a change in one of them ends in
 * updateSendButtonState(), which joins canSend() with two flags: m_sending, up from the send to
 * its answer, and m_closing, which stays up once set. A successful send and a cancel both leave
 * through close(), which runs the close block after the dismissal. The keyboard moves the lower
 * edge of the text, though not on the tablet.
 */
#include "MZRReviewComposeViewController.h"

#include "GVKTheming.h"
#include "MZRArticleReview.h"
#include "MZRBackendService.h"
#include "MZRFormSheetViewController.h"
#include "MZRLocalizedFormat.h"
#include "MZRReviewComposeView.h"
#include "MZRShopArticle.h"
#include "MZRStringAddition.h"
#include "MZRToastView.h"
#include "MZRUsageEventReporter.h"
#include "MZRUtils.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/KeyboardNotifications.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/StarRatingControl.h"
#include "ui/TextField.h"

#include <cmath>

using platform::ui::BarButtonItem;

namespace {

// On the tablet the form sits in a small sheet; its top stays close to the bar.
constexpr double kTabletTopDistance = 4.0;

} // namespace

MZRReviewComposeViewController::MZRReviewComposeViewController(QObject* parent)
    : MZRBaseViewController(parent)
{
}

MZRReviewComposeViewController::~MZRReviewComposeViewController()
{
    // The text view knows this form as its delegate and may still exist when the form goes. The
    // guarded pointer is null if the text view went first.
    if (m_reviewTextView)
        m_reviewTextView->setDelegate(nullptr);
    // The observers' lambdas capture this, so none may stay registered past this point.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// The article and the close block are set before presenting, since the view can load during it. A
// refused presentation shows in the sheet's presenting controller, which is then not the
// presenter; the sheet is deleted and the close block is dropped without a call.
MZRReviewComposeViewController* MZRReviewComposeViewController::showForArticle(
    const std::shared_ptr<MZRShopArticle>& article, platform::ui::ViewController& presenter, CloseBlock closeBlock)
{
    auto* form = new MZRReviewComposeViewController;
    form->setArticle(article);
    form->setDidCloseBlock(std::move(closeBlock));
    auto* sheet = new MZRFormSheetViewController(form);
    // Set before the sheet is shown, so it never shows at the default size first.
    if (MZRUtils::isDeviceiPad())
        sheet->setPreferredContentSize(QSizeF(330, 250));
    presenter.presentViewController(sheet);
    if (sheet->presentingViewController() != &presenter) {
        delete sheet;
        return nullptr;
    }
    return form;
}

// Null until loadView() has made the compose view, as with the four getters below; code that can
// run earlier has to check.
platform::ui::StarRatingControl* MZRReviewComposeViewController::ratingView() const
{
    return m_composeView ? m_composeView->ratingView() : nullptr;
}

platform::ui::TextField* MZRReviewComposeViewController::titleTextField() const
{
    return m_composeView ? m_composeView->titleTextField() : nullptr;
}

platform::ui::TextView* MZRReviewComposeViewController::reviewTextView() const
{
    return m_composeView ? m_composeView->reviewTextView() : nullptr;
}

platform::ui::Label* MZRReviewComposeViewController::reviewTextPlaceholderLabel() const
{
    return m_composeView ? m_composeView->reviewTextPlaceholderLabel() : nullptr;
}

platform::ui::Label* MZRReviewComposeViewController::swipeHintLabel() const
{
    return m_composeView ? m_composeView->swipeHintLabel() : nullptr;
}

void MZRReviewComposeViewController::loadView()
{
    m_composeView = new MZRReviewComposeView;
    // Kept apart from m_composeView so that the destructor can still reach the text view to clear
    // its delegate.
    m_reviewTextView = m_composeView->reviewTextView();
    setView(m_composeView);
}

void MZRReviewComposeViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    setTitle(platform::localizedString(QStringLiteral("webshop_detail_my_review")));
    setBackgroundColorName(*view(), QStringLiteral("CBg2"));

    platform::ui::StarRatingControl* rating = ratingView();
    rating->setEmptyImage(platform::ui::Image::imageNamed(QStringLiteral("IcnStarRatingNo")));
    rating->setFullImage(platform::ui::Image::imageNamed(QStringLiteral("IcnStarRatingYes")));
    rating->setHorizontalMargin(MZRReviewComposeView::kSideMargin);
    rating->setMaximumRating(5);
    rating->setEditable(true);
    connect(rating, &platform::ui::StarRatingControl::ratingChanged, this,
            &MZRReviewComposeViewController::ratingDidChange);
    swipeHintLabel()->setText(platform::localizedString(QStringLiteral("webshop_detail_write_review_swipe_hint")));

    titleTextField()->setAttributedPlaceholder(gvk_attributedStringWithFontName(
        platform::localizedString(QStringLiteral("webshop_detail_write_review_title_placeholder")),
        QStringLiteral("FRH2Soft")));
    connect(titleTextField(), &platform::ui::TextField::textChanged, this,
            &MZRReviewComposeViewController::titleTextFieldAction);

    // No inset and no padding: the text starts where its placeholder stands.
    platform::ui::TextView* text = reviewTextView();
    text->setTextContainerInset(QMarginsF());
    text->setLineFragmentPadding(0);
    text->setDelegate(this);
    reviewTextPlaceholderLabel()->setText(mzr_localizedStringWithFormat(
        QStringLiteral("webshop_detail_write_review_text_placeholder"), QString::number(kMinimumNumberOfWords)));

    // Here the view starts below the bar, so the bar's height is not added.
    if (MZRUtils::isDeviceiPad())
        m_composeView->setTopDistance(kTabletTopDistance);

    // Room for the keyboard is made once it is up and given back as it starts to leave. Both
    // observers last until the destructor removes them.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, platform::ui::UIKeyboardDidShowNotification,
                       [this](const platform::Notification& notification) { keyboardWillShow(notification); });
    center.addObserver(this, platform::ui::UIKeyboardWillHideNotification,
                       [this](const platform::Notification& notification) { keyboardWillHide(notification); });

    m_cancelButton = new BarButtonItem(BarButtonItem::SystemItem::Cancel, [this] { cancelAction(); }, this);
    navigationItem()->setLeftBarButtonItem(m_cancelButton);
    m_sendButton = new BarButtonItem(BarButtonItem::SystemItem::Done, [this] { sendReview(); }, this);
    m_sendButton->setTitle(platform::localizedString(QStringLiteral("generic_send")));
    // In place of the form sheet's close button.
    navigationItem()->setRightBarButtonItem(m_sendButton);

    // The first state: an empty form has Send disabled. This comes after the button is made,
    // because without a button the call returns at once.
    updateSendButtonState();
}

void MZRReviewComposeViewController::viewDidAppear(bool animated)
{
    MZRBaseViewController::viewDidAppear(animated);
    // The title takes the input on each appearance, so typing can start without a tap.
    titleTextField()->becomeFirstResponder();
}

void MZRReviewComposeViewController::viewWillDisappear(bool animated)
{
    view()->endEditing();
    MZRBaseViewController::viewWillDisappear(animated);
}

// The rating is compared before it is cut to whole stars: 0.5 fails, 1.0 passes. With 3 stars and
// the title "Good", 19 words give false and 20 give true.
bool MZRReviewComposeViewController::canSend(double rating, const QString& title, const QString& text)
{
    return rating >= 1.0 && !title.isEmpty() && mzr_numberOfWords(text) >= kMinimumNumberOfWords;
}

// The one place that sets whether Send is enabled, so whoever changes m_sending, m_closing or an
// input calls it afterwards. It does nothing before both the button and the compose view exist,
// which lets input signals arrive during set-up.
void MZRReviewComposeViewController::updateSendButtonState()
{
    if (!m_sendButton || !m_composeView)
        return;
    m_sendButton->setEnabled(!m_sending && !m_closing
                             && canSend(ratingView()->rating(), titleTextField()->text(), reviewTextView()->text()));
}

void MZRReviewComposeViewController::ratingDidChange(double rating)
{
    // The same limit of 1.0 as in canSend(): the hint is gone once the stars suffice and returns
    // if the rating drops below one.
    swipeHintLabel()->setHidden(rating >= 1.0);
    updateSendButtonState();
}

void MZRReviewComposeViewController::titleTextFieldAction() { updateSendButtonState(); }

void MZRReviewComposeViewController::textViewDidChange(platform::ui::TextView* textView)
{
    // The placeholder is a label of its own, so it is hidden by hand; one space in the text is
    // enough.
    reviewTextPlaceholderLabel()->setHidden(!textView->text().isEmpty());
    updateSendButtonState();
}

void MZRReviewComposeViewController::keyboardWillShow(const platform::Notification& notification)
{
    if (MZRUtils::isDeviceiPad() || !m_composeView)
        return;
    // Only the height matters, and it is taken after the size has been turned to the device's
    // orientation. A missing frame reads as an empty rectangle.
    const QRectF frame = notification.userInfo.value(platform::ui::UIKeyboardFrameEndUserInfoKey).toRectF();
    m_composeView->setBottomDistance(MZRUtils::translateSizeToCurrentDeviceOrientation(frame.size()).height());
}

void MZRReviewComposeViewController::keyboardWillHide(const platform::Notification&)
{
    if (MZRUtils::isDeviceiPad() || !m_composeView)
        return;
    m_composeView->setBottomDistance(0);
}

// Takes the input as it stands: the send rule acts through the button's state and is not applied
// here. The flags are checked, so a second call during a send or after closing creates no second
// review.
void MZRReviewComposeViewController::sendReview()
{
    if (!m_composeView || m_sending || m_closing)
        return;
    auto review = std::make_shared<MZRArticleReview>();
    // Without an article the id is an invalid variant.
    review->setArticleId(m_article ? m_article->artikelId() : QVariant());
    review->setTitle(titleTextField()->text());
    review->setText(reviewTextView()->text());
    // Part stars are dropped, not rounded: 4.7 is sent as 4. A rating that passed canSend() is at
    // least 1.0, so it never becomes 0.
    review->setRating(qint64(std::trunc(ratingView()->rating())));

    // While the review is on its way neither a second send nor a cancel: the form could
    // not tell its close block what became of the review.
    m_sending = true;
    m_cancelButton->setEnabled(false);
    updateSendButtonState();
    mzr_showActivityIndicator(*this);
    // The form may be destroyed before the answer comes. The guarded pointer is then null and the
    // answer is ignored, with neither toast nor close block.
    QPointer<MZRReviewComposeViewController> self(this);
    MZRBackendService::sendReview(review, [self](bool success, const platform::Error&) {
        if (!self)
            return;
        mzr_hideActivityIndicator(*self);
        // Cleared before the branches, because updateSendButtonState() in the failure branch would
        // otherwise keep Send disabled. After a success m_closing takes over that role in close().
        self->m_sending = false;
        if (success) {
            self->close(false);
            return;
        }
        self->m_cancelButton->setEnabled(true);
        self->updateSendButtonState();
        // The connection at the time of the answer picks the message; the error passed in is not
        // used.
        if (MZRBackendService::isInternetAvailable())
            MZRToastView::presentAlertToastWithTitle(
                platform::localizedString(QStringLiteral("webshop_detail_write_review_error_text")));
        else
            MZRToastView::presentGenericOfflineToast();
    });
}

void MZRReviewComposeViewController::cancelAction()
{
    // Cancel is disabled during a send, but this method is public, so the flag guards direct calls
    // too.
    if (m_sending)
        return;
    close(true);
}

void MZRReviewComposeViewController::close(bool cancelled)
{
    if (m_closing)
        return;
    // Never reset: a second close() returns above, so the dismissal starts once and Send stays
    // disabled while the sheet leaves.
    m_closing = true;
    updateSendButtonState();
    if (m_cancelButton)
        m_cancelButton->setEnabled(false);
    // The form goes with the sheet: what runs afterwards holds nothing of it.
    const CloseBlock block = std::exchange(m_didCloseBlock, nullptr);
    // Inside a navigation controller that whole controller is dismissed; a form presented on its
    // own dismisses itself.
    platform::ui::ViewController* presented = this;
    if (platform::ui::NavigationController* sheet = navigationController())
        presented = sheet;
    // Runs after the dismissal with copies only, so it works even if the form is destroyed by
    // then. The close block comes first; the usage event follows for a sent review, whether or not
    // there was a block.
    presented->dismissViewController([block, cancelled] {
        if (block)
            block(cancelled);
        if (!cancelled)
            MZRUsageEventReporter::logCustomEvent(QStringLiteral("Write review"));
    });
}
