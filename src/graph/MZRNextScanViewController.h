#pragma once

#include "MZRGenericCodeScannerViewController.h"
#include "MZRMorvinNextSearchViewControllerDelegate.h"

#include "foundation/Error.h"
#include "foundation/MainQueue.h"

#include <QString>

#include <memory>
#include <vector>

class MZRShopArticle;

// The linked-works graph's barcode scanner. A code is looked up in the catalogue search:
// the first article found is appended to the stored scan results and its graph pushed; a
// code that finds nothing opens the graph's search with the code, searching at once. A
// lost connection opens nothing: the offline toast shows and the camera takes the next
// code a moment later. The camera stays off while the graph or the search covers it; the
// search's close and scan buttons bring it back. A result picked in that search gets no
// reaction here.
class MZRNextScanViewController : public MZRGenericCodeScannerViewController,
                                  public MZRMorvinNextSearchStartSortimentSearch,
                                  public MZRMorvinNextSearchDidStartScanner,
                                  public MZRMorvinNextSearchDidClose {
    Q_OBJECT

public:
    // The pause before the camera takes the next code after a failed lookup, so that a
    // code still in view is not asked for again and again.
    static constexpr double kRestartDelay = 1.0;

    explicit MZRNextScanViewController(QObject* parent = nullptr);
    ~MZRNextScanViewController() override;

    void didReadCode(const QString& code) override;
    // During a lookup the camera waits for its answer: it would take the same code again.
    void startScanning() override;

    // Appended at the end; an article already stored (same id) keeps its place and data.
    static void persistResult(const std::shared_ptr<MZRShopArticle>& article);
    void openNextGraphWithArticle(const std::shared_ptr<MZRShopArticle>& article);
    void openModalSearchViewWithTerm(const QString& term);

    // The search it opened: the term goes to the shop's search once the search is gone;
    // its scan button dismisses it and the camera starts; its close button starts the camera.
    void morvinNextSearchViewControllerStartSortimentSearchWithTerm(MZRMorvinNextSearchViewController& controller,
                                                                    const QString& term) override;
    void didStartScannerInMorvinNextSearchViewController(MZRMorvinNextSearchViewController& controller) override;
    void didCloseMorvinNextSearchViewController(MZRMorvinNextSearchViewController& controller) override;

    // From a code read until the answers of all codes read have been handled.
    bool isLookingUp() const { return m_lookupsInFlight > 0; }
    bool isRestartPending() const { return m_restartTimer.isActive(); }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // `results` is the stored scan results' generation when the lookup began.
    void finishLookup(const QString& code, const std::vector<std::shared_ptr<MZRShopArticle>>& articles,
                      const platform::Error& error, quint64 results);

    // A frame may hold several codes; the camera films again after the last answer.
    int m_lookupsInFlight = 0;
    platform::Timer m_restartTimer;
};
