#pragma once

#include "MZRBaseViewController.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

#include "foundation/Error.h"

#include <QPointer>
#include <QString>

class GVKFloatingAlertsViewController;
class QTimer;

// The customer's loyalty card (PayBack for DE, the shop's card for AT and CH): a clock in
// seconds over the card number and its Code 128 barcode, or a notice with a button to
// add a card. The card is loaded on every appearance; edit and add open the card page.
class MZRBonuscardViewController : public MZRBaseViewController {
    Q_OBJECT

public:
    // The name under which the screen registry makes it, the scene of its storyboard.
    static inline const QString kSceneIdentifier = QStringLiteral("MZRBonuscardViewController");
    // Registers the scene's factory in the screen registry.
    static void registerScene();

    // The generator's quiet zone on each side and its bar height, in modules; the image
    // is exactly kBarcodeImageWidth pixels wide.
    static constexpr int kQuietZoneModules = 7;
    static constexpr int kBarHeightModules = 32;
    static constexpr int kBarcodeImageWidth = 320;
    // A Code 128 image of the number, 8-bit grey, scaled without interpolation; null for
    // a number that cannot be drawn (empty, not ASCII, over 80 characters).
    static QImage barcodeImageForNumber(const QString& number);
    static bool isDrawableNumber(const QString& number);

    explicit MZRBonuscardViewController(QObject* parent = nullptr);
    ~MZRBonuscardViewController() override;

    // Shows the indicator and asks the card service; its answer goes to showBonuscardResult.
    virtual void fetchBonuscardNumber();
    // The number (empty: no card) or the error of a load: barcode, no-card notice or the
    // offline alert with a retry.
    void showBonuscardResult(const QString& number, const platform::Error& error);
    const QString& bonuscardNumber() const { return m_bonuscardNumber; }
    // A different number (a first one always) is shown and drawn; the same again draws
    // nothing.
    void setBonuscardNumber(const QString& number);
    void renderBarcode();
    // How many barcodes were drawn.
    int barcodeRenderCount() const { return m_barcodeRenderCount; }

    void startTimeLabelUpdates();
    void stopTimeLabelUpdates();
    void updateTimeLabel();
    QTimer* timeUpdateTimer() const { return m_timeUpdateTimer; }

    // Opens the card page: PayBack's for DE, else the card's, with the bearer token.
    void editBonuscardButtonAction(platform::ui::Button* sender);

    platform::ui::Label* currentTimeLabel() const { return m_currentTimeLabel; }
    platform::ui::Label* bonuscardNumberLabel() const { return m_bonuscardNumberLabel; }
    platform::ui::Label* noCardInfoLabel() const { return m_noCardInfoLabel; }
    platform::ui::ImageView* barcodeImageView() const { return m_barcodeImageView; }
    platform::ui::Button* editBonuscardButton() const { return m_editBonuscardButton; }
    platform::ui::Button* addBonuscardButton() const { return m_addBonuscardButton; }
    platform::ui::View* barcodeContainerView() const { return m_barcodeContainerView; }
    platform::ui::View* noCardInfoView() const { return m_noCardInfoView; }
    GVKFloatingAlertsViewController* floatingAlertsViewController() const { return m_floatingAlertsViewController; }

    void viewWillAppear(bool animated) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // The card's name in the tenant's country; none elsewhere.
    void setTitleForMandant();
    void layoutContent();

    QPointer<platform::ui::Label> m_currentTimeLabel;
    QPointer<platform::ui::Label> m_bonuscardNumberLabel;
    QPointer<platform::ui::Label> m_noCardInfoLabel;
    QPointer<platform::ui::ImageView> m_barcodeImageView;
    QPointer<platform::ui::Button> m_editBonuscardButton;
    QPointer<platform::ui::Button> m_addBonuscardButton;
    QPointer<platform::ui::View> m_barcodeContainerView;
    QPointer<platform::ui::View> m_noCardInfoView;
    GVKFloatingAlertsViewController* m_floatingAlertsViewController = nullptr;
    QTimer* m_timeUpdateTimer = nullptr;
    QString m_bonuscardNumber;
    bool m_hasBonuscardNumber = false;
    int m_barcodeRenderCount = 0;
    // Bumped by each load: an answer to an older one is dropped.
    quint64 m_fetchGeneration = 0;
};
