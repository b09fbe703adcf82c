#pragma once

#include "MZRBaseViewController.h"
#include "MZRFirstLoadReporting.h"
#include "MZRMorvinNextSearchViewControllerDelegate.h"

#include <QPointer>
#include <QString>

namespace platform::ui {
class SearchBar;
}

// Developer builds: a screen with a search field that, once shown, zooms the linked-articles
// search out of it. With a term the search for it runs at once (the local backend finds
// three titles for "Sommer"); without one the search shows its hint and the keyboard.
class MZRMorvinNextSearchSample : public MZRBaseViewController,
                                  public MZRFirstLoadReporting,
                                  public MZRMorvinNextSearchDidSearchForTerm {
    Q_OBJECT

public:
    explicit MZRMorvinNextSearchSample(const QString& term, QObject* parent = nullptr);
    ~MZRMorvinNextSearchSample() override;

    bool isLoadingFirstContent() const override { return m_loading; }

    void morvinNextSearchViewControllerDidSearchForTerm(MZRMorvinNextSearchViewController& controller,
                                                        const QString& term) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void finishLoading();

    QString m_term;
    QPointer<platform::ui::SearchBar> m_sourceField;
    bool m_presented = false;
    bool m_loading = true;
};
