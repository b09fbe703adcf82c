#pragma once

#include <QString>

#include <functional>

// An alert that a service raises on its own (no screen asked for it): a title, an
// optional message and one cancel-style button without action, shown on the key
// window's root screen. The alert wrapper of the UI kit sits above this layer, so it
// installs itself as the presenter; until then the stand-in only logs the alert.
struct MZRServiceAlert {
    QString title;
    QString message;
    QString cancelButtonTitle;

    using Presenter = std::function<void(const MZRServiceAlert& alert)>;

    static void show(const MZRServiceAlert& alert);
    // nullptr restores the stand-in; returns the previous presenter.
    static Presenter setPresenter(Presenter presenter);
};
