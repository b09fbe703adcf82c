/*
 * Shows one store as a column of text lines between an optional store icon on the left and three
 * hand-off buttons on the right. Data enters through setStoreInfo, which keeps the shared store
 * and lets updateContent fill the labels, enable the buttons and refresh the icon. One routine,
 * layoutForWidth, both measures and places, so the height a row asks for and the frames it later
 * gets come from the same arithmetic. Taps go back to the kept store: the icon opens an action
 * sheet that can make it the main store, the buttons pass its phone number, address or e-mail on.
 */
#include "MZRStoreInfoView.h"

#include "GVKTheming.h"
#include "MZRActionSheetController.h"
#include "MZRAttributedTextLabel.h"
#include "MZRBackendService.h"
#include "MZRJSONMapping.h"
#include "MZRStoreInfo.h"
#include "MZRToastView.h"
#include "MZRUtils.h"
#include "MZRViewActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/Label.h"

#include <QStringList>

#include <algorithm>

using platform::ui::Button;
using platform::ui::Image;
using platform::ui::Label;

namespace {

// All in layout units. kLineGap separates the link lines from each other and also the buttons in
// their column.
constexpr double kMargin = 15.0;
constexpr double kIconSize = 36.0;
constexpr double kButtonSize = 36.0;
constexpr double kColumnGap = 10.0;
constexpr double kLineGap = 4.0;
constexpr double kBlockGap = 8.0;

// The present parts, joined; no stray separators for missing ones.
QString joined(const QStringList& parts, const QString& separator)
{
    // Parts are tested and added trimmed, so a part of blanks only counts as missing.
    QStringList present;
    for (const QString& part : parts) {
        if (!part.trimmed().isEmpty())
            present << part.trimmed();
    }
    return present.join(separator);
}

// Street on the first line, postal code and city on the second. The inner join runs first, so with
// both of its parts missing it yields an empty string, which the outer join drops together with
// its line break.
QString postalAddress(const MZRStoreInfo& store)
{
    return joined({store.address(), joined({store.postalCode(), store.city()}, QStringLiteral(" "))}, QStringLiteral("\n"));
}

Label* multiLineLabel(const QString& fontClass)
{
    // Zero lines means no limit; layoutForWidth relies on that to get the full wrapped height.
    auto* label = new Label;
    label->setNumberOfLines(0);
    setFontClass(*label, fontClass);
    return label;
}

MZRAttributedTextLabel* linkLabel()
{
    auto* label = new MZRAttributedTextLabel;
    label->setNumberOfLines(0);
    setFontClass(*label, QStringLiteral("FFiAd"));
    return label;
}

Button* imageButton(const QString& imageName)
{
    auto* button = new Button;
    const Image image = Image::imageNamed(imageName);
    // The template image takes the tint colour when drawn. The disabled one has its gray already
    // painted in and is drawn as it is, so the tint cannot recolour it.
    button->setImage(image.withRenderingMode(Image::RenderingMode::AlwaysTemplate));
    // A disabled hand-off must look unavailable, not only refuse the tap.
    button->setImage(image.tinted(platform::ui::Color::lightGrayColor()).withRenderingMode(Image::RenderingMode::AlwaysOriginal),
                     Button::Disabled);
    return button;
}

} // namespace

MZRStoreInfoView* MZRStoreInfoView::storeInfoView()
{
    return new MZRStoreInfoView;
}

MZRStoreInfoView::MZRStoreInfoView(platform::ui::View* parent)
{
    m_storeNameLabel = multiLineLabel(QStringLiteral("FFiNa"));
    m_storeNameAddionLabel = multiLineLabel(QStringLiteral("FFiNa"));
    m_storeAddressLabel = multiLineLabel(QStringLiteral("FFiAd"));
    m_storeOpeningHoursLabel = multiLineLabel(QStringLiteral("FFiAd"));
    m_storePhoneLabel = linkLabel();
    m_storeFaxLabel = linkLabel();
    m_storeEmailLabel = linkLabel();
    m_selectAsMainStoreButton = new Button;
    m_phoneButton = imageButton(QStringLiteral("bt_store_call"));
    m_mapButton = imageButton(QStringLiteral("bt_store_map"));
    m_mailButton = imageButton(QStringLiteral("bt_store_mail"));
    // The list names its element type because the pointers are of different classes; deduction
    // alone would find no common type.
    for (View* view : std::initializer_list<View*>{m_storeNameLabel, m_storeNameAddionLabel, m_storeAddressLabel,
                                                   m_storeOpeningHoursLabel, m_storePhoneLabel, m_storeFaxLabel,
                                                   m_storeEmailLabel, m_selectAsMainStoreButton, m_phoneButton,
                                                   m_mapButton, m_mailButton})
        addSubview(view);
    // The button goes along as sender: storeImageTapAction needs it as the popover's anchor and
    // for the spinner, while the other three handlers ignore it.
    m_selectAsMainStoreButton->addTarget(this, [this] { storeImageTapAction(m_selectAsMainStoreButton); });
    m_phoneButton->addTarget(this, [this] { callStore(m_phoneButton); });
    m_mapButton->addTarget(this, [this] { openMap(m_mapButton); });
    m_mailButton->addTarget(this, [this] { composeEmail(m_mailButton); });
    // Gives the icon button its image before a store is set; without a store it is the plain,
    // inactive icon.
    updateStoreIconState();
    if (parent)
        parent->addSubview(this);
}

