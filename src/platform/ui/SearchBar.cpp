/*
 * Draws a rounded search field with an optional icon and lays a frameless line edit over it, which
 * holds the text. Keyboard focus decides when editing starts and ends: the line edit catches
 * focus, mouse and Escape events, asks the delegate through the bar and reports back through it.
 * Appearance values end up in a palette, a font and a colour; the font reaches the line edit in a
 * layout pass, the field colour in painting. Layout and painting share their insets, so a change
 * to one has to be matched in the other.
 */
#include "ui/SearchBar.h"

#include "foundation/Device.h"
#include "ui/AppearanceKeys.h"
#include "ui/AppearanceRegistry.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace platform::ui {

namespace {

constexpr double kCornerRadius = 6;
constexpr double kTextInset = 10;
constexpr double kIconSide = 14;
// The field keeps clear of the bar's sides, as it keeps clear of its top and bottom: a bar
// as wide as its screen would otherwise end its field square at the screen's edge.
constexpr double kFieldSideInset = 8;

} // namespace

// The line edit takes the keyboard only when asked for it: a tap, the tab key or code
// ask the bar's delegate first; focus that comes with a window (the first widget of a
// window that turns active) is declined, unless the field was editing when its window
// went to the back.
class SearchBar::Field : public QLineEdit {
public:
    explicit Field(SearchBar* bar) : QLineEdit(bar), m_bar(bar) {}

    // Focus given by the bar after it asked.
    void grantFocus(Qt::FocusReason reason)
    {
        // A focus event delivered inside setFocus sees the flag and does not ask the delegate
        // again, so callers have to ask before they come here.
        m_granting = true;
        setFocus(reason);
        m_granting = false;
    }
    // False while the window is in the back, although m_editing stays set then so that the edit
    // can go on when it returns.
    bool isEditing() const { return m_editing && hasFocus(); }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        const Qt::FocusReason reason = event->reason();
        // A window that goes to the back, or a popup such as a context menu, leaves m_editing set.
        // When focus comes back for such a reason the edit goes on, and the delegate hears neither
        // an end nor a new beginning.
        const bool returning = m_editing && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason);
        if (!m_granting && !returning) {
            const bool asked = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason
                               || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
            if (!asked || !m_bar->shouldBeginEditing()) {
                // A click's press follows its focus: it must not ask again.
                m_refusedClick = reason == Qt::MouseFocusReason;
                // If no edit was under way, m_editing is still false and the focus out event this
                // causes reports no end of editing.
                clearFocus();
                return;
            }
        }
        const bool began = !m_editing;
        m_editing = true;
        QLineEdit::focusInEvent(event);
        // Told after the base class has handled the event, so m_editing is already set when the
        // delegate is called.
        if (began)
            m_bar->didBeginEditing();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        const bool ended = m_editing && event->reason() != Qt::ActiveWindowFocusReason
                           && event->reason() != Qt::PopupFocusReason;
        if (ended)
            m_editing = false;
        QLineEdit::focusOutEvent(event);
        if (ended)
            m_bar->didEndEditing();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            // Kept from the base class and, being accepted, from the parent widgets. Focus is left
            // where it is; ending the edit is up to the delegate.
            event->accept();
            m_bar->cancelPressed();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!hasFocus()) {
            // Refused as it gave focus, or refused now: the tap goes no further.
            if (std::exchange(m_refusedClick, false) || !m_bar->shouldBeginEditing()) {
                event->accept();
                return;
            }
            // The delegate has agreed by now; a plain setFocus would make focusInEvent ask a
            // second time.
            grantFocus(Qt::MouseFocusReason);
        }
        QLineEdit::mousePressEvent(event);
    }

private:
    SearchBar* m_bar;
    bool m_granting = false;
    bool m_editing = false;
    bool m_refusedClick = false;
};

SearchBar::SearchBar(const QRectF& frame) : View(frame)
{
    m_lineEdit = new Field(this);
    m_lineEdit->setFrame(false);
    m_lineEdit->setClearButtonEnabled(true);
    m_lineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_lineEdit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // textEdited follows the user's edits and not QLineEdit::setText, which is why setText() on
    // the bar stays silent.
    connect(m_lineEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_delegate)
            m_delegate->searchBarTextDidChange(*this, text);
    });
    connect(m_lineEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_delegate)
            m_delegate->searchBarSearchButtonClicked(*this);
    });
    setBackgroundColor(Color::clearColor());
    setNeedsLayout();
}

SearchBar::~SearchBar() = default;

QLineEdit* SearchBar::lineEdit() const { return m_lineEdit; }

QString SearchBar::text() const { return m_lineEdit->text(); }

void SearchBar::setText(const QString& text) { m_lineEdit->setText(text); }

QString SearchBar::placeholder() const { return m_lineEdit->placeholderText(); }

void SearchBar::setPlaceholder(const QString& placeholder) { m_lineEdit->setPlaceholderText(placeholder); }

void SearchBar::setEnabled(bool enabled)
{
    // Set before focus is dropped: a delegate that asks for the keyboard again while it hears of
    // the end is refused by shouldBeginEditing().
    m_enabled = enabled;
    setUserInteractionEnabled(enabled);
    setAlpha(enabled ? 1.0 : kDisabledAlpha);
    if (!enabled)
        resignFirstResponder();
}

