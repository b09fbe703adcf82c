/*
 * Resolves colour and font-class names against the shared theme and writes the results into views.
 * Each lookup fetches the theme anew and treats a missing theme like an unknown name, so a name
 * that does not resolve leaves the view untouched. Labels, text fields and text views share
 * templates, while buttons have their own overloads because their font goes to the title label and
 * their colour depends on the button type. The names applied by setFontClass() and
 * setBackgroundColorName() are stored with the view, where fontClass() and backgroundColorName()
 * read them back.
 */
#include "GVKTheming.h"

#include "GVKTextInputTheming.h"
#include "GVKTheme.h"

#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

using platform::ui::AttributedString;
using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Label;
using platform::ui::TextAttributes;
using platform::ui::TextField;
using platform::ui::TextView;
using platform::ui::View;

namespace {

// Kept with the view under its own lock (View::setAssociatedValue).
const QString kFontClassKey = QStringLiteral("fontClass");
const QString kBackgroundColorNameKey = QStringLiteral("backgroundColorName");
// A key of the font class's description in the theme, not of a view's associated values like the
// two above.
const QString kLineSpacingKey = QStringLiteral("lineSpacing");

} // namespace

Color gvk_colorWithName(const QString& name)
{
    // The shared pointer held during the call keeps this theme alive even if another one is
    // installed meanwhile.
    const auto theme = GVKTheme::sharedInstance();
    return theme ? theme->colorWithName(name) : Color();
}

Font gvk_fontWithName(const QString& fontClass)
{
    const auto theme = GVKTheme::sharedInstance();
    return theme ? theme->fontWithName(fontClass) : Font();
}

Color gvk_colorOfFontWithName(const QString& fontClass)
{
    const auto theme = GVKTheme::sharedInstance();
    return theme ? theme->colorForFontClassWithName(fontClass) : Color();
}

std::optional<TextAttributes> gvk_attributesForFontName(const QString& fontClass)
{
    const auto theme = GVKTheme::sharedInstance();
    // One resolved entry supplies description, font and colour, so the three belong to the same
    // theme and device.
    const auto resolved = theme ? theme->fontClassWithName(fontClass) : nullptr;
    if (!resolved)
        return std::nullopt;

    platform::ui::ParagraphStyle paragraph;
    paragraph.lineSpacing = static_cast<float>(resolved->info.value(kLineSpacingKey).toDouble());
    const Font& font = resolved->font;
    const Color& color = resolved->color;
    // With asserts enabled, a known class with a broken font or colour stops here. Where they are
    // compiled out, the branch below logs it and returns no attributes rather than a half-filled
    // set.
    Q_ASSERT_X(!font.isNull(), "gvk_attributesForFontName", "Invalid parameter not satisfying: font");
    Q_ASSERT_X(color.isValid(), "gvk_attributesForFontName", "Invalid parameter not satisfying: color");
    if (font.isNull() || !color.isValid()) {
        MZR_LOG(QStringLiteral("color or font is nil. color: %1   font: %2")
                    .arg(color.isValid() ? color.toQColor().name(QColor::HexArgb) : QStringLiteral("(null)"),
                         font.isNull() ? QStringLiteral("(null)") : font.family()));
        return std::nullopt;
    }
    return TextAttributes{
        {platform::ui::kFontAttributeName, font.toVariant()},
        {platform::ui::kForegroundColorAttributeName, color.toVariant()},
        {platform::ui::kParagraphStyleAttributeName, QVariant::fromValue(paragraph)},
    };
}

AttributedString gvk_attributedStringWithFontName(const QString& text, const QString& fontClass)
{
    // A known class whose font or colour is broken also gives text without attributes here, since
    // both cases arrive as nullopt.
    return AttributedString(text, gvk_attributesForFontName(fontClass).value_or(TextAttributes()));
}

