/*
 * Turns page class names into shop pages and puts them on screen for phone and tablet. One table
 * of names and factories serves the tablet containers, which wrap the page made for a phone name,
 * and the phone screens in the registry. A container passes its page's first load on as its own,
 * so whoever waits for the container waits for the page inside it.
 */
#include "MZRShopWebPages.h"

#include "MZRScreenRegistry.h"

#include <functional>

namespace {

using PageFactory = std::function<MZRBaseVUVITemplateViewController*()>;

// Built on the first call and kept from then on. An entry holds a factory, so no page exists until
// makePage calls it.
const QList<QPair<QString, PageFactory>>& pageFactories()
{
    static const QList<QPair<QString, PageFactory>> factories{
        {QStringLiteral("MZRAGBViewController"), [] { return new MZRAGBViewController; }},
        {QStringLiteral("MZRPrivacyPolicyViewController"), [] { return new MZRPrivacyPolicyViewController; }},
        {QStringLiteral("MZRImprintViewController"), [] { return new MZRImprintViewController; }},
        {QStringLiteral("MZRHelpViewController"), [] { return new MZRHelpViewController; }},
        {QStringLiteral("MZRRestorePasswordViewController"), [] { return new MZRRestorePasswordViewController; }},
    };
    return factories;
}

} // namespace

// The page is made before any base is built. An unknown name hands null on to the constructor
// below.
MZRBaseVUVITemplateViewController_iPad::MZRBaseVUVITemplateViewController_iPad(const QString& pageClassName,
                                                                               QObject* parent)
    : MZRBaseVUVITemplateViewController_iPad(MZRShopWebPages::makePage(pageClassName), parent)
{
}

MZRBaseVUVITemplateViewController_iPad::MZRBaseVUVITemplateViewController_iPad(MZRBaseVUVITemplateViewController* page,
                                                                               QObject* parent)
    : MZRBaseSearchViewController_iPad(page, parent)
{
    // The cast gives null for an empty container, which then gets no handler. The handler holds a
    // bare `this`, so the page must not report a load once the container is gone.
    if (auto* page = qobject_cast<MZRBaseVUVITemplateViewController*>(childViewController()))
        page->setFirstLoadFinishedHandler([this] { firstLoadDidFinish(); });
}

bool MZRBaseVUVITemplateViewController_iPad::isLoadingFirstContent() const
{
    // An empty container answers false, as no load would ever end the wait.
    const auto* page = qobject_cast<const MZRBaseVUVITemplateViewController*>(childViewController());
    return page && page->isLoadingFirstContent();
}

MZRBaseVUVITemplateViewController* MZRShopWebPages::makePage(const QString& className)
{
    // Names must match exactly: "MZRHelpViewController" gives a page, "MZRHelpViewController_iPad"
    // gives null. The page comes without a parent, so the caller must see to its ownership.
    for (const auto& [name, make] : pageFactories()) {
        if (name == className)
            return make();
    }
    return nullptr;
}

void MZRShopWebPages::registerTabScreens()
{
    // The factories outlive this loop and its temporary list, so each captures its own copy of the
    // name.
    for (const QString& name : {QStringLiteral("MZRAGBViewController"), QStringLiteral("MZRPrivacyPolicyViewController"),
                                QStringLiteral("MZRImprintViewController"), QStringLiteral("MZRHelpViewController")})
        MZRScreenRegistry::registerClass(name, [name]() -> platform::ui::ViewController* { return makePage(name); });
    MZRScreenRegistry::registerClass(QStringLiteral("MZRAGBViewController_iPad"),
                                     [] { return new MZRAGBViewController_iPad; });
    MZRScreenRegistry::registerClass(QStringLiteral("MZRPrivacyPolicyViewController_iPad"),
                                     [] { return new MZRPrivacyPolicyViewController_iPad; });
    MZRScreenRegistry::registerClass(QStringLiteral("MZRImprintViewController_iPad"),
                                     [] { return new MZRImprintViewController_iPad; });
    MZRScreenRegistry::registerClass(QStringLiteral("MZRHelpViewController_iPad"),
                                     [] { return new MZRHelpViewController_iPad; });
}
