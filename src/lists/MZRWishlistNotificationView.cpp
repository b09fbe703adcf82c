/*
 * Shows one centred text telling when the wish list was last written. The constructor fills the
 * label once and then listens to the default wish list's lastUpdateDateChanged, so later writes
 * replace the text in place. The layout step only positions the label.
 */
#include "MZRWishlistNotificationView.h"

#include "GVKTheming.h"
#include "MZRArticleList.h"
#include "MZRDefaultReuseIdentifier.h"
#include "MZRDisplayDateFormat.h"
#include "MZRLocalizedFormat.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"

namespace {

constexpr double kMargin = 10.0;

} // namespace

MZRWishlistNotificationView::MZRWishlistNotificationView(const QRectF& frame)
    : platform::ui::CollectionReusableView(frame)
    , m_notificationLabel(new platform::ui::Label)
{
    m_notificationLabel->setNumberOfLines(0);
    m_notificationLabel->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    addSubview(m_notificationLabel);
    m_observation = QObject::connect(&MZRArticleList::defaultWishlist(), &MZRArticleList::lastUpdateDateChanged, this,
                                     [this] { updateNotificationLabel(); });
    // The connection reports later changes only, so the first text has to be set here.
    updateNotificationLabel();
}

// Ends the subscription while this object is still whole; the context object alone would end it
// only in QObject's own destructor.
MZRWishlistNotificationView::~MZRWishlistNotificationView() { QObject::disconnect(m_observation); }

QString MZRWishlistNotificationView::defaultReuseIdentifier()
{
    return mzr_defaultReuseIdentifier<MZRWishlistNotificationView>();
}

void MZRWishlistNotificationView::updateNotificationLabel()
{
    setFontClass(*m_notificationLabel, QStringLiteral("FRef"));
    const QDateTime date = MZRArticleList::defaultWishlist().lastUpdateDate();
    // A list never written has no date to tell; a placeholder left empty would read oddly.
    m_notificationLabel->setText(
        date.isValid() ? mzr_localizedStringWithFormat(QStringLiteral("wishlist_notification_label"), mzr_dateTimeString(date))
                       : platform::localizedString(QStringLiteral("wishlist_notification_label_never")));
    setNeedsLayout();
}

void MZRWishlistNotificationView::layoutSubviews()
{
    platform::ui::CollectionReusableView::layoutSubviews();
    // Insets left and right only: bounds 320 wide give a label 300 wide at x = 10, at full height.
    m_notificationLabel->setFrame(bounds().adjusted(kMargin, 0, -kMargin, 0));
}
