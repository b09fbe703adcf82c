/*
 * Shows a centred text with two floating alerts, and names the cart and the heart as its bar items
 * together with the favourite behind the heart. The label and the alerts are made in viewDidLoad,
 * after the base class has set up the view.
 */
#include "MZRKitSampleBaseScreen.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRFavorite.h"

#include "ui/Label.h"
#include "ui/View.h"

MZRKitSampleBaseScreen::MZRKitSampleBaseScreen(QObject* parent) : MZRBaseViewController(parent)
{
    setTitle(QStringLiteral("Base screen"));
}

quint32 MZRKitSampleBaseScreen::mzr_navigationBarItems() const
{
    // The items are bits of a mask and are joined with a bitwise or.
    return MZRNavigationRightBarItemShoppingCart | MZRNavigationRightBarItemFavorite;
}

std::shared_ptr<MZRFavorite> MZRKitSampleBaseScreen::favoriteItem() const
{
    // Created on the first call and then shared: each later call, from any instance, returns the
    // same object, so a change to it is seen by all holders.
    static const auto favorite = MZRFavorite::favoriteWithType(MZRFavoriteTypeCategory, QStringLiteral("Krimis"), 0, QStringLiteral("9999"));
    return favorite;
}

void MZRKitSampleBaseScreen::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    const QRectF bounds = view()->bounds();
    auto* label = new platform::ui::Label();
    label->setText(QStringLiteral("A plain base screen, as every feature screen starts: its bar items on the right, "
                                  "its floating alerts on top, in both looks."));
    label->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    label->setNumberOfLines(0);
    // 16 points stay free on both sides, so a width of 375 leaves 343 for the text.
    label->setFrame(QRectF(16, 0, bounds.width() - 32, bounds.height()));
    label->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    view()->addSubview(label);

    GVKFloatingAlertsViewController* alerts = setupFloatingAlertsWithParentView(view(), false);
    GVKFloatingAlert note(QStringLiteral("MZRKitSampleNote"));
    note.setTitle(QStringLiteral("A note"));
    note.setMessage(QStringLiteral("The default look, which the user may close."));
    note.setClosable(true);
    alerts->pushFloatingAlert(note);
    // The action block passed is empty, so the alert has no code of this screen to run on retry.
    alerts->pushFloatingAlert(mzr_errorFloatingAlertWithTitle(
        QStringLiteral("Something failed"), QStringLiteral("The warning look, with a retry button."),
        GVKFloatingAlertAction::ActionBlock()));
}