bool SearchBar::isEditing() const { return m_lineEdit->isEditing(); }

void SearchBar::didBeginEditing()
{
    if (m_delegate)
        m_delegate->searchBarTextDidBeginEditing(*this);
}

void SearchBar::didEndEditing()
{
    if (m_delegate)
        m_delegate->searchBarTextDidEndEditing(*this);
}

void SearchBar::cancelPressed()
{
    if (m_delegate)
        m_delegate->searchBarCancelButtonClicked(*this);
}

// A disabled bar refuses without asking the delegate; an enabled bar without a delegate agrees.
bool SearchBar::shouldBeginEditing() { return m_enabled && (!m_delegate || m_delegate->searchBarShouldBeginEditing(*this)); }

bool SearchBar::becomeFirstResponder()
{
    if (isEditing())
        return true;
    if (!shouldBeginEditing())
        return false;
    // Focus granted here is not asked about again.
    m_lineEdit->removeEventFilter(this);
    m_lineEdit->grantFocus(Qt::OtherFocusReason);
    return true;
}

void SearchBar::resignFirstResponder()
{
    if (m_lineEdit->hasFocus())
        m_lineEdit->clearFocus();
}

void SearchBar::setSearchFieldBackgroundColor(const Color& color)
{
    // From here on didApplyAppearance() leaves the field colour alone.
    m_fieldColorSetInCode = true;
    m_fieldColor = color;
    update();
}

void SearchBar::setSearchFieldIcon(const Image& icon)
{
    noteExplicitlySet(appearance::kSearchFieldIconKey);
    m_icon = icon;
    setNeedsLayout();
    update();
}

bool SearchBar::applyAppearanceValue(const QString& key, const QVariant& value)
{
    if (key == appearance::kSearchFieldIconKey) {
        // Stored directly, since setSearchFieldIcon() would also note the value as set in code.
        m_icon = value.value<Image>();
        setNeedsLayout();
        update();
        return true;
    }
    if (key == appearance::kBackgroundImageKey)
        return true;
    return View::applyAppearanceValue(key, value);
}

void SearchBar::didApplyAppearance()
{
    const AppearanceRegistry& registry = AppearanceRegistry::shared();
    const QVariantMap field = registry.settingsFor(TextField::staticMetaObject, *this);
    // Works on a copy of the current palette, so colours that no setting mentions stay as they
    // are.
    QPalette palette = m_lineEdit->palette();
    if (field.contains(Label::kFontKey)) {
        m_fieldFont = field.value(Label::kFontKey).value<Font>();
        setNeedsLayout();
    }
    if (field.contains(Label::kTextColorKey))
        palette.setColor(QPalette::Text, Color::fromVariant(field.value(Label::kTextColorKey)).toQColor());
    if (field.contains(View::kBackgroundColorKey) && !m_fieldColorSetInCode) {
        m_fieldColor = Color::fromVariant(field.value(View::kBackgroundColorKey));
        update();
    }
    if (field.contains(appearance::kClearButtonModeKey))
        m_lineEdit->setClearButtonEnabled(field.value(appearance::kClearButtonModeKey).toInt()
                                          != appearance::ClearButtonNever);
    const QVariantMap label = registry.settingsFor(Label::staticMetaObject, *this);
    if (label.contains(Label::kTextColorKey))
        palette.setColor(QPalette::PlaceholderText, Color::fromVariant(label.value(Label::kTextColorKey)).toQColor());
    m_lineEdit->setPalette(palette);
}

void SearchBar::layoutSubviews()
{
    // With an icon the text moves right by 14 + 5 = 19. In a bar 320 wide it then runs from 8 + 10
    // + 19 = 37 to 320 - 8 - 5 = 307; without one it starts at 18.
    const double iconRoom = m_icon.isNull() ? 0 : kIconSide + kTextInset / 2;
    const QRectF field =
        bounds().adjusted(kFieldSideInset + kTextInset + iconRoom, 0, -kFieldSideInset - kTextInset / 2, 0);
    QFont font = m_fieldFont.toQFont();
    // QFont rejects a pixel size of zero or less, hence the floor of 1. At a scale of 2 a 15 point
    // font becomes 30 pixels.
    font.setPixelSize(qMax(1, qRound(m_fieldFont.pointSize() * Device::scale())));
    m_lineEdit->setFont(font);
    m_lineEdit->setGeometry(pixelRectForFrame(field, bounds().topLeft()));
}

void SearchBar::drawRect(QPainter& painter, const QRectF&)
{
    // The rounded field, inset from the bar's height as the phone's search bar is.
    const QRectF field = bounds().adjusted(kFieldSideInset, 7, -kFieldSideInset, -7);
    QPainterPath path;
    path.addRoundedRect(field, kCornerRadius, kCornerRadius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, m_fieldColor.isValid() ? m_fieldColor.toQColor() : QColor(255, 255, 255));
    if (!m_icon.isNull()) {
        // In a bar 44 high the field runs from y = 7 to 37, so the icon's top is at 22 - 7 = 15.
        // It spans x = 18 to 32 and ends 5 before the text that layoutSubviews() places.
        const QRectF icon(field.left() + kTextInset, field.center().y() - kIconSide / 2, kIconSide, kIconSide);
        m_icon.draw(painter, icon);
    }
}

} // namespace platform::ui
