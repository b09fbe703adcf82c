#pragma once

#include "MZRBaseSearchViewController_iPad.h"
#include "MZRFirstLoadReporting.h"
#include "MZRSearchViewController.h"

// Developer builds: search screens for a look, against the local backend.
// `MZRSearchSampleSuggestions`: "Som" typed key by key, suggestions after the input delay.
// `MZRSearchSampleFilterSheet`: the results of "Sommer" with the filter sheet open.
// `MZRSearchSampleSubcategory`: a subcategory screen as a choice in the subcategory sheet
// opens it ("Sommer" in Bücher, Romane).
class MZRSearchSampleScreen : public MZRSearchViewController, public MZRFirstLoadReporting {
    Q_OBJECT
public:
    enum class Kind { Suggestions, FilterSheet, Subcategory };
    explicit MZRSearchSampleScreen(Kind kind, QObject* parent = nullptr);

    static void registerScreens();

    QString className() const override;
    bool isLoadingFirstContent() const override { return m_loading; }
    void searchDisplayControllerDidEndSearch(MZRSearchDisplayController& controller) override;

protected:
    void viewDidAppear(bool animated) override;

private:
    void typeKey(int typed);
    void done();

    Kind m_kind;
    bool m_loading = true;
    bool m_started = false;
    bool m_sheetOpened = false;
};

// Developer builds, tablet: `MZRSearchSampleSubcategoryLevel` opens the modal search for
// "Sommer" and pushes the level of the first subcategory its menu offers.
class MZRSearchSampleSubcategoryLevel : public MZRBaseSearchViewController_iPad, public MZRFirstLoadReporting {
    Q_OBJECT
public:
    explicit MZRSearchSampleSubcategoryLevel(QObject* parent = nullptr);

    QString className() const override;
    bool isLoadingFirstContent() const override { return m_loading; }

protected:
    void viewDidAppear(bool animated) override;

private:
    void done();

    bool m_loading = true;
    bool m_started = false;
};