MZRStoreInfoView::~MZRStoreInfoView() = default;

void MZRStoreInfoView::setStoreInfo(const std::shared_ptr<MZRStoreInfo>& storeInfo)
{
    // Compares pointers, not contents. After changing the shown store object in place, call
    // updateContent directly, as setting it again stops here.
    if (storeInfo == m_storeInfo)
        return;
    m_storeInfo = storeInfo;
    updateContent();
}

bool MZRStoreInfoView::isSelectableAsMainStore() const
{
    // The button's hidden flag is the only record of this setting; layoutForWidth reads it through
    // here to decide where the text starts.
    return !m_selectAsMainStoreButton->isHidden();
}

void MZRStoreInfoView::setSelectableAsMainStore(bool selectable)
{
    m_selectAsMainStoreButton->setHidden(!selectable);
    setNeedsLayout();
}

platform::AttributedString MZRStoreInfoView::attributedStringForLinkField(const QString& field, const QString& value,
                                                                          bool linkActive)
{
    // Both values are filled in by one arg call, so a "%1" inside the field name is not taken for
    // a placeholder.
    const QString text = QStringLiteral("%1: %2").arg(field, value);
    platform::AttributedString attributed(text);
    const auto attributes = gvk_attributesForFontName(linkActive ? MZRActiveLinkFontClass : MZRInactiveLinkFontClass);
    // The search starts behind the field name, so a value that also occurs in the name is not
    // marked there. With "Fax" and "030 1" the text is "Fax: 030 1", the search starts at 3 and
    // finds 5, and five characters get the link font.
    const qsizetype start = text.indexOf(value, field.size());
    // Without attributes for the font class the text stays as it is, unstyled but complete.
    if (attributes && start >= 0)
        attributed.addAttributes(*attributes, start, value.size());
    return attributed;
}

