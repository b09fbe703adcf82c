#include "MZRKitSampleBaseScreen.h"

#include "ui/Label.h"
#include "ui/View.h"

MZRKitSampleBaseScreen::MZRKitSampleBaseScreen(QObject* parent) : MZRBaseViewController(parent) {}

void MZRKitSampleBaseScreen::setLocalizedTitleByControllerIdentifier() { setTitle(QStringLiteral("Base screen")); }

void MZRKitSampleBaseScreen::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    const QRectF bounds = view()->bounds();
    auto* label = new platform::ui::Label();
    label->setText(QStringLiteral("A plain base screen, as every feature screen starts."));
    label->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setFrame(QRectF(16, 0, bounds.width() - 32, bounds.height()));
    label->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    view()->addSubview(label);
}
