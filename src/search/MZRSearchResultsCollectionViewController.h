#pragma once

#include "MZRBaseViewController.h"
#include "MZRShopArticleDisplayViewControllerDelegate.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class MZRIncrementalSearchOperation;
class MZRSearchArticleCollectionViewDataSource;
class MZRShopArticleDisplayViewController;

namespace platform {
struct Notification;
namespace net {
class OperationQueue;
}
} // namespace platform
namespace platform::ui {
class Label;
}

// The results of the current search: the shared article list over the search's paged
// data source, or a centred text when nothing was found or the connection failed.
// Searches run one at a time on a serial queue; a new one cancels those still waiting,
// so only the newest of several quick searches reaches the list.
class MZRSearchResultsCollectionViewController : public MZRBaseViewController,
                                                 public MZRShopArticleDisplayViewControllerDelegate {
    Q_OBJECT
public:
    explicit MZRSearchResultsCollectionViewController(QObject* parent = nullptr);
    ~MZRSearchResultsCollectionViewController() override;

    // Shortest term that counts as valid: 3.
    quint64 minSearchTextLength() const { return m_minSearchTextLength; }
    void setMinSearchTextLength(quint64 length) { m_minSearchTextLength = length; }
    // At least the larger of the minimum length and 1.
    bool isValidSearchTerm(const QString& term) const;

    // Made on first access (toy shop cells), with this screen as its delegate.
    MZRShopArticleDisplayViewController* articleDisplayViewController();
    // Room below the list's last row on top of the insets the list proposes for itself.
    void setAdditionalBottomInset(double bottom);
    const std::shared_ptr<MZRSearchArticleCollectionViewDataSource>& searchDataSource() const { return m_searchDataSource; }
    platform::ui::Label* emptyLabel();
    platform::net::OperationQueue* searchTaskQueue() const { return m_searchTaskQueue; }

    // Starts a search (none: a search without a term, which shows nothing).
    void displayResultsForSearchTerm(const std::optional<QString>& term, const QVariantMap& options);
    // Every end of a page load of the data source.
    void loadMoreFinished(const platform::Notification& notification);

    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

protected:
    void viewDidLoad() override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    platform::ui::ViewController& indicatorHost();
    void centreEmptyLabel();

    quint64 m_minSearchTextLength = 3;
    std::shared_ptr<MZRSearchArticleCollectionViewDataSource> m_searchDataSource;
    QPointer<MZRShopArticleDisplayViewController> m_articleDisplayViewController;
    QPointer<platform::ui::Label> m_emptyLabel;
    platform::net::OperationQueue* m_searchTaskQueue = nullptr;
    // The search queued last, which the next one waits for.
    std::weak_ptr<MZRIncrementalSearchOperation> m_lastOperation;
};
