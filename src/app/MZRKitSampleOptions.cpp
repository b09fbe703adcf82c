/*
 * Offers three buttons, each opening a different kind of option sheet, and writes the outcome into
 * a label below them. The open methods build their choices as pairs of a stable key and a display
 * text, hand them to MZROptionsController and get keys back in a callback. m_sortOrder and
 * m_filters carry a choice over to the next opening, while a chosen category is merely shown.
 * viewDidLoad must have made the label before a result can appear.
 */
#include "MZRKitSampleOptions.h"

#include "GVKTheming.h"
#include "MZRBorderedButton.h"
#include "MZROptionsController.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"
#include "ui/View.h"

#include <QStringList>

namespace {

constexpr double kMargin = 16;
constexpr double kButtonHeight = 44;
// Links viewDidLoad, which gives the label this name, with showResult, which looks it up by the
// name instead of through a member.
const QString kResultName = QStringLiteral("MZRKitSampleOptionsResult");

// As the list screens give them: the neutral value first, hit counts as detail texts.
QString any() { return platform::localizedString(QStringLiteral("filter_options_any")); }

} // namespace

MZRKitSampleOptions::MZRKitSampleOptions(QObject* parent)
    : MZRBaseViewController(parent)
{
    setTitle(QStringLiteral("Option sheets"));
    // The keys here have to match the groups and values in openFilters; each group begins with its
    // neutral value.
    m_filters = {{QStringLiteral("format"), QStringLiteral("any")}, {QStringLiteral("price"), QStringLiteral("any")}};
}

void MZRKitSampleOptions::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    const QRectF bounds = view()->bounds();
    // Pairs a title with the member function its button calls; the order here is the order on
    // screen.
    const std::pair<QString, void (MZRKitSampleOptions::*)()> buttons[] = {
        {QStringLiteral("Sort order (simple list)"), &MZRKitSampleOptions::openSortOrders},
        {QStringLiteral("Categories (navigation list)"), &MZRKitSampleOptions::openCategories},
        {QStringLiteral("Filters (two-level list)"), &MZRKitSampleOptions::openFilters},
    };
    // Each button takes 44 + 16 = 60 points: they start at 80, 140 and 200, and the result label
    // follows at 260.
    double y = 80;
    for (const auto& [title, open] : buttons) {
        auto* button = new MZRBorderedButton;
        button->setTitle(title);
        button->setTitleColor(gvk_colorWithName(QStringLiteral("globalTintColor")));
        button->setFrame(QRectF(kMargin, y, bounds.width() - 2 * kMargin, kButtonHeight));
        button->setAutoresizingMask(platform::ui::View::FlexibleWidth);
        // With this controller as the receiver, Qt drops the connection when the controller is
        // destroyed.
        connect(button, &platform::ui::Button::tapped, this, open);
        view()->addSubview(button);
        y += kButtonHeight + kMargin;
    }
    auto* result = new platform::ui::Label;
    result->setObjectName(kResultName);
    result->setNumberOfLines(0);
    result->setTextAlignment(platform::ui::Label::TextAlignment::Center);
    result->setFrame(QRectF(kMargin, y, bounds.width() - 2 * kMargin, 3 * kButtonHeight));
    result->setAutoresizingMask(platform::ui::View::FlexibleWidth);
    view()->addSubview(result);
}

// Searches the objects below the view by name. If the label is not there, the text is dropped
// without an error.
void MZRKitSampleOptions::showResult(const QString& text)
{
    if (auto* result = view()->findChild<platform::ui::Label*>(kResultName))
        result->setText(text);
}

