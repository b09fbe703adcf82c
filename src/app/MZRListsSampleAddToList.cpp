/*
 * Runs the add-to-list flow on two fixed articles. viewDidLoad asks for them, and the answer puts
 * the lists into a known state, builds a row per article and sets the buttons. The sheet needs
 * both the rows and a screen that has appeared, which can come in either order, so showArticles
 * and viewDidAppear both call openWishlistSheet and its guard lets one call through. Completions
 * end in refreshRows, so the buttons follow the lists and no state of their own is kept here.
 */
#include "MZRListsSampleAddToList.h"

#include "GVKTheming.h"
#include "MZRArticleList.h"
#include "MZRArticleListManagement.h"
#include "MZRBorderedButton.h"
#include "MZRModelEnvironment.h"
#include "MZRShopArticle.h"

#include "ui/Label.h"
#include "ui/View.h"

#include <QPointer>

namespace {

constexpr double kMargin = 16;
constexpr double kButtonHeight = 44;
constexpr double kTitleHeight = 40;
// showArticles reads positions 0 and 1, so at least two ids have to stay here. Their order decides
// the start: 1001 goes on the wish list, 2001 on the cart.
const QStringList kArticleIds{QStringLiteral("1001"), QStringLiteral("2001")};

} // namespace

MZRListsSampleAddToList::MZRListsSampleAddToList(QObject* parent) : MZRBaseViewController(parent)
{
    setTitle(QStringLiteral("Add to a list"));
}

void MZRListsSampleAddToList::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    // The answer can come after the screen is gone; the guarded pointer is null by then and the
    // callback returns early.
    QPointer<MZRListsSampleAddToList> self(this);
    MZRModelEnvironment::listMetaDataOfArticlesWithIds(
        kArticleIds, [self](const std::vector<std::shared_ptr<MZRShopArticle>>& answered, const platform::Error&) {
            if (!self)
                return;
            // In the order asked for; an article the service left out stands in by its id.
            std::vector<std::shared_ptr<MZRShopArticle>> articles;
            for (const QString& id : kArticleIds) {
                std::shared_ptr<MZRShopArticle> found;
                for (const auto& article : answered) {
                    // Ids are compared as numbers and empty entries of the answer are skipped. The
                    // search runs on after a match, so of two articles with the same id the later
                    // one is taken.
                    if (article && article->artikelId().toLongLong() == id.toLongLong())
                        found = article;
                }
                // The result has one article per requested id even when the request failed: an
                // empty answer gives "Article 1001" and "Article 2001", and showArticles can index
                // both.
                if (!found) {
                    found = std::make_shared<MZRShopArticle>();
                    found->setArtikelId(id.toLongLong());
                    found->setTitel(QStringLiteral("Article %1").arg(id));
                }
                articles.push_back(found);
            }
            self->showArticles(articles);
        });
}

void MZRListsSampleAddToList::showArticles(const std::vector<std::shared_ptr<MZRShopArticle>>& articles)
{
    // One on each list, as the flow would leave them.
    MZRArticleList::defaultShoppingCart().removeArticle(articles.at(0));
    MZRArticleList::defaultWishlist().addArticle(articles.at(0));
    // Each article is also taken off the other list, so the start is the same whatever the lists
    // held for these two before.
    MZRArticleList::defaultWishlist().removeArticle(articles.at(1));
    MZRArticleList::defaultShoppingCart().addArticle(articles.at(1));

    const double width = view()->bounds().width();
    // Two buttons share the width with three margins. At a width of 320 each is (320 - 48) / 2 =
    // 136 wide; the cart button starts at 32 + 136 = 168 and ends at 304, one margin from the
    // edge.
    const double buttonWidth = (width - 3 * kMargin) / 2;
    double y = 80;
    for (const auto& article : articles) {
        Row row;
        row.article = article;
        row.title = new platform::ui::Label;
        row.title->setNumberOfLines(2);
        row.title->setText(article->titel());
        row.title->setFrame(QRectF(kMargin, y, width - 2 * kMargin, kTitleHeight));
        row.title->setAutoresizingMask(platform::ui::View::FlexibleWidth);
        view()->addSubview(row.title);
        y += kTitleHeight;
        // y is captured by value after it has moved past the title, so both buttons of a row get
        // the same top edge.
        const auto makeButton = [this, y](double x) {
            auto* button = new MZRBorderedButton;
            button->setTitleColor(gvk_colorWithName(QStringLiteral("globalTintColor")));
            button->setFrame(QRectF(x, y, (view()->bounds().width() - 3 * kMargin) / 2, kButtonHeight));
            view()->addSubview(button);
            return button;
        };
        row.wishlistButton = makeButton(kMargin);
        row.cartButton = makeButton(2 * kMargin + buttonWidth);
        QPointer<MZRListsSampleAddToList> self(this);
        // Taken before the push_back below, so it is the place this row will have. The tap
        // handlers look the row up by index, because the local row ends with this pass and a
        // pointer into m_rows could dangle when the vector grows.
        const std::size_t index = m_rows.size();
        const auto completion = [self](bool, const platform::Error&) {
            if (self)
                self->refreshRows();
        };
        connect(row.wishlistButton, &platform::ui::Button::tapped, this, [this, index, completion] {
            mzr_addArticleToWishlistFromButton(*this, m_rows.at(index).article, m_rows.at(index).wishlistButton, completion);
        });
        connect(row.cartButton, &platform::ui::Button::tapped, this, [this, index, completion] {
            mzr_addArticleToShoppingCartFromButton(*this, m_rows.at(index).article, m_rows.at(index).cartButton, completion);
        });
        m_rows.push_back(row);
        y += kButtonHeight + 2 * kMargin;
    }
    refreshRows();
    openWishlistSheet();
}

// As the format picker does: both lists read again after every end of the flow.
void MZRListsSampleAddToList::refreshRows()
{
    for (const Row& row : m_rows) {
        const bool onWishlist = MZRArticleList::defaultWishlist().containsArticle(row.article);
        const bool onCart = MZRArticleList::defaultShoppingCart().containsArticle(row.article);
        row.wishlistButton->setTitle(onWishlist ? QStringLiteral("On the wish list") : QStringLiteral("Wish list"));
        row.wishlistButton->setSelected(onWishlist);
        row.cartButton->setTitle(onCart ? QStringLiteral("In the cart") : QStringLiteral("Cart"));
        row.cartButton->setSelected(onCart);
    }
}

void MZRListsSampleAddToList::viewDidAppear(bool animated)
{
    MZRBaseViewController::viewDidAppear(animated);
    // Has to be set before the call, which returns as long as the screen counts as not yet
    // appeared.
    m_appeared = true;
    openWishlistSheet();
}

void MZRListsSampleAddToList::openWishlistSheet()
{
    if (!m_appeared || m_rows.empty() || m_sheetShown)
        return;
    // Set before the flow starts, so that a later appearance doesn't open the sheet again. It also
    // makes isLoadingFirstContent answer false, ahead of the report below.
    m_sheetShown = true;
    const Row& first = m_rows.front();
    QPointer<MZRListsSampleAddToList> self(this);
    mzr_addArticleToWishlistFromButton(*this, first.article, first.wishlistButton, [self](bool, const platform::Error&) {
        if (self)
            self->refreshRows();
    });
    // Once the sheet has moved in.
    firstLoadDidFinishNextTurn();
}
