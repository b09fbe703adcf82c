/*
 * Shows a bare screen with its title, or else its identifier, in the centre, in place of screen
 * classes that are not registered. Registration stores a factory per name; the screen it makes
 * builds its label when the view loads, so a title set later does not reach the label.
 */
#include "MZRPlaceholderViewController.h"

#include "MZRScreenRegistry.h"

#include "ui/Label.h"
#include "ui/View.h"

#include "foundation/Device.h"

MZRPlaceholderViewController::MZRPlaceholderViewController(const QString& standInClassName, const QString& title,
                                                           QObject* parent)
    : MZRBaseViewController(parent), m_standInClassName(standInClassName)
{
    setTitle(title);
}

void MZRPlaceholderViewController::setLocalizedTitleByControllerIdentifier()
{
    MZRBaseViewController::setLocalizedTitleByControllerIdentifier();
    if (title().isEmpty())
        setTitle(viewControllerIdentifier());
}

void MZRPlaceholderViewController::registerPlaceholdersForClassNames(const QStringList& classNames)
{
    for (const QString& name : classNames) {
        // A name already registered keeps its class. The factory copies the name because it
        // outlives the list.
        if (!MZRScreenRegistry::contains(name))
            MZRScreenRegistry::registerClass(name, [name]() { return new MZRPlaceholderViewController(name); });
    }
}

void MZRPlaceholderViewController::loadView()
{
    const QSizeF size = platform::Device::screenSize();
    auto* root = new platform::ui::View(QRectF(QPointF(), size));
    auto* label = new platform::ui::Label();
    label->setText(title().isEmpty() ? viewControllerIdentifier() : title());
    label->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    label->setNumberOfLines(0);
    // Leaves 16 on each side: a width of 390 gives a label 358 wide.
    label->setFrame(QRectF(16, 0, size.width() - 32, size.height()));
    label->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    root->addSubview(label);
    setView(root);
}
