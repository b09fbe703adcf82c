/*
 * Shows the user's card number as a Code 128 barcode under a running clock, or an invitation to
 * add a card when the backend has no number. viewDidLoad builds both panels hidden; each
 * appearance then asks the backend for the number, and the answer picks the panel or raises a load
 * alert with a retry. A new number passes a character check, the barcode module and an unsmoothed
 * scaling before it reaches the image view. The root view calls back into the controller on
 * layout, so positions follow the image that was drawn. Both buttons push a page chosen by tenant.
 */
#include "MZRBonuscardViewController.h"

#include "MZRAccountSettingsCrossLinkViewController.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "GVKTheming.h"
#include "MZRBackendService.h"
#include "MZRBorderedButton.h"
#include "MZRDateAddition.h"
#include "MZRMandant.h"
#include "MZRScreenRegistry.h"
#include "MZRUserAuthenticationManager.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "foundation/Modules.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/View.h"

#include "Code128Module.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kMaximumNumberLength = 80;

// The barcode module, looked for once; never unloaded.
MZREncodeCode128 code128Writer()
{
    // A local static is initialised once, so a failed lookup is kept as well: the error is logged
    // a single time, and from then on each number yields no barcode while the rest of the screen
    // works on.
    static const MZREncodeCode128 writer = [] {
        QStringList errors;
        const QStringList candidates = platform::moduleCandidates(
            QStringLiteral(MZR_BARCODE_MODULE_NAME), QStringLiteral(MZR_BARCODE_MODULE_PATH), QStringLiteral(MZR_BUILD_DIRECTORY));
        if (const auto found = reinterpret_cast<MZREncodeCode128>(platform::resolveModuleEntry(candidates, "mzr_encode_code128", &errors)))
            return found;
        MZR_LOG_ERROR(QStringLiteral("The barcode module cannot be loaded: %1").arg(errors.join(QStringLiteral("; "))));
        return MZREncodeCode128(nullptr);
    }();
    return writer;
}

// The Code 128 modules of an ASCII number, one per bar or space; empty when refused.
std::vector<unsigned char> code128Modules(const QString& number)
{
    const MZREncodeCode128 writer = code128Writer();
    if (!writer)
        return {};
    // barcodeImageForNumber has let only ASCII through, so Latin-1 loses nothing and gives one
    // byte per character.
    const QByteArray text = number.toLatin1();
    // A first guess at the room needed: ten characters get 10 * 16 + 64 = 224 entries. Code 128
    // spends 11 modules on a symbol and 35 on start, check and stop together, so ten symbols fill
    // 145. Characters that force changes of code set cost extra symbols and can outgrow the guess.
    std::vector<unsigned char> modules(size_t(text.size()) * 16 + 64);
    char error[256] = {};
    int width = writer(text.constData(), int(text.size()), modules.data(), int(modules.size()), error, int(sizeof error));
    // A result above the capacity is taken as the width needed: the buffer grows to it and the
    // number is encoded once more.
    if (width > int(modules.size())) {
        modules.resize(size_t(width));
        width = writer(text.constData(), int(text.size()), modules.data(), int(modules.size()), error, int(sizeof error));
    }
    // Negative means refused, with the reason in the error buffer. This has to be ruled out before
    // the resize below, where a negative width cast to size_t would become a huge size.
    if (width < 0) {
        // The check before should leave nothing the writer refuses; a refusal is no crash.
        MZR_LOG_ERROR(QStringLiteral("No barcode for the card number: %1").arg(QString::fromUtf8(error)));
        return {};
    }
    // Cuts off the unused tail of the guess, because the caller takes the vector's size as the
    // width of the barcode.
    modules.resize(size_t(width));
    return modules;
}
constexpr double kClockInterval = 0.5;
constexpr double kMargin = 20;
constexpr double kTimeLabelHeight = 48;
constexpr double kNumberLabelHeight = 32;
constexpr double kButtonHeight = 44;
constexpr double kButtonWidth = 280;
constexpr double kGap = 16;

