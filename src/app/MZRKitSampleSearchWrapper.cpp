/*
 * Wraps a plain screen with one centred text in the tablet's search container. The constructor
 * creates the content and passes it to the base class along with the parent; this class adds
 * nothing but its own title.
 */
#include "MZRKitSampleSearchWrapper.h"

#include "ui/Label.h"
#include "ui/View.h"

namespace {

// The wrapped content: a plain screen with a line about itself.
class MZRKitSampleSearchWrapperContent : public MZRBaseViewController {
public:
    MZRKitSampleSearchWrapperContent() { setTitle(QStringLiteral("Content")); }

protected:
    void viewDidLoad() override
    {
        MZRBaseViewController::viewDidLoad();
        auto* label = new platform::ui::Label();
        label->setText(QStringLiteral("A plain screen inside the search wrapper: the field in the bar opens the "
                                      "modal search and never takes the keyboard itself."));
        label->setTextAlignment(platform::ui::Label::TextAlignment::Center);
        label->setNumberOfLines(0);
        const QRectF bounds = view()->bounds();
        // The width loses 32 so that 16 stay free on both sides: bounds 768 wide give a label from
        // x 16 to 752.
        label->setFrame(QRectF(16, 0, bounds.width() - 32, bounds.height()));
        label->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
        view()->addSubview(label);
    }
};

} // namespace

MZRKitSampleSearchWrapper::MZRKitSampleSearchWrapper(QObject* parent)
    : MZRBaseSearchViewController_iPad(new MZRKitSampleSearchWrapperContent, parent)
{
    setTitle(QStringLiteral("Search wrapper"));
}

