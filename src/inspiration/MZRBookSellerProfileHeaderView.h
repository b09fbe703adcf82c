#pragma once

#include "ui/CollectionReusableView.h"

#include <QHash>

#include <memory>

namespace platform::ui {
class Button;
class ImageView;
class Label;
} // namespace platform::ui

class MZRBooksellerIconView;
class MZRReviewer;
class MZRStoreInfo;

// The head of a bookseller profile: the round portrait, the name, the store with its
// city, the department and the favourite writers, and under them the reviews title
// with the grid/list toggle. Its height follows its texts: heightThatFits() measures it
// (cached per width until the bookseller or the store changes).
class MZRBookSellerProfileHeaderView : public platform::ui::CollectionReusableView {
    Q_OBJECT

public:
    // The phone's margins; the tablet's are twice these.
    static constexpr double kPhoneMargin = 10.0;
    static constexpr double kPhonePortraitSize = 80.0;
    static constexpr double kToggleSize = 44.0;

    explicit MZRBookSellerProfileHeaderView(const QRectF& frame = QRectF());
    ~MZRBookSellerProfileHeaderView() override;

    static QString defaultReuseIdentifier();
    // A new header; the caller owns it.
    static MZRBookSellerProfileHeaderView* headerView();

    platform::ui::Button* layoutToggleButton() const { return m_layoutToggleButton; }
    platform::ui::Label* reviewsTitleLabel() const { return m_reviewsTitleLabel; }
    platform::ui::Label* incrementLabel() const { return m_incrementLabel; }
    platform::ui::Label* booksellerNameLabel() const { return m_booksellerNameLabel; }
    // The portrait: the round avatar and the image view inside it.
    MZRBooksellerIconView* profileIconView() const { return m_profileIconView; }
    platform::ui::ImageView* profileImageView() const;
    platform::ui::Label* storeNameLabel() const { return m_storeNameLabel; }
    platform::ui::Label* storeNameAdditionLabel() const { return m_storeNameAdditionLabel; }
    platform::ui::Label* departmentTitleLabel() const { return m_departmentTitleLabel; }
    platform::ui::Label* departmentLabel() const { return m_departmentLabel; }
    platform::ui::Label* favoritesWriterTitle() const { return m_favoritesWriterTitle; }
    platform::ui::Label* favoriteWritersLabel() const { return m_favoriteWritersLabel; }

    const std::shared_ptr<MZRReviewer>& bookseller() const { return m_bookseller; }
    const std::shared_ptr<MZRStoreInfo>& storeInfo() const { return m_storeInfo; }
    void setStoreInfo(std::shared_ptr<MZRStoreInfo> storeInfo);

    // Shows the bookseller at once and looks up their store (once per bookseller and
    // store id); the store lines fill when it answers.
    void setupWithBookseller(std::shared_ptr<MZRReviewer> bookseller);
    void updateProfileData();

    // Margins and gaps: 10 on the phone, 20 on the tablet.
    double margin() const { return m_margin; }
    double portraitSize() const { return m_portraitSize; }
    // The height the header takes at this width with its current texts.
    double heightThatFits(double width) const;
    // How many store lookups this header started.
    int storeLookupCount() const { return m_storeLookupCount; }

protected:
    void layoutSubviews() override;

private:
    // Lays out (or only measures, when apply is false) and answers the height.
    double arrange(double width, bool apply) const;
    void loadPortrait();
    void invalidateHeight();

    platform::ui::Button* m_layoutToggleButton = nullptr;
    platform::ui::Label* m_reviewsTitleLabel = nullptr;
    platform::ui::Label* m_incrementLabel = nullptr;
    platform::ui::Label* m_booksellerNameLabel = nullptr;
    MZRBooksellerIconView* m_profileIconView = nullptr;
    platform::ui::Label* m_storeNameLabel = nullptr;
    platform::ui::Label* m_storeNameAdditionLabel = nullptr;
    platform::ui::Label* m_departmentTitleLabel = nullptr;
    platform::ui::Label* m_departmentLabel = nullptr;
    platform::ui::Label* m_favoritesWriterTitle = nullptr;
    platform::ui::Label* m_favoriteWritersLabel = nullptr;
    std::shared_ptr<MZRReviewer> m_bookseller;
    std::shared_ptr<MZRStoreInfo> m_storeInfo;
    QString m_lookedUpStoreId;
    bool m_storeLookedUp = false;
    int m_storeLookupCount = 0;
    double m_margin = kPhoneMargin;
    double m_portraitSize = kPhonePortraitSize;
    mutable QHash<int, double> m_heightCache;
};