namespace {

// Labels, text fields and text views: font and text colour of the class.
template <typename Styled> void applyFontClass(Styled& view, const QString& fontClass)
{
    const auto theme = GVKTheme::sharedInstance();
    const auto resolved = theme ? theme->fontClassWithName(fontClass) : nullptr;
    if (!resolved)
        return;
    // Stored only once the class has resolved, so fontClass() keeps the earlier name when an
    // unknown one is passed.
    view.setAssociatedValue(kFontClassKey, fontClass);
    view.setFont(resolved->font);
    // Passed on even when invalid, unlike in applyColorName(): the class is known, and its font
    // applies either way.
    view.setTextColor(resolved->color);
}

template <typename Styled> void applyFontName(Styled& view, const QString& fontClass)
{
    // Leaves the stored font class alone, so fontClass() may still name a class whose font has
    // been replaced here.
    if (const Font font = gvk_fontWithName(fontClass); !font.isNull())
        view.setFont(font);
}

template <typename Styled> void applyColorName(Styled& view, const QString& colorName)
{
    if (const Color color = gvk_colorWithName(colorName); color.isValid())
        view.setTextColor(color);
}

} // namespace

void setFontClass(Label& label, const QString& fontClass) { applyFontClass(label, fontClass); }
void setFontClass(TextField& field, const QString& fontClass) { applyFontClass(field, fontClass); }
void setFontClass(TextView& textView, const QString& fontClass) { applyFontClass(textView, fontClass); }

void setFontClass(Button& button, const QString& fontClass)
{
    const auto theme = GVKTheme::sharedInstance();
    const auto resolved = theme ? theme->fontClassWithName(fontClass) : nullptr;
    if (!resolved)
        return;
    button.setAssociatedValue(kFontClassKey, fontClass);
    button.titleLabel()->setFont(resolved->font);
    // The font went to the inner title label and not to the button, so the button is asked for a
    // new layout explicitly.
    button.setNeedsLayout();
    gvk_setColor(button, resolved->color);
}

QString fontClass(const View& view) { return view.associatedValue(kFontClassKey).toString(); }

void setFontName(Label& label, const QString& fontClass) { applyFontName(label, fontClass); }
void setFontName(TextField& field, const QString& fontClass) { applyFontName(field, fontClass); }
void setFontName(TextView& textView, const QString& fontClass) { applyFontName(textView, fontClass); }

void setFontName(Button& button, const QString& fontClass)
{
    if (const Font font = gvk_fontWithName(fontClass); !font.isNull()) {
        button.titleLabel()->setFont(font);
        button.setNeedsLayout();
    }
}

void setColorName(Label& label, const QString& colorName) { applyColorName(label, colorName); }
void setColorName(TextField& field, const QString& colorName) { applyColorName(field, colorName); }
void setColorName(TextView& textView, const QString& colorName) { applyColorName(textView, colorName); }

void setLocalizedText(TextView& textView, const QString& key)
{
    // Only a null key keeps the present text; an empty but non-null key is still looked up.
    if (key.isNull())
        return;
    textView.setText(platform::localizedString(key, QString(QLatin1String(""))));
}

void setColorName(Button& button, const QString& colorName)
{
    if (const Color color = gvk_colorWithName(colorName); color.isValid())
        gvk_setColor(button, color);
}

void gvk_setColor(Button& button, const Color& color)
{
    // The colour is not checked here: setFontClass() hands over the class's colour as it is, while
    // setColorName() drops unresolved ones beforehand.
    if (button.buttonType() == Button::ButtonType::System) {
        button.setTintColor(color);
        button.imageView()->setTintColor(color);
    } else {
        button.setTitleColor(color, Button::Normal);
    }
}

void setBackgroundColorName(View& view, const QString& colorName)
{
    const Color color = gvk_colorWithName(colorName);
    if (!color.isValid())
        return;
    // Name and colour are written together after the check, so an unknown name changes neither.
    view.setAssociatedValue(kBackgroundColorNameKey, colorName);
    view.setBackgroundColor(color);
}

QString backgroundColorName(const View& view) { return view.associatedValue(kBackgroundColorNameKey).toString(); }

void setClearBackgroundColor(View& view)
{
    view.setAssociatedValue(kBackgroundColorNameKey, QVariant());
    view.setBackgroundColor(platform::ui::Color::clearColor());
}

void setCornerRadius(View& view, double radius)
{
    // Clipping is switched on whatever the radius: a later call with 0 squares the corners but
    // leaves the content clipped.
    view.setClipsToBounds(true);
    view.setCornerRadius(radius);
}
