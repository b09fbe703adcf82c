#pragma once

#include "MZRBaseSearchViewController_iPad.h"

// Developer builds: the tablet's search wrapper around a plain screen, opened with
// `--idiom pad --screen MZRKitSampleSearchWrapper`. A tap on the field opens the modal
// search (the stand-in until the search feature is built).
class MZRKitSampleSearchWrapper : public MZRBaseSearchViewController_iPad {
    Q_OBJECT

public:
    explicit MZRKitSampleSearchWrapper(QObject* parent = nullptr);
};