// The screen's root view, laid out by its controller.
class BonuscardRootView : public platform::ui::View {
public:
    std::function<void()> onLayout;

protected:
    void layoutSubviews() override
    {
        // The base lays out first, so the controller's frames are set last and stand.
        View::layoutSubviews();
        if (onLayout)
            onLayout();
    }
};

// The button comes back without a parent; the caller hands it to a panel with addSubview.
platform::ui::Button* makeButton()
{
    auto* button = new MZRBorderedButton;
    const platform::ui::Color tint = gvk_colorWithName(QStringLiteral("CP"));
    button->setTitleColor(tint);
    button->updateBorderWithColor(tint);
    return button;
}

} // namespace

void MZRBonuscardViewController::registerScene()
{
    MZRScreenRegistry::registerClass(kSceneIdentifier, [] { return new MZRBonuscardViewController; });
}

bool MZRBonuscardViewController::isDrawableNumber(const QString& number)
{
    // The length is limited to 80 characters, and the empty number is refused here because all_of
    // is true for an empty range.
    if (number.isEmpty() || number.size() > kMaximumNumberLength)
        return false;
    // Digits (48 to 57) pass, while a letter such as U+00E9 (233) makes the whole number
    // undrawable.
    return std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c.unicode() < 128; });
}

// Returns a null image when the number is not drawable, the module is missing or the writer
// refuses; renderBarcode then hides the image view and the number remains readable as text.
QImage MZRBonuscardViewController::barcodeImageForNumber(const QString& number)
{
    if (!isDrawableNumber(number))
        return {};
    const std::vector<unsigned char> modules = code128Modules(number);
    if (modules.empty())
        return {};
    // The generator's image: quiet zones and bars, one pixel per module.
    const int width = int(modules.size()) + 2 * kQuietZoneModules;
    QImage generated(width, kBarHeightModules, QImage::Format_Grayscale8);
    // White throughout, so the quiet zones and the spaces need no drawing of their own and the
    // loop sets only the dark modules.
    generated.fill(255);
    for (int x = 0; x < int(modules.size()); ++x) {
        if (!modules[size_t(x)])
            continue;
        // Grayscale8 holds one byte per pixel, so the column index is also the byte offset in the
        // row; the quiet zone shifts module 0 to the right.
        for (int y = 0; y < kBarHeightModules; ++y)
            generated.scanLine(y)[kQuietZoneModules + x] = 0;
    }
    // Scaled by 320 / W in both directions, without interpolation; the width is exactly
    // 320, the height truncated.
    const double scale = double(kBarcodeImageWidth) / width;
    // With 160 generated columns the factor is 2 and the height doubles; with 200 it is 1.6, and a
    // fractional height is rounded down.
    const int height = int(std::floor(kBarHeightModules * scale));
    return generated.scaled(kBarcodeImageWidth, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

MZRBonuscardViewController::MZRBonuscardViewController(QObject* parent) : MZRBaseViewController(parent) {}

MZRBonuscardViewController::~MZRBonuscardViewController() { stopTimeLabelUpdates(); }

void MZRBonuscardViewController::setTitleForMandant()
{
    // A tenant other than these three, or none at all, leaves the key empty and so gives an empty
    // title.
    const auto mandant = MZRMandant::applicationMandant();
    QString key;
    if (mandant && mandant->isMandantWithIdentifier(kMZRMandantDE))
        key = QStringLiteral("account_settings_shop_payback");
    else if (mandant && mandant->isMandantWithIdentifier(kMZRMandantAT))
        key = QStringLiteral("account_settings_bonuscard_AT");
    else if (mandant && mandant->isMandantWithIdentifier(kMZRMandantCH))
        key = QStringLiteral("account_settings_bonuscard_CH");
    setTitle(key.isEmpty() ? QString() : platform::localizedString(key));
}

void MZRBonuscardViewController::loadView()
{
    auto* root = new BonuscardRootView;
    // Only a starting size: layoutContent works from the view's current bounds.
    root->setFrame(QRectF(QPointF(), platform::Device::screenSize()));
    root->setBackgroundColor(gvk_colorWithName(QStringLiteral("CBg1")));
    root->onLayout = [this] { layoutContent(); };
    setView(root);
}

void MZRBonuscardViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    using namespace platform::ui;
    View* root = view();

    m_currentTimeLabel = new Label;
    m_currentTimeLabel->setFont(Font::boldSystemFontOfSize(34));
    m_currentTimeLabel->setTextAlignment(Label::TextAlignment::Center);
    m_currentTimeLabel->setTextColor(gvk_colorWithName(QStringLiteral("CT1")));
    root->addSubview(m_currentTimeLabel);

    m_barcodeContainerView = new View;
    // Both panels start hidden, so only the clock shows until showBonuscardResult knows which one
    // applies.
    m_barcodeContainerView->setHidden(true);
    root->addSubview(m_barcodeContainerView);
    m_barcodeImageView = new ImageView;
    m_barcodeImageView->setContentMode(View::ContentMode::Center);
    // Bars a till can read: black and white at any screen density, never grey edges.
    m_barcodeImageView->setSmoothsScaling(false);
    m_barcodeImageView->setBackgroundColor(Color::whiteColor());
    m_barcodeContainerView->addSubview(m_barcodeImageView);
    m_bonuscardNumberLabel = new Label;
    m_bonuscardNumberLabel->setFont(Font::systemFontOfSize(22));
    m_bonuscardNumberLabel->setTextAlignment(Label::TextAlignment::Center);
    m_bonuscardNumberLabel->setTextColor(gvk_colorWithName(QStringLiteral("CT1")));
    m_barcodeContainerView->addSubview(m_bonuscardNumberLabel);
    m_editBonuscardButton = makeButton();
    m_editBonuscardButton->setTitle(platform::localizedString(QStringLiteral("bonuscard_barcode_edit_button_title")));
    m_barcodeContainerView->addSubview(m_editBonuscardButton);

    m_noCardInfoView = new View;
    m_noCardInfoView->setHidden(true);
    root->addSubview(m_noCardInfoView);
    m_noCardInfoLabel = new Label;
    m_noCardInfoLabel->setText(platform::localizedString(QStringLiteral("bonuscard_barcode_no_card")));
    m_noCardInfoLabel->setNumberOfLines(0);
    m_noCardInfoLabel->setTextAlignment(Label::TextAlignment::Center);
    m_noCardInfoLabel->setTextColor(gvk_colorWithName(QStringLiteral("CT2")));
    m_noCardInfoView->addSubview(m_noCardInfoLabel);
    m_addBonuscardButton = makeButton();
    m_addBonuscardButton->setTitle(platform::localizedString(QStringLiteral("bonuscard_barcode_add_button_title")));
    m_noCardInfoView->addSubview(m_addBonuscardButton);

    for (Button* button : {m_editBonuscardButton.data(), m_addBonuscardButton.data()}) {
        // One handler serves both buttons; the captured pointer tells it which one was tapped.
        connect(button, &Button::tapped, this, [this, button] { editBonuscardButtonAction(button); });
    }

    m_floatingAlertsViewController = setupFloatingAlertsWithParentView(root, false);
    startTimeLabelUpdates();
    setTitleForMandant();
}

// Runs on each layout pass of the root view and needs the subviews from viewDidLoad. At a width of
// 360 the clock spans x 20 to 340, the panels begin at y = 20 + 48 + 16 = 84, the image is 320
// wide at x 20 and the buttons are 280 wide at x 40.
void MZRBonuscardViewController::layoutContent()
{
    const QRectF bounds = view()->bounds();
    const double width = bounds.width();
    double y = kMargin;
    m_currentTimeLabel->setFrame(QRectF(kMargin, y, std::max(0.0, width - 2 * kMargin), kTimeLabelHeight));
    y += kTimeLabelHeight + kGap;

    // The barcode at its own size where it fits: drawn once, never smoothed on screen.
    const QSizeF imageSize = m_barcodeImageView->image().size();
    const double imageWidth = std::min<double>(kBarcodeImageWidth, width);
    // Keeps the image's proportions on views narrower than 320. Without an image the height is 0,
    // which avoids a division by zero and lets the number move up to the top of the panel.
    const double imageHeight = imageSize.isEmpty() ? 0 : imageSize.height() * imageWidth / imageSize.width();
    const double buttonWidth = std::min(kButtonWidth, std::max(0.0, width - 2 * kMargin));
    double inner = 0;
    m_barcodeImageView->setFrame(QRectF((width - imageWidth) / 2, inner, imageWidth, imageHeight));
    inner += imageHeight + (imageHeight > 0 ? kGap / 2 : 0);
    m_bonuscardNumberLabel->setFrame(QRectF(kMargin, inner, std::max(0.0, width - 2 * kMargin), kNumberLabelHeight));
    inner += kNumberLabelHeight + kGap;
    m_editBonuscardButton->setFrame(QRectF((width - buttonWidth) / 2, inner, buttonWidth, kButtonHeight));
    inner += kButtonHeight;
    // The panel's height is the sum of its parts: an image 100 high gives 100 + 8 + 32 + 16 + 44 =
    // 200.
    m_barcodeContainerView->setFrame(QRectF(0, y, width, inner));

    const double labelWidth = std::max(0.0, width - 2 * kMargin);
    // The text wraps to the label's width, so its height is measured here and the button is placed
    // below the result.
    const double labelHeight = platform::ui::Label::textSize(m_noCardInfoLabel->text(), m_noCardInfoLabel->font(), labelWidth).height();
    m_noCardInfoLabel->setFrame(QRectF(kMargin, 0, labelWidth, labelHeight));
    m_addBonuscardButton->setFrame(QRectF((width - buttonWidth) / 2, labelHeight + kGap, buttonWidth, kButtonHeight));
    // Same y as the barcode panel: showBonuscardResult never leaves both visible.
    m_noCardInfoView->setFrame(QRectF(0, y, width, labelHeight + kGap + kButtonHeight));
}

void MZRBonuscardViewController::viewWillAppear(bool animated)
{
    MZRBaseViewController::viewWillAppear(animated);
    // Asked at each appearance, not once, so a number changed in the meantime is picked up when
    // the screen comes back.
    fetchBonuscardNumber();
}

void MZRBonuscardViewController::fetchBonuscardNumber()
{
    mzr_showActivityIndicator(*this);
    if (m_floatingAlertsViewController)
        m_floatingAlertsViewController->removeAllFloatingAlerts();
    if (m_editBonuscardButton)
        m_editBonuscardButton->setHidden(false);
    // Numbers the requests so that only the latest answer counts. If a second fetch starts while
    // the first is running, the counter stands at 2 and the answer carrying 1 is dropped, leaving
    // the activity indicator for the second to hide.
    const quint64 generation = ++m_fetchGeneration;
    QPointer<MZRBonuscardViewController> self(this);
    MZRBackendService::userBonuscartCompletion([self, generation](const QString& number, const platform::Error& error) {
        // The answer may come after the screen has been destroyed; the guarded pointer is then
        // null and nothing happens.
        if (self && self->m_fetchGeneration == generation)
            self->showBonuscardResult(number, error);
    });
}

void MZRBonuscardViewController::showBonuscardResult(const QString& number, const platform::Error& error)
{
    setBonuscardNumber(number);
    const bool failed = !error.isNull();
    // A failure hides both panels and leaves the alert to speak. Without an error, a number shows
    // the barcode panel and an empty one shows the invitation, even if an earlier number is still
    // held in the hidden label.
    m_barcodeContainerView->setHidden(failed || number.isEmpty());
    m_noCardInfoView->setHidden(failed || !number.isEmpty());
    if (failed && m_floatingAlertsViewController) {
        QPointer<MZRBonuscardViewController> self(this);
        m_floatingAlertsViewController->pushFloatingAlert(
            mzr_floatingAlertForLoadError(error, [self](const GVKFloatingAlertAction::Completion& done) {
                // The retry starts a whole new fetch, which also clears this alert; the completion
                // is called even when the screen is gone.
                if (self)
                    self->fetchBonuscardNumber();
                if (done)
                    done();
            }));
    }
    mzr_hideActivityIndicator(*this);
}

void MZRBonuscardViewController::setBonuscardNumber(const QString& number)
{
    // No number from the card service is no change of the number shown: a number loaded
    // earlier stays in its label.
    if (number.isEmpty() || (m_hasBonuscardNumber && number == m_bonuscardNumber))
        return;
    m_bonuscardNumber = number;
    m_hasBonuscardNumber = true;
    if (m_bonuscardNumberLabel)
        m_bonuscardNumberLabel->setText(number);
    // Reached only for a number that differs from the one held, so appearing again with the same
    // card does not encode it anew.
    renderBarcode();
}

void MZRBonuscardViewController::renderBarcode()
{
    // Does nothing until there is both a number and a view to draw in. The counter below rises for
    // each attempt, including one that yields no image.
    if (!m_hasBonuscardNumber || !m_barcodeImageView)
        return;
    ++m_barcodeRenderCount;
    const QImage image = barcodeImageForNumber(m_bonuscardNumber);
    m_barcodeImageView->setImage(image.isNull() ? platform::ui::Image() : platform::ui::Image(image));
    m_barcodeImageView->setHidden(image.isNull());
    // The image's height decides where the number and the button sit, so a new image needs a new
    // layout pass.
    view()->setNeedsLayout();
}

void MZRBonuscardViewController::startTimeLabelUpdates()
{
    // Sets the text at once; otherwise the label would stay blank until the first tick, 500 ms
    // later.
    updateTimeLabel();
    if (!m_timeUpdateTimer) {
        // A child of the screen: it stops when the screen goes.
        m_timeUpdateTimer = new QTimer(this);
        m_timeUpdateTimer->setInterval(int(kClockInterval * 1000));
        connect(m_timeUpdateTimer, &QTimer::timeout, this, &MZRBonuscardViewController::updateTimeLabel);
    }
    m_timeUpdateTimer->start();
}

void MZRBonuscardViewController::stopTimeLabelUpdates()
{
    if (!m_timeUpdateTimer)
        return;
    m_timeUpdateTimer->stop();
    delete m_timeUpdateTimer;
    // Cleared so that a second stop does nothing and a later start makes a new timer.
    m_timeUpdateTimer = nullptr;
}

void MZRBonuscardViewController::updateTimeLabel()
{
    if (m_currentTimeLabel)
        m_currentTimeLabel->setText(mzr_timeString());
}

void MZRBonuscardViewController::editBonuscardButtonAction(platform::ui::Button* sender)
{
    const auto mandant = MZRMandant::applicationMandant();
    // Without a tenant this is false, so the other card page opens.
    const bool payback = mandant && mandant->isMandantWithIdentifier(kMZRMandantDE);
    auto* page = MZRAccountSettingsCrossLinkViewController::crossLinkControllerWithIdentifier(
        payback ? kMZRAccountSettingsCrossLinkPayback : kMZRAccountSettingsCrossLinkBonuscard);
    // Set before the push, so that the option is in place when the page appears.
    page->setSupportedAuthenticationOptions(MZRNUTSAuthenticationOptionBearer);
    if (platform::ui::NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        delete page;
    if (sender)
        sender->setBackgroundColor(platform::ui::Color::clearColor());
}
