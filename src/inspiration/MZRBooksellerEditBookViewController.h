#pragma once

#include "MZRBaseVUVITemplateViewController.h"

#include <memory>

class MZRShopArticle;

namespace platform::ui {
class NavigationController;
}

// The shop's page on which a bookseller edits their work on one book, or on the next
// book the shop picks when no article is given. The address carries the bookseller's
// token, the tenant and the article; it is only built for a logged-in user and an https
// shop address, so the token never travels in the clear or to a foreign host.
class MZRBooksellerEditBookViewController : public MZRBaseVUVITemplateViewController {
    Q_OBJECT

public:
    explicit MZRBooksellerEditBookViewController(std::shared_ptr<MZRShopArticle> article = nullptr,
                                                 QObject* parent = nullptr);
    ~MZRBooksellerEditBookViewController() override;

    // Pushes a new page for the article (or none) animated; nothing without a stack.
    static void presentBooksellerEditBookViewControllerWithArticle(const std::shared_ptr<MZRShopArticle>& article,
                                                                   platform::ui::NavigationController* navigationController);

    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }

    // Always the bearer token.
    quint64 supportedAuthenticationOptions() const override { return 1; }
    // The base's request with the page's query; an empty address (no load) without a
    // logged-in user's token or for an address that is no https shop page.
    platform::web::URLRequestPtr vuviTemplateURLRequest() const override;

private:
    std::shared_ptr<MZRShopArticle> m_article;
};
