#pragma once

#include "MZRBaseViewController.h"
#include "MZRSearchDisplayController.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class MZRSearchBar;

namespace platform::ui {
class TabBarController;
}

// The root screen of the phone's search tab, and every subcategory screen pushed after a
// search: the search area under the search field, and a search for a term handed over.
class MZRSearchViewController : public MZRBaseViewController, public MZRSearchDisplayControllerDelegate {
    Q_OBJECT
public:
    explicit MZRSearchViewController(QObject* parent = nullptr);
    ~MZRSearchViewController() override;

    QString className() const override { return QStringLiteral("MZRSearchViewController"); }

    // Searches the term from any screen: on the phone on the search tab, on the tablet
    // in the modal search of the selected tab's wrapper. Needs the app's root tab bar.
    static void openSearchWithTerm(const QString& term);
    static void setMainTabBarControllerProvider(std::function<platform::ui::TabBarController*()> provider);
    static void registerScreens();

    const QString& initialSearchTerm() const { return m_initialSearchTerm; }
    // Stored and applied at once when the view is loaded; searched once.
    void setInitialSearchTerm(const QString& term);
    const QVariantMap& initialSearchOptions() const { return m_initialSearchOptions; }
    void setInitialSearchOptions(const QVariantMap& options) { m_initialSearchOptions = options; }
    const QString& initialCategoryName() const { return m_initialCategoryName; }
    void setInitialCategoryName(const QString& name) { m_initialCategoryName = name; }
    MZRSearchDisplayController* articleSearchDisplayController() const { return m_articleSearchDisplayController.get(); }
    MZRSearchBar* searchBar();

    // Applies the initial values to the search area; nothing before the view loads.
    void reset();

    void searchDisplayControllerDidSelectBarcodeButton(MZRSearchDisplayController& controller) override;
    void searchDisplayControllerDidBeginSearch(MZRSearchDisplayController& controller) override;
    void searchDisplayControllerDidEndSearch(MZRSearchDisplayController& controller) override;
    void searchDisplayControllerDidShowHistory(MZRSearchDisplayController& controller) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    // The field fills the bar's width up to the cart, in the orientation shown.
    void setSearchBarWidthForBarWidth(double barWidth);
    QString m_initialSearchTerm;
    QVariantMap m_initialSearchOptions;
    QString m_initialCategoryName;
    std::unique_ptr<MZRSearchDisplayController> m_articleSearchDisplayController;
    QPointer<MZRSearchBar> m_searchBar;
};
