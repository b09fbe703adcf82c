#pragma once

#include <QString>

#include <memory>

class MZRMorvinNextSearchViewController;
class MZRShopArticle;

// What the linked-articles search reports. Every call is optional: a delegate derives
// from the small interfaces below for the calls it answers, and the screen looks each
// one up (dynamic_cast) before calling it. The screen never dismisses itself except
// through its close button.
class MZRMorvinNextSearchViewControllerDelegate {
public:
    virtual ~MZRMorvinNextSearchViewControllerDelegate() = default;
};

// Every change of the search field's text; only then is the text kept as the last term.
class MZRMorvinNextSearchDidSearchForTerm : public virtual MZRMorvinNextSearchViewControllerDelegate {
public:
    virtual void morvinNextSearchViewControllerDidSearchForTerm(MZRMorvinNextSearchViewController& controller,
                                                                const QString& term) = 0;
};

// A result was tapped.
class MZRMorvinNextSearchDidSelectArticle : public virtual MZRMorvinNextSearchViewControllerDelegate {
public:
    virtual void morvinNextSearchViewControllerDidSelectArticle(MZRMorvinNextSearchViewController& controller,
                                                                const std::shared_ptr<MZRShopArticle>& article) = 0;
};

// The footer's button: hand the field's current text to the shop's article search.
class MZRMorvinNextSearchStartSortimentSearch : public virtual MZRMorvinNextSearchViewControllerDelegate {
public:
    virtual void morvinNextSearchViewControllerStartSortimentSearchWithTerm(MZRMorvinNextSearchViewController& controller,
                                                                            const QString& term) = 0;
};

// The scan button of the bar; the screen stays.
class MZRMorvinNextSearchDidStartScanner : public virtual MZRMorvinNextSearchViewControllerDelegate {
public:
    virtual void didStartScannerInMorvinNextSearchViewController(MZRMorvinNextSearchViewController& controller) = 0;
};

// After the screen was dismissed with its close button (the screen is on its way out).
class MZRMorvinNextSearchDidClose : public virtual MZRMorvinNextSearchViewControllerDelegate {
public:
    virtual void didCloseMorvinNextSearchViewController(MZRMorvinNextSearchViewController& controller) = 0;
};