// Hands in the stored key as the current selection and replaces it when the sheet returns one.
void MZRKitSampleOptions::openSortOrders()
{
    const MZROptionsController::Options orders{{QStringLiteral("relevance"), QStringLiteral("Relevance")},
                                               {QStringLiteral("price_asc"), QStringLiteral("Price, lowest first")},
                                               {QStringLiteral("price_desc"), QStringLiteral("Price, highest first")},
                                               {QStringLiteral("date"), QStringLiteral("Newest first")},
                                               {QStringLiteral("title"), QStringLiteral("Title")}};
    // The callback runs later and may find the screen gone, so it holds a guarded pointer instead
    // of this.
    QPointer<MZRKitSampleOptions> self(this);
    MZROptionsController::showSimpleOptions(
        orders, QStringLiteral("Sort by"), 3, 7, {m_sortOrder}, false, QMarginsF(),
        [self](const QSet<QString>& keys) {
            // An empty set leaves both the stored order and the label as they were. A single key
            // is expected: QSet has no order, so with several it would be open which one is taken.
            if (self && !keys.isEmpty()) {
                self->m_sortOrder = *keys.cbegin();
                // Shows the key and not the display text, for example "Sorted by price_asc".
                self->showResult(QStringLiteral("Sorted by %1").arg(self->m_sortOrder));
            }
        },
        {});
}

void MZRKitSampleOptions::openCategories()
{
    const MZROptionsController::Options categories{{QStringLiteral("fiction"), QStringLiteral("Fiction")},
                                                   {QStringLiteral("crime"), QStringLiteral("Crime")},
                                                   {QStringLiteral("children"), QStringLiteral("Children's books")},
                                                   {QStringLiteral("travel"), QStringLiteral("Travel")}};
    QPointer<MZRKitSampleOptions> self(this);
    // The counts are looked up by category key and given for two of the four categories; the
    // others have no detail text.
    MZROptionsController::showNavigationOptions(
        categories, QStringLiteral("Categories"),
        {{QStringLiteral("fiction"), QStringLiteral("(1204)")}, {QStringLiteral("crime"), QStringLiteral("(318)")}}, 3, 5,
        QMarginsF(), nullptr,
        [self](const QSet<QString>& keys) {
            // Reading the first element of an empty set would be undefined, hence the check.
            if (self && !keys.isEmpty())
                self->showResult(QStringLiteral("Opened %1").arg(*keys.cbegin()));
        },
        {});
}

// Three structures share the group keys "format" and "price": the groups, their values and their
// counts. m_filters uses them too, so a new group has to be added in each place, with counts being
// optional.
void MZRKitSampleOptions::openFilters()
{
    const MZROptionsController::Options groups{{QStringLiteral("format"), QStringLiteral("Format")},
                                               {QStringLiteral("price"), QStringLiteral("Price")}};
    const MZRComplexOptionsTableViewController::SubOptions values{
        {QStringLiteral("format"),
         {{QStringLiteral("any"), any()}, {QStringLiteral("ebook"), QStringLiteral("eBook")}, {QStringLiteral("book"), QStringLiteral("Hardcover")}}},
        {QStringLiteral("price"),
         {{QStringLiteral("any"), any()}, {QStringLiteral("low"), QStringLiteral("Under 10")}, {QStringLiteral("high"), QStringLiteral("10 and more")}}},
    };
    // The neutral value "any" has no count in either group.
    const MZRComplexOptionsTableViewController::SubOptionsDetailTexts counts{
        {QStringLiteral("format"), {{QStringLiteral("ebook"), QStringLiteral("(87)")}, {QStringLiteral("book"), QStringLiteral("(231)")}}},
        {QStringLiteral("price"), {{QStringLiteral("low"), QStringLiteral("(142)")}, {QStringLiteral("high"), QStringLiteral("(176)")}}},
    };
    QPointer<MZRKitSampleOptions> self(this);
    // One argument grows with the number of groups: two groups give 4.
    MZROptionsController::showComplexOptions(
        groups, values, counts, QStringLiteral("Filter"), 3, groups.count() + 2, m_filters, QMarginsF(),
        [self](MZRComplexOptionsTableViewController::SelectedOptions current) {
            if (!self)
                return;
            // The sheet returns the complete selection, which replaces the old one as a whole.
            self->m_filters = current;
            QStringList chosen;
            for (auto it = current.cbegin(); it != current.cend(); ++it)
                chosen << QStringLiteral("%1: %2").arg(it.key(), it.value());
            // Makes the text independent of the order in which the container is walked, giving for
            // example "format: ebook, price: low".
            chosen.sort();
            self->showResult(chosen.join(QStringLiteral(", ")));
        },
        {});
}
