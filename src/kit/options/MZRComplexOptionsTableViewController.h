#pragma once

#include "MZRBaseOptionsTableViewController.h"

#include "ui/NavigationControllerDelegate.h"

#include <QHash>

inline const QString MZROptionCellIdentifier = QStringLiteral("MZRComplexOptionCell");
inline const QString MZREmptyCellIdentifier = QStringLiteral("MZRComplexOptionEmptyCell");
inline const QString MZRResetCellIdentifier = QStringLiteral("MZRComplexOptionResetCell");

// The two-level filter list: a row per filter group showing its chosen value and
// leading to a single-choice list of the group's values, then an empty row and a row
// that resets every group to its first value. Every change is reported at once; the
// caller disables the list while it loads and refills it afterwards.
class MZRComplexOptionsTableViewController : public MZRBaseOptionsTableViewController,
                                             public platform::ui::NavigationControllerDelegate {
    Q_OBJECT

public:
    // Group key → its values (key → title), the first being the neutral one.
    using SubOptions = QHash<QString, Options>;
    // Group key → value key → detail text (a hit count, say).
    using SubOptionsDetailTexts = QHash<QString, QHash<QString, QString>>;
    // Group key → key of the chosen value.
    using SelectedOptions = QHash<QString, QString>;
    // Gets a copy: later changes of the list do not show in it.
    using OptionsChangedBlock = std::function<void(SelectedOptions currentOptions)>;

    MZRComplexOptionsTableViewController(const Options& options, const SubOptions& subOptions,
                                         const SubOptionsDetailTexts& subOptionsDetailTexts,
                                         const SelectedOptions& selectedOptions, qsizetype minLines,
                                         qsizetype maxLines, QObject* parent = nullptr);
    ~MZRComplexOptionsTableViewController() override;

    const SubOptions& subOptions() const { return m_subOptions; }
    const SubOptionsDetailTexts& subOptionsDetailTexts() const { return m_subOptionsDetailTexts; }
    const SelectedOptions& currentOptions() const { return m_currentOptions; }
    OptionsChangedBlock optionsChangedBlock() const { return m_optionsChangedBlock; }
    void setOptionsChangedBlock(OptionsChangedBlock block) { m_optionsChangedBlock = std::move(block); }

    // New groups, values, counts and choices; enables the list and reloads it.
    void updateWithOptions(const Options& options, const SubOptions& subOptions,
                           const SubOptionsDetailTexts& subOptionsDetailTexts, const SelectedOptions& selectedOptions);
    // Disabled, no row can be chosen and the group titles are dark grey.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Whether a group stands on another than its first value.
    bool resetEnabled() const;
    void reset();
    // Pushes the group's values as a single-choice list.
    void showOptionsForIndexPath(const platform::ui::IndexPath& indexPath);
    void configureCell(platform::ui::TableViewCell& cell, const platform::ui::IndexPath& indexPath);

    qsizetype numberOfRowsInSection(platform::ui::TableView& tableView, qsizetype section) override;
    platform::ui::TableViewCell* cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                       const platform::ui::IndexPath& indexPath) override;
    bool shouldHighlightRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

    std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning>
    animationControllerForOperation(platform::ui::NavigationController& navigationController, Operation operation,
                                    platform::ui::ViewController* from, platform::ui::ViewController* to) override;

protected:
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString firstValueKeyOfGroup(const QString& group) const;
    void reportChange();

    SubOptions m_subOptions;
    SubOptionsDetailTexts m_subOptionsDetailTexts;
    SelectedOptions m_currentOptions;
    OptionsChangedBlock m_optionsChangedBlock;
    bool m_enabled = true;
    QPointer<platform::ui::NavigationController> m_delegatingNavigationController;
};