QUrl MZRStoreInfoView::mailURL(const QString& address)
{
    // The whole address is one component: "?" or "&" in it cannot add headers.
    return QUrl(QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@")), QUrl::StrictMode);
}

bool MZRStoreInfoView::canSendMail()
{
    // Asks with a bare scheme, so the answer depends on the desktop having a mail program and not
    // on a store's address.
    return platform::ui::Application::canOpenURL(QUrl(QStringLiteral("mailto:")));
}

void MZRStoreInfoView::updateContent()
{
    // A null store clears the labels and disables the three hand-off buttons, so each line below
    // handles both cases.
    const MZRStoreInfo* store = m_storeInfo.get();
    m_storeNameLabel->setText(store ? store->name() : QString());
    // The second line falls back to the city when the store has no name addition.
    m_storeNameAddionLabel->setText(store ? (store->nameAddition().isEmpty() ? store->city() : store->nameAddition()) : QString());
    m_storeAddressLabel->setText(store ? postalAddress(*store) : QString());
    m_storeOpeningHoursLabel->setText(store ? store->openingHours() : QString());

    // A button without its value is disabled, so a reused view never offers the last store's number.
    const QString phone = store ? store->phone() : QString();
    // The same condition enables the button and picks the link font, so the number looks active
    // only when it can be called.
    const bool canCall = !phone.isEmpty() && MZRUtils::isPhoneAvailable();
    m_phoneButton->setEnabled(canCall);
    m_storePhoneLabel->setAttributedText(phone.isEmpty() ? platform::AttributedString()
                                                         : attributedStringForLinkField(
                                                               platform::localizedString(QStringLiteral("store_info_tel_label")),
                                                               phone, canCall));
    const QString fax = store ? store->fax() : QString();
    // There is no hand-off for fax, hence the inactive font in each case.
    m_storeFaxLabel->setAttributedText(
        fax.isEmpty() ? platform::AttributedString()
                      : attributedStringForLinkField(platform::localizedString(QStringLiteral("store_info_fax_label")), fax, false));
    const QString email = store ? store->email() : QString();
    const bool canMail = !email.isEmpty() && canSendMail();
    m_mailButton->setEnabled(canMail);
    m_storeEmailLabel->setAttributedText(
        email.isEmpty() ? platform::AttributedString()
                        : attributedStringForLinkField(platform::localizedString(QStringLiteral("store_info_email_label")),
                                                       email, canMail));
    // A street or a city alone is enough. This is the same text openMap builds, so an enabled
    // button has something to look up.
    m_mapButton->setEnabled(store && !joined({store->address(), store->city()}, QStringLiteral(" ")).isEmpty());

    updateStoreIconState();
    setNeedsLayout();
}

void MZRStoreInfoView::updateStoreIconState()
{
    // Starts from false, so a missing main store, a missing own store or an id that is no number
    // all end as inactive.
    m_isActiveStore = false;
    const auto mainStore = MZRStoreInfo::mainStore();
    // As numbers: a stored 4711 and a delivered 4711.0 are the same store.
    if (mainStore && m_storeInfo && mzr_number::isNumber(mainStore->storeId()) && mzr_number::isNumber(m_storeInfo->storeId()))
        m_isActiveStore = mainStore->storeId().toDouble() == m_storeInfo->storeId().toDouble();
    // The active icon is a template and takes the tint colour; the inactive one keeps its own
    // colours.
    const Image image = m_isActiveStore
                            ? Image::imageNamed(QStringLiteral("filiale_select")).withRenderingMode(Image::RenderingMode::AlwaysTemplate)
                            : Image::imageNamed(QStringLiteral("filiale")).withRenderingMode(Image::RenderingMode::AlwaysOriginal);
    m_selectAsMainStoreButton->setImage(image);
}

void MZRStoreInfoView::storeImageTapAction(Button* sender)
{
    // The icon of the main store stays enabled, but a tap on it ends here, as there is nothing to
    // change.
    if (m_isActiveStore || !m_storeInfo)
        return;
    m_actionSheetController = MZRActionSheetController::controllerWithTitle(QString(), QString());
    const QString setTitle = platform::localizedString(QStringLiteral("store_locator_user_default_store_set"));
    // The sheet and the backend answer later, when the view or its button may be gone, so both are
    // held weakly. The store is held strongly and by value: if the view is given another store
    // meanwhile, the one that was tapped is still the one set.
    QPointer<MZRStoreInfoView> weakSelf(this);
    QPointer<Button> button(sender);
    const std::shared_ptr<MZRStoreInfo> store = m_storeInfo;
    // Cancel gets an empty handler; nothing is changed and no spinner starts.
    m_actionSheetController->addActionWithTitleWithSyle({}, platform::localizedString(QStringLiteral("generic_button_title_cancel")), 1);
    m_actionSheetController->addActionWithTitleWithSyle(
        [weakSelf, button, store, setTitle](const QString& title) {
            if (title != setTitle)
                return;
            if (button)
                mzr_showActivityIndicator(*button);
            MZRBackendService::setUserMainStore(store, [weakSelf, button](bool success, const platform::Error&) {
                // The spinner ends before the result is looked at, so success and failure both
                // clear it.
                if (button)
                    mzr_hideActivityIndicator(*button);
                if (!success) {
                    // The toast does not depend on the view, so a failure is reported even if the
                    // view has gone.
                    MZRToastView::presentToastWithTitle(platform::localizedString(QStringLiteral("generic_no_connection")));
                    return;
                }
                if (weakSelf)
                    weakSelf->updateStoreIconState();
            });
        },
        setTitle, 0);
    m_actionSheetController->showOnViewControllerAsPopoverFromView(nullptr, sender);
}

void MZRStoreInfoView::callStore(Button*)
{
    // Repeats the checks of updateContent, since this method is public and can be called without
    // the button.
    if (m_storeInfo && !m_storeInfo->phone().isEmpty() && MZRUtils::isPhoneAvailable())
        MZRUtils::callPhoneNumber(m_storeInfo->phone());
}

void MZRStoreInfoView::openMap(Button*)
{
    if (m_storeInfo)
        MZRUtils::openMapsWithAddress(joined({m_storeInfo->address(), m_storeInfo->city()}, QStringLiteral(" ")));
}

void MZRStoreInfoView::composeEmail(Button*)
{
    // Whether mail can be sent is asked again at the tap, as it may have changed since the button
    // was enabled.
    if (!m_storeInfo || m_storeInfo->email().isEmpty() || !canSendMail())
        return;
    // The desktop's mail program writes the mail; there is no result to wait for.
    if (!platform::ui::Application::openURL(mailURL(m_storeInfo->email())))
        MZR_LOG_ERROR(QStringLiteral("Sending mail failed: no program took %1").arg(mailURL(m_storeInfo->email()).toString()));
}

// With `apply` false only the height is worked out and no frame changes, so a view can be measured
// without disturbing it. It is const because it touches only what the member pointers point to.
// Both modes must go through the same steps, or rows would be cut off or get spare room.
double MZRStoreInfoView::layoutForWidth(double width, bool apply) const
{
    const bool selectable = isSelectableAsMainStore();
    // Example for a width of 320: with the icon the text starts at 15 + 36 + 10 = 61, the buttons
    // at 269, and 198 remain for the text. Without the icon the text starts at 15 and has 244.
    const double textX = selectable ? kMargin + kIconSize + kColumnGap : kMargin;
    const double buttonsX = width - kMargin - kButtonSize;
    // A very narrow view would give a negative width, which is cut to 0.
    const double textWidth = std::max(0.0, buttonsX - kColumnGap - textX);
    double y = kMargin;
    // Each block of lines; an empty line takes neither room nor gap.
    const auto place = [&](View* label, bool empty, double gapBefore) {
        if (empty) {
            // Collapses the frame, so a label that had text before does not keep its old place.
            if (apply)
                label->setFrame(QRectF(textX, y, textWidth, 0));
            return;
        }
        // No gap before the first line that is present, whichever it is; it starts right at the
        // margin.
        if (y > kMargin)
            y += gapBefore;
        // The height limit is large enough to leave only the width as a bound. Rounding up keeps
        // the last line from losing a fraction.
        const double height = std::ceil(label->sizeThatFits(QSizeF(textWidth, 100000)).height());
        if (apply)
            label->setFrame(QRectF(textX, y, textWidth, height));
        y += height;
    };
    place(m_storeNameLabel, m_storeNameLabel->text().isEmpty(), 0);
    place(m_storeNameAddionLabel, m_storeNameAddionLabel->text().isEmpty(), 0);
    place(m_storeAddressLabel, m_storeAddressLabel->text().isEmpty(), kBlockGap);
    place(m_storeOpeningHoursLabel, m_storeOpeningHoursLabel->text().isEmpty(), kBlockGap);
    // The first link present is set off as a new block by 8, those after it follow at 4. An empty
    // phone line leaves the 8 for the fax line.
    double linkGap = kBlockGap;
    for (MZRAttributedTextLabel* link : {m_storePhoneLabel, m_storeFaxLabel, m_storeEmailLabel}) {
        const bool empty = link->attributedText().isEmpty();
        place(link, empty, linkGap);
        if (!empty)
            linkGap = kLineGap;
    }
    double buttonY = kMargin;
    if (apply) {
        m_selectAsMainStoreButton->setFrame(QRectF(kMargin, kMargin, kIconSize, kIconSize));
        for (Button* button : {m_phoneButton, m_mapButton, m_mailButton}) {
            button->setFrame(QRectF(buttonsX, buttonY, kButtonSize, kButtonSize));
            buttonY += kButtonSize + kLineGap;
        }
    } else {
        // Must match the loop above: three buttons, each with a gap, give 15 + 3 * 40 = 135.
        // Change the 3 along with the list of buttons.
        buttonY += 3 * (kButtonSize + kLineGap);
    }
    const double iconBottom = selectable ? kMargin + kIconSize : 0;
    // The lowest of text, buttons and icon decides. The button column ends at 135 - 4 = 131, so a
    // store with little text needs 131 + 15 = 146; text that ends at 200 needs 215.
    return std::ceil(std::max({y, buttonY - kLineGap, iconBottom}) + kMargin);
}

double MZRStoreInfoView::heightThatFits(double width) const
{
    return layoutForWidth(width, false);
}

QSizeF MZRStoreInfoView::sizeThatFits(const QSizeF& size) const
{
    // The offered height is ignored; the answer is the height needed at that width.
    return QSizeF(size.width(), heightThatFits(size.width()));
}

void MZRStoreInfoView::layoutSubviews()
{
    View::layoutSubviews();
    // Uses only the width of the bounds. If the owner gives less height than heightThatFits
    // answers, the lower lines run past the edge.
    layoutForWidth(bounds().width(), true);
}
