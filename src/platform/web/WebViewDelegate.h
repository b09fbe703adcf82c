#pragma once

#include "foundation/Error.h"

#include <QUrl>

namespace platform::web {

class WebView;

// How a navigation came about.
enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, Redirect, Typed, Other };

// What a web view tells about its page. Every answer has a default.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before a frame of the page goes to `url` (the view's own loads included);
    // false refuses the navigation.
    virtual bool webViewShouldStartLoadWithRequest(WebView& /*webView*/, const QUrl& /*url*/, NavigationType /*type*/,
                                                   bool /*isMainFrame*/)
    {
        return true;
    }
    // Asked before a request of the main frame goes out, once its navigation was let
    // through (a redirect's target too): `initiator` is the origin of the document that
    // started the navigation, kept along its redirects, empty for the view's own loads and
    // for a document without an origin of its own (a sandboxed frame); `redirected` when a
    // server's redirect asked for it; `startedByApp` when the navigation is the view's own
    // load (loadRequest), along its redirects too; `revisit` when it goes back to an entry of
    // the page's history (a reload, back or forward). False withholds the request: the load
    // stops and the page stays as it was.
    virtual bool webViewShouldSendMainFrameRequest(WebView& /*webView*/, const QUrl& /*url*/, const QUrl& /*initiator*/,
                                                   bool /*redirected*/, bool /*startedByApp*/, bool /*revisit*/)
    {
        return true;
    }
    virtual void webViewDidStartLoad(WebView& /*webView*/) {}
    virtual void webViewDidFinishLoad(WebView& /*webView*/) {}
    // The error's domain is WebView::ErrorDomain; a load cut short by another or by a
    // stop fails with WebView::CancelledErrorCode.
    virtual void webViewDidFailLoadWithError(WebView& /*webView*/, const Error& /*error*/) {}
};

} // namespace platform::web
