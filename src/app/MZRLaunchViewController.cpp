/*
 * Builds the launch screen as one full-screen view whose subviews are all made in the constructor
 * and placed in layoutSubviews. The constructor fixes texts, images, fonts and colours; the layout
 * then reads the logo's size back from its frame and measures the wrapping labels for the current
 * width, so a change of size needs no new subviews. The controller's part is to install that view
 * in loadView.
 */
#include "MZRLaunchViewController.h"

#include "GVKTheming.h"
#include "MZRAppearance.h"
#include "MZRUtils.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

using platform::ui::Image;
using platform::ui::ImageView;
using platform::ui::Label;
using platform::ui::View;

namespace {

constexpr double kBarHeight = 44;
constexpr double kMargin = 20;

// A bar along the top and the shop's name centred below it.
class MZRLaunchView : public View {
public:
    MZRLaunchView() : View(QRectF(QPointF(), platform::Device::screenSize()))
    {
        setBackgroundColorName(*this, QStringLiteral("CBg2"));

        m_bar = new ImageView;
        m_bar->setImage(Image::imageNamed(QStringLiteral("navigationBarBackgroundPattern")));
        m_bar->setContentMode(ContentMode::ScaleToFill);
        addSubview(m_bar);
        // makeLabel adds the label to the view at once, so making it after the bar image was added
        // puts the title in front of the image.
        m_barTitle = makeLabel(MZRUtils::appName(), QStringLiteral("FH3+CBg1"));
        m_barTitle->setTextAlignment(Label::TextAlignment::Center);

        m_logo = new ImageView;
        m_logo->setImage(MZRAppearance::sharedInstance().appLogoForMandant(1));
        // layoutSubviews takes the logo's size from its frame, so the frame has to fit the image
        // before the first layout.
        m_logo->sizeToFit();
        addSubview(m_logo);
        m_title = makeLabel(MZRUtils::appName(), QStringLiteral("FH1+CP"));
        m_subtitle = makeLabel(platform::localizedString(QStringLiteral("launch_subtitle")), QStringLiteral("FB1a"));
        m_version = makeLabel(MZRUtils::appVersionString(), QStringLiteral("FSecF"));
        for (Label* label : {m_title, m_subtitle, m_version}) {
            label->setTextAlignment(Label::TextAlignment::Center);
            label->setNumberOfLines(0);
        }
    }

    void layoutSubviews() override
    {
        const QRectF area = bounds();
        const double width = area.width() - 2 * kMargin;
        m_bar->setFrame(QRectF(0, 0, area.width(), kBarHeight));
        m_barTitle->setFrame(QRectF(kMargin, 0, width, kBarHeight));

        const QSizeF titleSize = m_title->sizeThatFits(QSizeF(width, 0));
        const QSizeF subtitleSize = m_subtitle->sizeThatFits(QSizeF(width, 0));
        const QSizeF logoSize = m_logo->frame().size();
        // Logo, title and subtitle form one block with gaps of 16 and 8, centred in the space
        // below the bar. With a height of 644 and a block of 200, y is 44 + (644 - 44 - 200) / 2 =
        // 244, which leaves 200 both above and below the block.
        const double blockHeight = logoSize.height() + 16 + titleSize.height() + 8 + subtitleSize.height();
        double y = kBarHeight + (area.height() - kBarHeight - blockHeight) / 2;
        m_logo->setFrame(QRectF(QPointF(area.center().x() - logoSize.width() / 2, y), logoSize));
        y += logoSize.height() + 16;
        m_title->setFrame(QRectF(kMargin, y, width, titleSize.height()));
        y += titleSize.height() + 8;
        m_subtitle->setFrame(QRectF(kMargin, y, width, subtitleSize.height()));

        // The version hangs from the bottom edge and takes no part in the centred block, so a
        // longer version text grows upwards from the margin.
        const QSizeF versionSize = m_version->sizeThatFits(QSizeF(width, 0));
        m_version->setFrame(QRectF(kMargin, area.height() - kMargin - versionSize.height(), width, versionSize.height()));
    }

private:
    Label* makeLabel(const QString& text, const QString& fontClass)
    {
        auto* label = new Label;
        label->setText(text);
        setFontClass(*label, fontClass);
        addSubview(label);
        return label;
    }

    ImageView* m_bar = nullptr;
    Label* m_barTitle = nullptr;
    ImageView* m_logo = nullptr;
    Label* m_title = nullptr;
    Label* m_subtitle = nullptr;
    Label* m_version = nullptr;
};

} // namespace

void MZRLaunchViewController::loadView() { setView(new MZRLaunchView); }
