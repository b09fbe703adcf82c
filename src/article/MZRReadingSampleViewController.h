#pragma once

#include "MZRBaseWebViewController.h"

#include <QUrl>

#include <memory>

class MZRShopArticle;
class MZRShopArticleSample;

// The article's reading sample in the backend's online reader, full screen in a modal
// navigation with a Done button. The reader's pages stay on the reader's own host: a
// link elsewhere opens outside the app.
class MZRReadingSampleViewController : public MZRBaseWebViewController {
    Q_OBJECT

public:
    // Takes only a reading sample (type 1); anything else leaves the screen without one.
    explicit MZRReadingSampleViewController(const std::shared_ptr<MZRShopArticleSample>& sample, QObject* parent = nullptr);

    // The one way in for every screen. Without a reading sample that has an address
    // nothing opens and the history is left alone: an empty reader helps no one. Nor when
    // the presenter shows another screen already. Answers the reader, or null.
    static MZRReadingSampleViewController* showModalReadingSampleForArticle(const std::shared_ptr<MZRShopArticle>& article,
                                                                            platform::ui::ViewController& presenter);
    // The first reading sample of the article that has an address, or null.
    static std::shared_ptr<MZRShopArticleSample> readingSampleOfArticle(const std::shared_ptr<MZRShopArticle>& article);
    // The reader's address for a sample address: "epuburl" with everything but ASCII
    // letters, digits, "-" and "." escaped (the address keeps the unreserved "_" and "~"
    // plain, which means the same), and "lang=de". Empty without a base.
    static QUrl readerURL(const QUrl& base, const QString& sampleURL);

    const std::shared_ptr<MZRShopArticleSample>& readingSample() const { return m_readingSample; }
    const QUrl& url() const { return m_url; }

    void loadSample();

    bool webViewShouldStartLoadWithRequest(platform::web::WebView& webView, const QUrl& url,
                                           platform::web::NavigationType type, bool isMainFrame) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<MZRShopArticleSample> m_readingSample;
    QUrl m_url;
};
