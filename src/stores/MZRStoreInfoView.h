#pragma once

#include "foundation/AttributedString.h"
#include "ui/View.h"

#include <QPointer>
#include <QUrl>

#include <memory>

class MZRActionSheetController;
class MZRAttributedTextLabel;
class MZRStoreInfo;

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// Everything known of one store: name, name addition (or city), address, opening hours,
// phone, fax and e-mail, with the store icon that marks the user's main store and buttons
// that hand the store to the phone, the maps and the mail program. Lines without a value
// take no room. The height follows the width (heightThatFits), for self-sizing rows.
class MZRStoreInfoView : public platform::ui::View {
    Q_OBJECT

public:
    static MZRStoreInfoView* storeInfoView();
    explicit MZRStoreInfoView(platform::ui::View* parent = nullptr);
    ~MZRStoreInfoView() override;

    const std::shared_ptr<MZRStoreInfo>& storeInfo() const { return m_storeInfo; }
    // The same object again does nothing; an equal copy refreshes.
    void setStoreInfo(const std::shared_ptr<MZRStoreInfo>& storeInfo);

    bool isActiveStore() const { return m_isActiveStore; }
    // A view that is not selectable hides the store icon and gives its room to the text.
    bool isSelectableAsMainStore() const;
    void setSelectableAsMainStore(bool selectable);

    void updateContent();
    void updateStoreIconState();

    // "<field>: <value>", the value in the active or inactive link font class.
    static platform::AttributedString attributedStringForLinkField(const QString& field, const QString& value, bool linkActive);
    // "mailto:<address>" with the address as one encoded component.
    static QUrl mailURL(const QString& address);
    static bool canSendMail();

    void storeImageTapAction(platform::ui::Button* sender);
    void callStore(platform::ui::Button* sender);
    void openMap(platform::ui::Button* sender);
    void composeEmail(platform::ui::Button* sender);

    // The action sheet of the last tap on the store icon, while it is kept.
    const std::shared_ptr<MZRActionSheetController>& actionSheetController() const { return m_actionSheetController; }

    platform::ui::Label* storeNameLabel() const { return m_storeNameLabel; }
    platform::ui::Label* storeNameAddionLabel() const { return m_storeNameAddionLabel; }
    platform::ui::Label* storeAddressLabel() const { return m_storeAddressLabel; }
    platform::ui::Label* storeOpeningHoursLabel() const { return m_storeOpeningHoursLabel; }
    MZRAttributedTextLabel* storePhoneLabel() const { return m_storePhoneLabel; }
    MZRAttributedTextLabel* storeFaxLabel() const { return m_storeFaxLabel; }
    MZRAttributedTextLabel* storeEmailLabel() const { return m_storeEmailLabel; }
    platform::ui::Button* selectAsMainStoreButton() const { return m_selectAsMainStoreButton; }
    platform::ui::Button* phoneButton() const { return m_phoneButton; }
    platform::ui::Button* mapButton() const { return m_mapButton; }
    platform::ui::Button* mailButton() const { return m_mailButton; }

    double heightThatFits(double width) const;
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    // Places the subviews for the width (when `apply`) and answers the height they need.
    double layoutForWidth(double width, bool apply) const;

    std::shared_ptr<MZRStoreInfo> m_storeInfo;
    bool m_isActiveStore = false;
    platform::ui::Label* m_storeNameLabel = nullptr;
    platform::ui::Label* m_storeNameAddionLabel = nullptr;
    platform::ui::Label* m_storeAddressLabel = nullptr;
    platform::ui::Label* m_storeOpeningHoursLabel = nullptr;
    MZRAttributedTextLabel* m_storePhoneLabel = nullptr;
    MZRAttributedTextLabel* m_storeFaxLabel = nullptr;
    MZRAttributedTextLabel* m_storeEmailLabel = nullptr;
    platform::ui::Button* m_selectAsMainStoreButton = nullptr;
    platform::ui::Button* m_phoneButton = nullptr;
    platform::ui::Button* m_mapButton = nullptr;
    platform::ui::Button* m_mailButton = nullptr;
    std::shared_ptr<MZRActionSheetController> m_actionSheetController;
};
