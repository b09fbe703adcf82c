#pragma once

#include "MZRArticleCoverImageViewDelegate.h"
#include "MZRShopArticleListCellView.h"

class MZRStoreAvailabilityStateView;
class MZRTurningImageView;
class MZRWishlistArticleListCellViewDelegate;

// The wish list's row: the list row of the article list kit and under it a bar with the
// article's availability in the user's store (books only, while a store is chosen) and
// the remove button and, for articles that can be bought, the move-to-cart button.
//
// One view paints it all: the list row's views and the availability row are filled and
// laid out as in every list, but they sit in a content view that is never shown, and the
// row paints them with one painter. A list scrolls past many rows a second, and each shown
// widget costs Qt its show, update events and paint event. Only what takes a touch or
// moves stays a shown view: the two buttons and, while a check runs, its turning icon.
// The row hit-tests the other-formats line itself and carries its texts as its
// accessible name.
class MZRWishlistArticleListCellView : public MZRShopArticleListCellView, private MZRArticleCoverImageViewDelegate {
    Q_OBJECT

public:
    static constexpr double kButtonHeight = 32.0;

    explicit MZRWishlistArticleListCellView(const QRectF& frame = QRectF());
    ~MZRWishlistArticleListCellView() override;

    // A new row of the list cell's size; the caller owns it.
    static MZRWishlistArticleListCellView* shopArticleListCellView();

    MZRWishlistArticleListCellViewDelegate* wishlistCellDelegate() const { return m_wishlistCellDelegate; }
    void setWishlistCellDelegate(MZRWishlistArticleListCellViewDelegate* delegate) { m_wishlistCellDelegate = delegate; }

    platform::ui::Button* deleteButton() const { return m_deleteButton; }
    platform::ui::Button* addToShoppingCartButton() const { return m_addToShoppingCartButton; }
    platform::ui::View* buttonSeparator() const { return m_buttonSeparator; }
    platform::ui::View* storeAvailabilityContainer() const { return m_storeAvailabilityContainer; }
    MZRStoreAvailabilityStateView* storeAvailabilityView() const { return m_storeAvailabilityView; }
    // Holds the views the row paints; never shown. Frames inside it are the row's.
    platform::ui::View* contentModel() const { return m_contentModel; }
    // Shown, and turning, only while the availability is being checked.
    MZRTurningImageView* checkingSpinner() const { return m_checkingSpinner; }
    // What the row shows in words, in reading order: the painted texts, for accessibility.
    QString accessibleText() const;
    // The spacings that depend on the device: horizontal 20 on the tablet and 10 on the
    // phone, vertical 23 and 12.
    double horizontalDynamicLayoutConstraints() const { return m_horizontalDynamicLayoutConstraints; }
    double verticlaDynamicLayoutConstraints() const { return m_verticlaDynamicLayoutConstraints; }

    // The availability row shows only for a book while a store is selected (a temporary
    // store or the main store).
    void updateAvailability();
    // The state and text of the availability row.
    uint availability() const;
    void setAvailability(uint availability);
    void setAvailabilityText(const QString& text);
    // Both, as a fill or an answer sets them: the row says its new texts once.
    void setAvailability(uint availability, const QString& text);

    // Changes made while one is alive (a fill sets texts, lays the row out, sets its
    // availability) give the row its new accessible name once, as the last one ends.
    class ContentChanges {
    public:
        explicit ContentChanges(MZRWishlistArticleListCellView& row);
        ~ContentChanges();
        ContentChanges(const ContentChanges&) = delete;
        ContentChanges& operator=(const ContentChanges&) = delete;

    private:
        MZRWishlistArticleListCellView& m_row;
    };
    // Move-to-cart button and its separator only for an article that can be bought.
    void toggleShoppingButtonVisibility();

    void deleteButtonPressed(platform::ui::Button* sender);
    void addToShoppingCartButtonPressed(platform::ui::Button* sender);

    void updateConstraints() override;
    void updateSubviews() override;

protected:
    void layoutSubviews() override;
    double bottomAreaHeight() const override;
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void coverImageViewDidFinishLoading(MZRArticleCoverImageView& coverImageView, bool didFinishLoading) override;
    // The painted content changed: new drawing, and a new accessible name.
    void contentChanged();
    void updateCheckingSpinner();
    bool formatsLineContains(const QPointF& point) const;

    // The bar under the row's content: as high as the buttons or the availability row.
    double bottomBarHeight() const;
    double buttonsWidth() const;
    double availabilityRowWidth() const;
    double availabilityRowHeight() const;

    MZRWishlistArticleListCellViewDelegate* m_wishlistCellDelegate = nullptr;
    platform::ui::Button* m_deleteButton = nullptr;
    platform::ui::Button* m_addToShoppingCartButton = nullptr;
    platform::ui::View* m_buttonSeparator = nullptr;
    platform::ui::View* m_storeAvailabilityContainer = nullptr;
    MZRStoreAvailabilityStateView* m_storeAvailabilityView = nullptr;
    platform::ui::View* m_contentModel = nullptr;
    MZRTurningImageView* m_checkingSpinner = nullptr;
    bool m_formatsLinePressed = false;
    int m_contentChangesOpen = 0;
    bool m_contentChangedMeanwhile = false;
    double m_horizontalDynamicLayoutConstraints = 10;
    double m_verticlaDynamicLayoutConstraints = 12;
};
