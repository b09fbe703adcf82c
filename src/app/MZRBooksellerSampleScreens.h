#pragma once

#include "MZRBaseViewController.h"
#include "MZRFirstLoadReporting.h"

#include <QPointer>

// Developer builds: the bookseller screens for a look (`--screen NAME`):
// `MZRBooksellerEditBookViewController` (the edit page of the next book, as the bookseller
// menu's first row opens it; with `--login-as buchhandel`) and `MZRInspirationSampleTips`
// (the bookseller tips of the local backend's reviews module; on the tablet beside the
// top booksellers' side panel).
namespace MZRBooksellerSampleScreens {
void registerScreens();
} // namespace MZRBooksellerSampleScreens

// The tips screen as the inspiration page opens it, finished for a screenshot once its
// first page has come.
class MZRInspirationSampleTips : public MZRBaseViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRInspirationSampleTips(QObject* parent = nullptr);
    ~MZRInspirationSampleTips() override;

    bool isLoadingFirstContent() const override { return m_loading; }
    QString className() const override { return QStringLiteral("MZRInspirationSampleTips"); }

protected:
    void viewDidLoad() override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    QPointer<platform::ui::ViewController> m_tips;
    bool m_loading = true;
};
