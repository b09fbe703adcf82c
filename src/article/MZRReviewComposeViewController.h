#pragma once

#include "MZRBaseViewController.h"
#include "MZRNavigationBarItems.h"

#include "ui/BarButtonItem.h"
#include "ui/TextView.h"

#include <QPointer>

#include <functional>
#include <memory>

class MZRReviewComposeView;
class MZRShopArticle;

namespace platform {
struct Notification;
}
namespace platform::ui {
class Label;
class StarRatingControl;
class TextField;
} // namespace platform::ui

// The form in which a logged-in reviewer writes a review of an article: stars, a title
// and a text of at least kMinimumNumberOfWords words. Send is enabled only while all
// three are there, and not while a review is on its way, when Cancel is not either (a
// review goes once). A sent review closes the form; a failed one leaves it open with
// the input and tells why.
class MZRReviewComposeViewController : public MZRBaseViewController,
                                       public MZRNavigationBarItemsMask,
                                       public platform::ui::TextViewDelegate {
    Q_OBJECT

public:
    static constexpr int kMinimumNumberOfWords = 20;
    // Told once, after the form has gone: true when the user cancelled, false after a send.
    using CloseBlock = std::function<void(bool cancelled)>;

    explicit MZRReviewComposeViewController(QObject* parent = nullptr);
    ~MZRReviewComposeViewController() override;

    // The form for the article in a form sheet presented on the presenter, 330 x 250
    // points on the tablet; Send takes the place of the sheet's close button. Null, and
    // nothing shown, when the presenter shows another screen already.
    static MZRReviewComposeViewController* showForArticle(const std::shared_ptr<MZRShopArticle>& article,
                                                          platform::ui::ViewController& presenter, CloseBlock closeBlock);

    std::shared_ptr<MZRShopArticle> article() const { return m_article; }
    void setArticle(const std::shared_ptr<MZRShopArticle>& article) { m_article = article; }
    CloseBlock didCloseBlock() const { return m_didCloseBlock; }
    void setDidCloseBlock(CloseBlock block) { m_didCloseBlock = std::move(block); }

    // None of the shared bar items: only Cancel and Send.
    quint32 mzr_navigationBarItems() const override { return 0; }

    // Made with the view.
    MZRReviewComposeView* composeView() const { return m_composeView; }
    platform::ui::StarRatingControl* ratingView() const;
    platform::ui::TextField* titleTextField() const;
    platform::ui::TextView* reviewTextView() const;
    platform::ui::Label* reviewTextPlaceholderLabel() const;
    platform::ui::Label* swipeHintLabel() const;
    platform::ui::BarButtonItem* sendButton() const { return m_sendButton; }
    platform::ui::BarButtonItem* cancelButton() const { return m_cancelButton; }
    // Whether a review is on its way.
    bool isSending() const { return m_sending; }

    // The send rule: at least one star, a title of at least one character (a space
    // counts) and kMinimumNumberOfWords words of text.
    static bool canSend(double rating, const QString& title, const QString& text);

    void cancelAction();
    void sendReview();
    void titleTextFieldAction();
    void textViewDidChange(platform::ui::TextView* textView) override;
    void updateSendButtonState();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void ratingDidChange(double rating);
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);
    // Dismisses the sheet and tells the close block once it has gone.
    void close(bool cancelled);

    std::shared_ptr<MZRShopArticle> m_article;
    CloseBlock m_didCloseBlock;
    MZRReviewComposeView* m_composeView = nullptr;
    // Its own guard: the form may end while its view is being torn down, when the view
    // is no compose view any more but its text view still is a text view.
    QPointer<platform::ui::TextView> m_reviewTextView;
    QPointer<platform::ui::BarButtonItem> m_sendButton;
    QPointer<platform::ui::BarButtonItem> m_cancelButton;
    bool m_sending = false;
    bool m_closing = false;
};
