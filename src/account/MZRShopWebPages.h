#pragma once

#include "MZRBaseSearchViewController_iPad.h"
#include "MZRBaseVUVITemplateViewController.h"

// The shop's plain pages: each differs from the base only by its name, hence by its
// identifier and configured address.
class MZRAGBViewController : public MZRBaseVUVITemplateViewController {
    Q_OBJECT
public:
    using MZRBaseVUVITemplateViewController::MZRBaseVUVITemplateViewController;
};

class MZRPrivacyPolicyViewController : public MZRBaseVUVITemplateViewController {
    Q_OBJECT
public:
    using MZRBaseVUVITemplateViewController::MZRBaseVUVITemplateViewController;
};

class MZRImprintViewController : public MZRBaseVUVITemplateViewController {
    Q_OBJECT
public:
    using MZRBaseVUVITemplateViewController::MZRBaseVUVITemplateViewController;
};

class MZRHelpViewController : public MZRBaseVUVITemplateViewController {
    Q_OBJECT
public:
    using MZRBaseVUVITemplateViewController::MZRBaseVUVITemplateViewController;
};

class MZRRestorePasswordViewController : public MZRBaseVUVITemplateViewController {
    Q_OBJECT
public:
    using MZRBaseVUVITemplateViewController::MZRBaseVUVITemplateViewController;
};

// The tablet's shop page: the phone page of the same identifier under the tablet search
// bar. A name with no page class leaves it empty. Its first load is the page's.
class MZRBaseVUVITemplateViewController_iPad : public MZRBaseSearchViewController_iPad, public MZRFirstLoadReporting {
    Q_OBJECT
public:
    // The page made for the phone class name, which each container names as its
    // identifier is not known while the base is built.
    explicit MZRBaseVUVITemplateViewController_iPad(const QString& pageClassName, QObject* parent = nullptr);
    // For pages of features above this one (the cart): the container takes the page.
    explicit MZRBaseVUVITemplateViewController_iPad(MZRBaseVUVITemplateViewController* page, QObject* parent = nullptr);

    platform::ui::ViewController* childViewController() const { return contentController(); }

    bool isLoadingFirstContent() const override;
};

class MZRAGBViewController_iPad : public MZRBaseVUVITemplateViewController_iPad {
    Q_OBJECT
public:
    explicit MZRAGBViewController_iPad(QObject* parent = nullptr)
        : MZRBaseVUVITemplateViewController_iPad(QStringLiteral("MZRAGBViewController"), parent)
    {
    }
};

class MZRPrivacyPolicyViewController_iPad : public MZRBaseVUVITemplateViewController_iPad {
    Q_OBJECT
public:
    explicit MZRPrivacyPolicyViewController_iPad(QObject* parent = nullptr)
        : MZRBaseVUVITemplateViewController_iPad(QStringLiteral("MZRPrivacyPolicyViewController"), parent)
    {
    }
};

class MZRImprintViewController_iPad : public MZRBaseVUVITemplateViewController_iPad {
    Q_OBJECT
public:
    explicit MZRImprintViewController_iPad(QObject* parent = nullptr)
        : MZRBaseVUVITemplateViewController_iPad(QStringLiteral("MZRImprintViewController"), parent)
    {
    }
};

class MZRHelpViewController_iPad : public MZRBaseVUVITemplateViewController_iPad {
    Q_OBJECT
public:
    explicit MZRHelpViewController_iPad(QObject* parent = nullptr)
        : MZRBaseVUVITemplateViewController_iPad(QStringLiteral("MZRHelpViewController"), parent)
    {
    }
};

namespace MZRShopWebPages {
// The page of one of the fixed class names above; null for any other name. Names
// never come from a web page.
MZRBaseVUVITemplateViewController* makePage(const QString& className);
// The tab screens (terms, privacy, imprint, help, phone and tablet) in the screen registry.
void registerTabScreens();
} // namespace MZRShopWebPages
